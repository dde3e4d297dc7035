/*
 * Turns raw fuzz input into calls on the program's readers and on the runtime behind them. The
 * table at the end pairs each target's name with a function that does the setup needed once and
 * returns a runner, which then takes one input after another in the same process. Most of what the
 * readers fill is global, so a runner that fills it also has to empty it, or an input would behave
 * differently after another one. Several runners wrap the input in a header with correct sizes or
 * checksum, so that the bytes reach the code behind those checks.
 */
#include "fuzz/targets.h"

#include "app/orders/stored_type_list.h"
#include "app/startup/query_answer.h"
#include "entity/data/rgui_data.h"
#include "entity/data/rgui_datas.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/packs/pack_file.h"
#include "foundation/packs/string_table.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/page/js_to_engine.h"
#include "hosts/page/qz_sdk.h"
#include "hosts/seams/host_page.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/packs/pack_index.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/init_cfg_bundle.h"
#include "loading/tables/string_pool.h"
#include "net/wire/framing.h"
#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_format.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/assets/scenes.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/camera.h"
#include "platform/io/compression.h"
#include "platform/io/digests.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/stored_settings.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_budget.h"
#include "platform/particles/particle_system.h"
#include "platform/script/script_function.h"
#include "platform/script/script_state.h"
#include "platform/skeleton2d/animation_state.h"
#include "platform/skeleton2d/skeleton.h"
#include "platform/skeleton2d/skeleton_data.h"
#include "platform/skeleton2d/skeleton_mesh.h"
#include "platform/skeleton2d/texture_atlas.h"
#include "platform/timeline/playable_director.h"
#include "profiling/devtools/developer_tools.h"
#include "profiling/profiling_state.h"
#include "scenes/path/grid_find_way.h"
#include "scenes/streaming/scene_data.h"
#include "tests/support/content/entity_rig.h"
#include "tests/support/test_font.h"
#include "tests/support/test_paths.h"
#include "tools/pack/entity/entity_steps.h"
#include "widgets/emoji/emoji_mesh.h"
#include "widgets/emoji/emoji_table.h"

namespace Quorvel::Fuzz {
namespace {

// The index is read from the same payload with both widths of name length, so one input tries both
// forms. What the readers return is dropped: the run only asks that they come back without a crash
// or a sanitizer report.
void RunPack(ByteSpan input) {
  WebGLSharedBuffers::Initialize();
  if (const Result<OpenedPack> pack = OpenPack(input, {.encoding = PackEncoding::AsFlagged})) {
    for (NameLength width : {NameLength::Int16, NameLength::Int32}) (void)ReadPackIndex(pack->Payload(), width);
  }
  WebGLSharedBuffers::OnGameStop();
}

/// The input is the payload, since chance seldom makes a Brotli stream.
void RunConfiguration(EntityRig&, ByteSpan input) {
  WebGLSharedBuffers::Initialize();
  WebGLLzmaBundles::Initialize();
  const Bytes stream = CompressBrotli(input, 0);
  // The three leading numbers are made from the real sizes: with an input of 100 bytes that
  // compresses to 60, they are 60 + LzmaHeadByteSize, 1 and 100. Only the payload is left to
  // chance.
  ByteWriter file;
  file.Int32(static_cast<int32_t>(stream.size() + MemoryStreamUtility::LzmaHeadByteSize)).Int32(1);
  file.Int32(static_cast<int32_t>(input.size())).Append(stream);
  WebGLInitCfgLzmaBundle::ReadLzma(WebGLInitCfgLzmaBundle::kPackName, "", WebGLSharedBuffers::Wrap(file.Take(), "fuzz"),
                                   "");
  // Taken down in the reverse order of the start, the shared buffers last, since the file was
  // handed over wrapped in one of them.
  WebGLLzmaBundles::OnGameStop();
  WebGLAssetBundleManifest::Clear();
  WebGLSharedBuffers::OnGameStop();
}

/// The input is what follows the header, so that its checksum is always right.
void RunArchive(ByteSpan input) {
  // Magic, version and checksum come first, in this order, and the checksum covers only the input,
  // not the header.
  ByteWriter file;
  file.UInt32(ArchiveFormat::kMagic)
      .UInt32(ArchiveFormat::kVersion)
      .UInt32(ArchiveFormat::Checksum(input))
      .Append(input);
  if (const Result<Archive*> archive = Archive::Open(file.View())) {
    for (Asset* asset : (*archive)->LoadAll()) {
      // Loading alone does not copy a template, so each one that has a root is copied too, which
      // walks its whole tree.
      if (auto* tree = Cast<ObjectTemplate>(asset); tree && tree->Root()) CopyAsTemplate(*tree->Root());
    }
  }
  // Runs whether or not the archive opened, so that no object passes to the next input.
  ObjectTable::DestroyAll();
}

/// Whatever is accepted is also built, laid out, run for four seconds and taken apart.
void RunEntityBlob(EntityRig& rig, ByteSpan input) {
  const auto blob = RGUIData::ReadDataInBuffer(0, input);
  // front() needs at least one tree. Nothing has been built at this point, so leaving needs no
  // cleanup.
  if (!blob || (*blob)->nodeTrees.empty()) return;
  const NodeTreeItem& tree = (*blob)->nodeTrees.front();
  StringTableWriter strings;
  // The row names its bundle by the number that Add returns, so the string pool is filled from
  // that same table before the index is read and the prefab is looked up. The names come from the
  // blob itself, which lets the lookup find the very tree that was just read.
  const Pack::EntityIndexRow row{"fuzz", "", {strings.Add(tree.abName)}};
  StringPool::ReadDataInBuffer(strings.Write());
  if (RGUIDatas::ReadDataInBuffer(Pack::WriteEntityIndex({&row, 1}, input))) {
    SceneObject* source =
        RGUIPrefabPools::TryGetPrefabIdentifier(tree.abName, tree.assetName, LoadPriority::LogicSync, false);
    if (source) RGUIGameObjects::Instantiate(source, rig.UILayer());
    // Long frames, so that what the tree plays runs on for a few seconds: particles born, fed and dying.
    Time::SetFrameStep(Time::kMaxDeltaTime);
    for (int frame = 0; frame < 12; ++frame) PlayerLoop::RunFrame();
    // The frame step is global, so it is put back before the rig restarts and the next input
    // begins.
    Time::SetFrameStep(0);
  }
  // Outside the condition on purpose: the string pool has been replaced even when the index was
  // refused. Collect follows Restart, so that it can take what the restart let go.
  rig.Restart();
  ObjectTable::Collect();
  ParticleBudget::Reset();
}

/// The particle systems of a blob as a scene shows them: built before a camera, so that they are gathered, sorted and
/// culled for it, run through frames of each length that the clock gives, scrubbed as a tool would, and taken apart.
void RunEntityParticles(EntityRig& rig, ByteSpan input) {
  const auto blob = RGUIData::ReadDataInBuffer(0, input);
  // Blobs without particle systems end here, before the cost of building and drawing them.
  if (!blob || (*blob)->nodeTrees.empty() || (*blob)->particleSystemData.particleSystemPool.empty()) return;
  const NodeTreeItem& tree = (*blob)->nodeTrees.front();
  StringTableWriter strings;
  const Pack::EntityIndexRow row{"fuzz", "", {strings.Add(tree.abName)}};
  StringPool::ReadDataInBuffer(strings.Write());
  if (RGUIDatas::ReadDataInBuffer(Pack::WriteEntityIndex({&row, 1}, input))) {
    auto* eye = New<SceneObject>("Eye");
    eye->AddComponent<Camera>();
    eye->GetTransform().SetPosition({0, 1, -6});
    SceneObject* source =
        RGUIPrefabPools::TryGetPrefabIdentifier(tree.abName, tree.assetName, LoadPriority::LogicSync, false);
    // The prefab may not be found; made is then null, and the frames still run with the camera
    // alone.
    SceneObject* made = source ? RGUIGameObjects::Instantiate(source, rig.UILayer()) : nullptr;
    for (const float step : {Time::kMaxDeltaTime, 1.f / 60, Time::kMaxDeltaTime, 0.1f, 1.f / 30}) {
      Time::SetFrameStep(step);
      PlayerLoop::RunFrame();
    }
    if (made) {
      // Two passes, so that every system has been moved on by a second before the first one plays
      // again.
      for (ParticleSystem* system : made->GetComponentsInChildren<ParticleSystem>(true)) system->Simulate(1, false);
      for (ParticleSystem* system : made->GetComponentsInChildren<ParticleSystem>(true)) system->Play(false);
    }
    // The step is still 1/30 s here, the last one set by the loop above, so these five frames
    // cover a sixth of a second.
    for (int frame = 0; frame < 5; ++frame) PlayerLoop::RunFrame();
    Time::SetFrameStep(0);
    // The camera was made here and not by the rig, so it is destroyed here.
    DestroyImmediate(eye);
  }
  rig.Restart();
  ObjectTable::Collect();
  // What this input overspent is not the next one's to pay.
  ParticleBudget::Reset();
}

/// An archive as a game uses it: its templates built live, its classic scenes loaded, its animators and timelines
/// stepped, its skinned meshes baked and a frame drawn. The input is what follows the header, as for RunArchive.
void RunBundleInUse(EntityRig& rig, ByteSpan input) {
  ByteWriter file;
  file.UInt32(ArchiveFormat::kMagic)
      .UInt32(ArchiveFormat::kVersion)
      .UInt32(ArchiveFormat::Checksum(input))
      .Append(input);
  if (const Result<Archive*> archive = Archive::Open(file.View())) {
    // The camera is there before the first frame, so that the scenes and templates are drawn by
    // it.
    New<SceneObject>("Eye")->AddComponent<Camera>();
    std::vector<SceneId> scenes;
    for (Asset* asset : (*archive)->LoadAll()) {
      if (auto* scene = Cast<SceneAsset>(asset); scene && scene->Root()) {
        // Additive, so that a scene does not replace those loaded before it and all of them run
        // together.
        scenes.push_back(Scenes::LoadNow(*scene, LoadSceneMode::Additive));
      } else if (auto* tree = Cast<ObjectTemplate>(asset); tree && tree->Root()) {
        // A root with a RectTransform belongs to the UI and goes under its layer; any other root
        // gets no parent.
        SceneObject* live = Instantiate(*tree->Root(), tree->Root()->GetRectTransform() ? rig.UILayer() : nullptr);
        for (PlayableDirector* director : live->GetComponentsInChildren<PlayableDirector>(true)) director->Play();
      }
    }
    for (int frame = 0; frame < 3; ++frame) {
      // The fuzz program sets the clock to manual, so time passes only as it is advanced here:
      // three quarters of a second in all.
      Time::AdvanceClock(0.25);
      PlayerLoop::RunFrame();
    }
    Mesh& baked = *New<Mesh>();
    // Goes through all loaded scenes and not just the ones noted above, so that templates standing
    // elsewhere are baked too. One mesh takes every bake in turn, so meshes of different sizes
    // follow one another in it.
    for (const SceneId scene : Scenes::Loaded()) {
      for (SceneObject* root : Scenes::Roots(scene)) {
        for (SkinnedMeshRenderer* skinned : root->GetComponentsInChildren<SkinnedMeshRenderer>(true))
          skinned->BakeMesh(baked);
      }
    }
    // The scenes go first and a frame runs without them while the archive is still open; only then
    // is the archive unloaded.
    for (const SceneId scene : scenes) Scenes::Unload(Scenes::NameOf(scene));
    PlayerLoop::RunFrame();
    (*archive)->Unload(true);
  }
  rig.Restart();
  ObjectTable::DestroyAll();
}

/// The atlas text, a zero byte, and the skeleton JSON. What is accepted is posed by each of its animations and built.
void RunSkeleton(ByteSpan input) {
  const std::string_view text = AsText(input);
  // Without a zero byte, find returns npos and the minimum makes it the size: the whole text is
  // the atlas and the JSON is empty. With "ab", a zero byte and "{}", split is 2, the atlas is
  // "ab" and the JSON starts at 3. The second minimum below keeps substr from throwing when
  // nothing follows the split.
  const size_t split = std::min(text.find('\0'), text.size());
  const Result<TextureAtlas> atlas = TextureAtlas::Parse(text.substr(0, split));
  if (!atlas) return;
  const Result<std::shared_ptr<const SkeletonData>> data =
      SkeletonData::Read(text.substr(std::min(split + 1, text.size())), *atlas);
  if (!data) return;
  Skeleton skeleton(*data);
  SkeletonAnimationState state(std::make_shared<AnimationStateData>(*data));
  SkeletonRenderInstruction instruction;
  SkeletonMeshGenerator generator;
  // The order matters: the instruction and the mesh read the bones' world transforms, so these are
  // updated first. Instruction and generator are reused for every pose, so whatever one build
  // leaves in them meets the next.
  const auto build = [&] {
    skeleton.UpdateWorldTransform();
    SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(instruction, skeleton, nullptr);
    generator.Begin();
    generator.AddSubmesh(instruction, skeleton, true);
    generator.ScaleVertexData(100);
  };
  // Builds the skeleton once before any animation, so data without animations gets a mesh too.
  build();
  for (const SkeletonAnimation& animation : (*data)->animations) {
    state.SetAnimation(0, &animation, true);
    // Update adds to the time, so each animation is posed at 0, 0.3 and 1 second. It is set to
    // loop, so one shorter than a second is also tried past its end.
    for (const float step : {0.f, 0.3f, 0.7f}) {
      state.Update(step);
      state.Apply(skeleton);
      build();
    }
  }
}

/// The emoji table as the settings bundle ships it; text that names its emojis is laid out with it.
void RunEmojiTable(Font& font, ByteSpan input) {
  const EmojiTable table = ReadEmojiTable(AsText(input));
  // For a table with the names x and y the text becomes "a [x] b [y] b [". The bracket left open
  // at the end is there for an empty table as well, so the parser always meets an unfinished name.
  std::u16string text = u"a [";
  for (const auto& [name, info] : table) text += name + u"] b [";
  const TextGenerationSettings settings{.font = &font, .richText = true, .generationExtents = {40, 100}};
  EmojiTextHandle parsed;
  parsed.Parse(text, &table, {.fontSize = 10, .emojiScale = 2});
  // Comes between Parse and Populate, since the generator has to lay out the text as this call
  // leaves it.
  parsed.KeepLongEmojiWhole(settings);
  TextGenerator generator;
  generator.Populate(parsed.Text(), settings);
  VertexWriter stream;
  WriteEmojiMesh(stream, {parsed, generator}, {}, settings, true);
}

/// The stored settings file, read by the settings and by those who keep numbers in it.
void RunStoredSettings(const TempFolder& data, ByteSpan input) {
  if (!WriteFile(data / "stored_settings", input)) return;
  // The reload comes first, so that everything below reads this input's values and not those kept
  // from the last one.
  StoredSettings::Reload();
  ProfilingState::Current().ResetProcess();
  (void)DeveloperGm::GetLastGm();
  (void)DeveloperQuickLogin::ServerId();
  (void)StoredSettings::GetFloat("QualityData.default_pixel_ratio");
  StoredSettings::SetInt("open_rgui", StoredSettings::GetInt("open_rgui") + 1);
  // A second reset after the write, so that the state is also read from settings changed in
  // memory.
  ProfilingState::Current().ResetProcess();
}

// The folder is made and set as the data folder once, and each input writes over the same file in
// it. The runner holds it by shared pointer, so it outlives this function.
Runner StartStoredSettings() {
  auto data = std::make_shared<TempFolder>();
  Folders::SetData(data->Path().string());
  return [data](ByteSpan input) { RunStoredSettings(*data, input); };
}

/// A message body from the game server, read with each format of the sample game's messages.
Runner StartStructUnpack() {
  auto state = std::make_shared<ScriptState>();
  state->Open(ScriptState::Library::Struct);
  // The script is loaded once and called for each input. A body is read by ten formats in both
  // byte orders, twenty calls in all, the big-endian ones from position 3, which skips the first
  // two bytes. Each call has its own pcall, because a body too short for one format raises an
  // error that would otherwise keep the rest from being tried.
  const Result<> loaded = state->RunText(R"(
    local formats = { "", "Hc0", "i4", "Hi4", "ff", "i4ff", "i4Hc0Hc0", "c0", "s", "bBhHlLiIfd" }
    function ReadBody(body)
      for _, format in ipairs(formats) do
        pcall(struct.unpack, "<H" .. format, body)
        pcall(struct.unpack, ">" .. format, body, 3)
      end
    end
  )");
  // Thrown while the target starts, so a broken script stops the program before any input runs.
  if (!loaded) throw std::runtime_error(loaded.Error());
  return [state](ByteSpan input) { state->GetFunction("ReadBody").Call(std::string(AsText(input))); };
}

// Each input is read under the same name, so the datas are cleared after it and the next one does
// not meet them.
void RunSceneData(ByteSpan input) {
  (void)RSceneDatas::CreateSceneData("fuzz", input, 0);
  RSceneDatas::OnGameStop();
}

/// Read both as the scene logic data and as one compressed mask.
void RunWalkMask(ByteSpan input) {
  constexpr int kSide = 32;
  RSceneLogicDatas::ReadDataInBuffer(input);
  const auto [sceneId, width, height, valued] = RSceneLogicDatas::GetMaxSizeSceneInfo();
  GridFindWay grid(kSide, kSide, kSide * kSide);
  // Sizes read from the input are used only if they fit the 1024 cells the grid was made for. The
  // area counts, not the sides: 40 by 20 is 800 and is kept, while 64 by 32 is 2048 and falls back
  // to 32 by 32. The encoding to Base64 below lets any bytes through as mask text.
  const bool small = width > 0 && width * height <= kSide * kSide;
  (void)grid.LoadData(sceneId, small ? width : kSide, small ? height : kSide, EncodeBase64(input),
                      small ? valued : kSide * kSide);
  grid.FindWay({0, 0}, {grid.Width() - 1, grid.Height() - 1}, {.ignoreBlock = true});
  grid.GenerateInflexPoints(1);
  RSceneLogicDatas::Reset();
}

// Two separate parsers get the same text. The first answers a refusal with an empty optional; the
// second throws, and the two exceptions caught are its accepted ways to refuse. Any other
// exception leaves this function and ends the run as a failure.
void RunJson(ByteSpan input) {
  if (const std::optional<JsonObject> answer = QueryAnswer::Parse(AsText(input)))
    (void)QueryAnswer::Check(*answer, AsText(input));
  try {
    JsonConvert::ParseStandard(AsText(input));
  } catch (const JsonAnalysisException&) {
  } catch (const std::out_of_range&) {
  }
}

/// The first byte says where the stream is cut.
void RunFraming(ByteSpan input) {
  ByteReader in(input);
  // Gives pieces of 1 to 256 bytes: a first byte of 0 means 1, and 255 means 256. The added one
  // matters, since a piece of zero bytes would never bring the reader to its end.
  const size_t pieceSize = in.UInt8() + 1;
  ReceiveBuffer buffer(1024);
  // Ends at the end of the input or as soon as the buffer refuses a piece. Messages are consumed
  // between pieces, so that room is made while the stream is still arriving.
  while (!in.AtEnd() && buffer.WriteBuffer(in.Take(std::min(pieceSize, in.Remaining())))) {
    for (; buffer.MessageCount() > 1; buffer.ConsumeBuffer()) {
      if (MessageId(buffer.PeekBuffer()) == kSceneChangeMsgId) AnnouncedSceneId(buffer.PeekBuffer());
    }
  }
}

// The counterpart of RunEmojiTable: the table is fixed and the text is the input. The table is
// static, so it is read once, and the pointer given to Parse stays valid.
void RunEmoji(Font& font, ByteSpan input) {
  static const EmojiTable table =
      ReadEmojiTable("\n1\ta\t1\t0\t0\t1\t1\t1\n2\tb\t1\t0\t0\t1\t1\t2\n3\tl\t3\t0\t0\t1\t1\t4\n");
  const TextGenerationSettings settings{.font = &font, .richText = true, .generationExtents = {40, 100}};
  EmojiTextHandle parsed;
  parsed.Parse(ToUtf16(AsText(input)), &table, {.fontSize = 10, .emojiScale = 2});
  parsed.KeepLongEmojiWhole(settings);
  TextGenerator generator;
  generator.Populate(parsed.Text(), settings);
  VertexWriter stream;
  WriteEmojiMesh(stream, {parsed, generator}, {}, settings, true);
  EmojiButtonRects().Build({parsed, generator});
}

// Packs a setting that asks for the SDK into an archive and mounts it as the resources. This has
// to come before Initialize, which is to find that setting there. It is done again for each input,
// because RunHostMessage ends by destroying all objects.
void ShipBuildSettingWithSdk() {
  auto* setting = New<WebGLPlatSetting>();
  setting->needSDK = true;
  ArchiveWriter package("resources");
  package.Add(WebGLPlatSetting::kResourceName, *setting);
  Resources::Mount(*Archive::Open(*package.Finish()));
  WebGLChannelAgent::Initialize();
}

/// The first line names the method, and the rest is its text.
void RunHostMessage(ByteSpan input) {
  const std::string_view text = AsText(input);
  // Without a line break the whole input is the method's name and the text is empty.
  const size_t end = std::min(text.find('\n'), text.size());
  ShipBuildSettingWithSdk();
  QZSDKManagerHandler::Instance().PostFunMessage("call", "", [](const std::string&) {});
  // Both receivers exist before the first message is sent: the handler through Instance, this one
  // as a component of a new object.
  New<SceneObject>()->AddComponent<JsToEngine>();
  // Every input goes to both receivers, addressed by the name of their type, so the fuzzer need
  // not guess a receiver.
  for (const Type* receiver : {&JsToEngine::kType, &QZSDKManagerHandler::kType}) {
    HostPage::SendMessage(std::string(receiver->name), std::string(text.substr(0, end)),
                          std::string(text.substr(std::min(end + 1, text.size()))));
  }
  // Sending and delivering are separate steps, so both messages are delivered here, and the frame
  // after it runs whatever they set off.
  HostPage::DeliverMessages();
  PlayerLoop::RunFrame();
  ObjectTable::DestroyAll();
}

// For runners that keep nothing between inputs. The stored types are registered when the target is
// started, so once and before the first input.
template <void (*Run)(ByteSpan)>
Runner Plain() {
  RegisterStoredTypes();
  return Run;
}

// One rig is built at the start and shared by all inputs, since building it each time would slow
// the run. A runner that puts objects into it must therefore restart it before it returns.
template <void (*Run)(EntityRig&, ByteSpan)>
Runner WithEntityRuntime() {
  return [rig = std::make_shared<EntityRig>()](ByteSpan input) { Run(*rig, input); };
}

// The name is what QUORVEL_FUZZ is compared with, and also the name of the folder in the corpus,
// so both change together. The two emoji targets keep a reference to a font made at the start, so
// their runners must not destroy all objects as others do.
constexpr Target kTargets[] = {
    {"pack", Plain<RunPack>},
    {"configuration", WithEntityRuntime<RunConfiguration>},
    {"archive", Plain<RunArchive>},
    {"entity_blob", WithEntityRuntime<RunEntityBlob>},
    {"entity_particles", WithEntityRuntime<RunEntityParticles>},
    {"scene_data", Plain<RunSceneData>},
    {"walk_mask", Plain<RunWalkMask>},
    {"json", Plain<RunJson>},
    {"framing", Plain<RunFraming>},
    {"emoji", []() -> Runner { return std::bind_front(RunEmoji, std::ref(NewBoxFont(U"ab_ 波"))); }},
    {"host_message", Plain<RunHostMessage>},
    {"bundle_in_use", WithEntityRuntime<RunBundleInUse>},
    {"skeleton", Plain<RunSkeleton>},
    {"emoji_table", []() -> Runner { return std::bind_front(RunEmojiTable, std::ref(NewBoxFont(U"ab_ 波"))); }},
    {"stored_settings", StartStoredSettings},
    {"struct_unpack", StartStructUnpack},
};

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const Target> Targets() { return kTargets; }

}  // namespace Quorvel::Fuzz
