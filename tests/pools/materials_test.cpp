/*
 * Follows materials from their bytes to the renderer. MaterialTable reads a binary table and
 * applies its records; MaterialDatas hands out shared materials, private clones and keyword
 * clones, counts their uses and pools the released ones by shader; MaterialMgr puts clones on
 * renderers and takes them back. Releases take effect over the next frames, so the tests run
 * frames before they look at the pool. The last test drives the shader warm-up by hand and reads
 * its progress from the login log.
 */
#include <functional>

#include "foundation/log/login_log.h"
#include "foundation/packs/section_table.h"
#include "platform/objects/loop/time.h"
#include "pools/materials/material_table.h"
#include "pools/materials/shader_warmup.h"
#include "tests/pools/scene_pool_test.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// One shader and one material, written by hand.
std::vector<Bytes> Sections() {
  // Starts a section with its row count. The writer is moved out of the temporary and returned by
  // value, so the calls chained on it have a live object to write to.
  const auto rows = [](int count) { return std::move(ByteWriter().Int32(count)); };
  // In order: property names, vector values, property lists, texture slots, keyword strings,
  // shaders, materials and named materials. Sections point at each other by row index. The second
  // material has shader 0, property list 0, keywords 1, queue 2450 and one texture, 0; the first
  // is nine zero bytes, the same fields with no texture. The offsets used for damaged tables
  // further down depend on this exact layout.
  return {
      rows(2).SizedText<int16_t>("_Color").Int32(7).SizedText<int16_t>("_MainTex").Int32(8).Take(),
      rows(2).Write(Vector4{2, 3, 0.5f, 0}).Write(Vector4{1, 0, 0, 1}).Take(),
      rows(1).Int16(2).Int16(0).UInt8(1).Int32(65537).Int16(1).UInt8(3).Int32(0).Take(),
      rows(1).Int16(1).Int32(20).Int32(21).Take(),
      rows(2).SizedText<int16_t>("").SizedText<int16_t>("A  B").Take(),
      rows(1).SizedText<int16_t>("Game/Glow").Int16(0).Take(),
      rows(2).Int64(0).UInt8(0).Int16(0).Int16(0).Int16(1).Int16(2450).UInt8(1).UInt16(0).Take(),
      rows(1).Int32(9).Int32(1).Take(),
  };
}

using MaterialTableTest = EngineTest;

TEST_F(MaterialTableTest, AppliesARecordThatWasWrittenByHand) {
  MaterialTable table;
  ASSERT_TRUE(table.Read(WriteSectionTable(Sections())));
  Material material;
  table.Apply(material, table.matDatas.at(1));

  EXPECT_EQ(material.GetRenderQueue(), 2450);
  // "A  B" has two spaces, and it is split at each of them, which leaves an empty keyword in the
  // middle.
  EXPECT_THAT(material.Keywords(), ElementsAre(PropertyId("A"), PropertyId(""), PropertyId("B")));
  // The stored number is 65537, or 0x10001; its low half, 1, picks the second vector.
  EXPECT_EQ(material.GetVector("_Color"), (Vector4{1, 0, 0, 1})) << "only the low 16 bits are the index";
  // One vector holds both, the scale in its first two numbers and the offset in the last two.
  EXPECT_EQ(material.GetTextureScale("_MainTex"), (Vector2{2, 3}));
  EXPECT_EQ(material.GetTextureOffset("_MainTex"), (Vector2{0.5f, 0}));
  EXPECT_TRUE(table.keywordsPools[0].empty());
  EXPECT_EQ(table.texturePools.at(0), (MaterialTable::TextureItem{1, 20, 21}));

  // A ninth section is worth a log line but does not make the read fail.
  ExpectLog("headCount数量不对，9");
  std::vector<Bytes> nine = Sections();
  nine.emplace_back();
  EXPECT_TRUE(table.Read(WriteSectionTable(nine)));
}

TEST_F(MaterialTableTest, RefusesBadCountsAndIndicesAndKeepsWhatItHad) {
  struct Case {
    const char* why;
    size_t section, position;
    uint8_t value;
  };
  ExpectLog("ReadDataInBuffer, Error!");
  MaterialTable table;
  ASSERT_TRUE(table.Read(WriteSectionTable(Sections())));
  const Bytes before = table.Write();

  // Each case overwrites one byte of a good table. In section 6, for instance, 4 bytes of count
  // and 9 of the first material put the second one's shader index at byte 13; a 1 there points
  // past the only shader. Likewise byte 2 of the count turns 2 into 65538, and byte 13 of section
  // 2 makes the second property the same as the first.
  for (const auto& [why, section, position, value] : {Case{"negative count", 1, 3, 0x80},
                                                      {"oversized count", 6, 2, 1},
                                                      {"negative list length", 2, 5, 0xFF},
                                                      {"property name", 2, 6, 2},
                                                      {"value", 2, 9, 2},
                                                      {"a default twice", 2, 13, 0},
                                                      {"texture slot", 3, 4, 2},
                                                      {"defaults", 5, 15, 1},
                                                      {"shader", 6, 13, 1},
                                                      {"property list", 6, 15, 1},
                                                      {"keywords", 6, 17, 2},
                                                      {"texture", 6, 22, 1},
                                                      {"named material", 7, 8, 2}}) {
    std::vector<Bytes> sections = Sections();
    sections[section].at(position) = value;
    EXPECT_FALSE(table.Read(WriteSectionTable(sections))) << why;
  }
  const Bytes whole = WriteSectionTable(Sections());
  // Cuts the table at each possible length, from nothing to one byte short.
  for (size_t size = 0; size < whole.size(); ++size) EXPECT_FALSE(table.Read(ByteSpan(whole).first(size))) << size;
  // A refused read must not leave half of the new data behind, so the table still writes the same
  // bytes as before.
  EXPECT_EQ(table.Write(), before);
}

constexpr const char* kGlowShader = R"(#pragma shader Game/Glow
#pragma property _Power float 2
#pragma keywords HOT
#include "common.glsl"
#pragma pass Forward
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#else
void main() { outColor = vec4(1.0); }
#endif
)";

// Boots a small game with three materials. Plain and red use the same shader and can therefore
// replace one another in the pool, while glow has its own.
class MaterialsTest : public ScenePoolTest {
 protected:
  // Ids follow the order of the names.
  static constexpr int kGlow = 1, kPlain = 2, kRed = 3;

  MaterialsTest() {
    Start({
        {"content/shaders/glow.glsl", kGlowShader},
        {"content/shaders/shaderwarmup.asset.json",
         R"({"ShaderWarmupSetting": {"materialGroups": [{"group": "Effect", "name": "w_game_glow"}]}})"},
        {"content/misc/material/glow.mat.json", R"({"shader": "glow.glsl", "keywords": ["HOT"]})"},
        {"content/misc/material/plain.mat.json", R"({"shader": "Shaders/Quorvel/Unlit"})"},
        {"content/misc/material/red.mat.json", R"({"shader": "Shaders/Quorvel/Unlit", "renderQueue": 2450,
          "keywords": ["_ALPHATEST_ON"], "properties": {"_Color": "#FF0000", "_MainTex": {"scale": [2, 2]}}})"},
    });
  }

  static Renderer* NewRenderer(const MaterialMgr::Materials& materials) {
    Renderer* renderer = New<SceneObject>("Body")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials(materials);
    return renderer;
  }

  MaterialMgr& manager = MaterialMgr::Instance();
};

TEST_F(MaterialsTest, AReleasedMaterialIsResetAndServesTheNextOfItsShader) {
  // Ids start at 1, so 0 has no material, and neither has the id after the last one.
  EXPECT_EQ(MaterialDatas::GetSharedMaterial(0), nullptr);
  EXPECT_EQ(MaterialDatas::GetSharedMaterial(kRed + 1), nullptr);
  Material* red = MaterialDatas::GetMiscSharedMaterial("red.mat");
  // The same material by name and by id. Both calls add a use, which is why it takes two releases
  // before it reaches the pool.
  ASSERT_EQ(MaterialDatas::GetSharedMaterial(kRed), red);
  EXPECT_EQ(red->MainColor(), (Color{1, 0, 0, 1}));
  // Given only so that the reset has a texture to clear.
  red->SetMainTexture(New<Texture2D>());

  MaterialDatas::ReleaseSharedMaterial(kRed);
  RunFrames();
  EXPECT_EQ(MaterialDatas::GetMaterialPoolCount(), 0);
  MaterialDatas::ReleaseSharedMaterial(kRed);
  RunFrames();
  EXPECT_EQ(MaterialDatas::GetMaterialPoolCount(), 1);
  // The pooled material has another shader, so it is not used here.
  EXPECT_EQ(MaterialDatas::GetSharedMaterial(kGlow)->GetShader()->Name(), "Game/Glow");

  Material* plain = MaterialDatas::GetSharedMaterial(kPlain);
  // The very object that was red. The checks after this go through what red had set, its colour,
  // texture, scale of 2, queue and keyword, and none of it may shine through.
  ASSERT_EQ(plain, red);
  EXPECT_EQ(plain->MainColor(), Color::White());
  EXPECT_EQ(plain->MainTexture(), nullptr);
  EXPECT_EQ(plain->GetTextureScale("_MainTex"), (Vector2{1, 1}));
  EXPECT_EQ(plain->GetRenderQueue(), RenderQueue::Geometry);
  EXPECT_TRUE(plain->Keywords().empty());

  // Red has no use left, so one more release is refused and logged with its id.
  ExpectLog("释放的材质球不是通过MaterialData创建: 3");
  MaterialDatas::ReleaseSharedMaterial(kRed);
  // Watches the material without keeping it alive: the stop must destroy it even though a use is
  // still counted.
  const Ref<Material> survivor = plain;
  MaterialDatas::OnGameStop();
  EXPECT_FALSE(survivor);
  EXPECT_EQ(MaterialDatas::GetSharedMaterial(kPlain), nullptr);
}

TEST_F(MaterialsTest, ClonesKeepTheirMaterialAndKeywordClonesAreShared) {
  Material* red = MaterialDatas::GetSharedMaterial(kRed);
  red->SetMainTexture(New<Texture2D>());
  // A keyword clone is shared by those who ask for the same material and keyword. The second
  // request returns the same object and adds a use, so two releases are needed below.
  Material* keyed = MaterialDatas::GetSharedKeywordClonedMaterial(red, "K");
  EXPECT_EQ(MaterialDatas::GetSharedKeywordClonedMaterial(red, "K"), keyed);
  EXPECT_TRUE(keyed->IsKeywordEnabled("K") && keyed->IsKeywordEnabled("_ALPHATEST_ON"));
  Material* other = MaterialDatas::GetSharedKeywordClonedMaterial(red, "L");
  EXPECT_NE(other, keyed);
  MaterialDatas::ReleaseSharedKeywordClonedMaterial(other);
  RunFrames();

  const Ref<Material> clone = MaterialDatas::GetClonedMaterial(red);
  // The clone for "L" was pooled by the frames just run. It comes back as a private copy of red,
  // with red's texture and without the old keyword.
  EXPECT_EQ(clone, other) << "from the pool";
  EXPECT_EQ(clone->MainTexture(), red->MainTexture());
  EXPECT_FALSE(clone->IsKeywordEnabled("L"));
  // Cloning a private clone returns it and adds no use, for a single release frees it below.
  EXPECT_EQ(MaterialDatas::GetClonedMaterial(clone.Get()), clone);

  MaterialDatas::ReleaseSharedMaterial(kRed);
  MaterialDatas::ReleaseSharedKeywordClonedMaterial(keyed);
  // Red has been released by its owner but is held by its clones, and the keyword clone has one
  // use left, so red and both clones still count.
  EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 3);
  MaterialDatas::ReleaseSharedKeywordClonedMaterial(keyed);
  MaterialDatas::ReleaseClonedMaterial(clone.Get());
  EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 0);

  // One released material is pooled each frame, and three are waiting.
  RunFrames(3);
  ExpectLog("重复释放1");
  // The clone is already in the pool. The second release is logged and destroys it, which leaves a
  // dead entry there.
  MaterialDatas::ReleaseClonedMaterial(clone.Get());
  EXPECT_FALSE(clone);
  // Asks for four materials while the pool holds two live ones and the dead one. The dead entry
  // must be dropped, and the rest are newly made.
  for (int id : {kRed, kPlain}) {
    EXPECT_NE(MaterialDatas::GetClonedMaterial(MaterialDatas::GetSharedMaterial(id)), nullptr) << "skips the dead one";
  }
  EXPECT_EQ(MaterialDatas::GetMaterialPoolCount(), 0);
}

TEST_F(MaterialsTest, MisuseIsLoggedAndLeavesTheCountsAlone) {
  Material* red = MaterialDatas::GetSharedMaterial(kRed);
  const Ref<Material> clone = MaterialDatas::GetClonedMaterial(red);
  Material* stranger = New<Material>(red->GetShader());
  // A material that MaterialDatas did not make, a private clone where a shared material is needed,
  // and a name with a capital letter.
  const struct {
    std::string_view log;
    std::function<Material*()> call;
  } cases[] = {
      {"GetCloneMaterial BigBug!!! 提供的材质球不是通过MaterialData创建",
       [&] { return MaterialDatas::GetClonedMaterial(stranger); }},
      {"GetSharedKeywordClonedMaterial BigBug!!! 提供的材质球必须是共享材质球",
       [&] { return MaterialDatas::GetSharedKeywordClonedMaterial(clone.Get(), "K"); }},
      {"misc/material下不存在对应的材质(需小写+后缀)： Red.mat",
       [&] { return MaterialDatas::GetMiscSharedMaterial("Red.mat"); }},
  };
  for (const auto& [log, call] : cases) {
    // Counts the log lines around the call, since the same mistake must be logged again each time.
    // The uses stay at 2: red and its clone.
    const int before = CountLog(log);
    EXPECT_EQ(call(), nullptr) << log;
    EXPECT_EQ(CountLog(log), before + 1) << "every time: " << log;
    EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 2) << log;
  }
  for (const auto& [log, call] : cases) ExpectLog(std::string(log));

  // A private clone given back as a keyword clone still goes back, with its reference on the shared material.
  ExpectLog("释放的材质球不是通过GetSharedKeywordClonedMaterial创建或重复释放: ");
  MaterialDatas::ReleaseSharedKeywordClonedMaterial(clone.Get());
  EXPECT_FALSE(MaterialDatas::IsCloneMaterial(clone.Get()));
  EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 1);

  // Once reset and pooled, the old clone becomes the next shared material of its shader: a second release of the
  // clone must not destroy what others now draw with.
  RunFrames();
  ASSERT_EQ(MaterialDatas::GetSharedMaterial(kPlain), clone);
  ExpectLog("重复释放1");
  MaterialDatas::ReleaseClonedMaterial(clone.Get());
  ASSERT_TRUE(clone);
  // Still the same object on the next request, so the stray release has not touched the entry of
  // the shared material either.
  EXPECT_EQ(MaterialDatas::GetSharedMaterial(kPlain), clone);
}

TEST_F(MaterialsTest, ThePoolOfAShaderIsCapped) {
  Material* red = MaterialDatas::GetSharedMaterial(kRed);
  std::vector<Ref<Material>> clones(MaterialDatas::kMaxPooledPerShader + 1);
  for (Ref<Material>& clone : clones) clone = MaterialDatas::GetClonedMaterial(red);
  for (Ref<Material> clone : clones) MaterialDatas::ReleaseClonedMaterial(clone.Get());
  // Update is called directly, as each call pools one material and a whole frame for each would be
  // slow.
  for (size_t i = 0; i < clones.size(); ++i) MaterialDatas::Update();
  EXPECT_EQ(MaterialDatas::GetMaterialPoolCount(), 1000);
  // There is one clone more than the pool may hold, and the one that is destroyed is the first
  // that was released.
  EXPECT_FALSE(clones.front());
}

TEST_F(MaterialsTest, RemovingAMaterialFromARendererRemovesItsOwnClone) {
  Material* red = MaterialDatas::GetSharedMaterial(kRed);
  Material* plain = MaterialDatas::GetSharedMaterial(kPlain);
  Material* glow = MaterialDatas::GetSharedMaterial(kGlow);
  Renderer* renderer = NewRenderer({nullptr, red, plain});
  const MaterialMgr::Materials clones = manager.GetClonedMaterials(renderer);
  // The empty slot gets no clone, so clones[0] belongs to red and clones[1] to plain. Asking again
  // returns the same clones and makes no new ones.
  ASSERT_EQ(clones.size(), 2u);
  EXPECT_EQ(manager.GetClonedMaterials(renderer), clones);

  // The caller names the shared material, and the manager finds the clone that the renderer shows
  // in its place.
  manager.TryRemoveSharedMaterial(renderer, red);
  EXPECT_THAT(renderer->SharedMaterials(), ElementsAre(clones[1]));
  manager.TryAddSharedMaterial(renderer, glow);
  // The second call changes nothing, since glow is already there.
  manager.TryAddSharedMaterial(renderer, glow);
  EXPECT_EQ(renderer->SharedMaterials().size(), 2u);

  manager.ResumeSharedMaterials(renderer);
  // The shared list comes back with its empty slot and with the changes made meanwhile: red is
  // gone and glow is added.
  EXPECT_THAT(renderer->SharedMaterials(), ElementsAre(nullptr, plain, glow));
  EXPECT_EQ(manager.TryGetClonedMaterials(renderer), nullptr);
  // The clones have been given back, and only the three shared materials remain in use.
  EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 3);
}

TEST_F(MaterialsTest, DestroyedRenderersGiveTheirClonesBackOneAFrame) {
  Material* red = MaterialDatas::GetSharedMaterial(kRed);
  Renderer* first = NewRenderer({red});
  Renderer* second = NewRenderer({red});
  manager.GetClonedMaterial(first);
  EXPECT_TRUE(manager.GetSharedKeywordClonedMaterial(second, "A")->IsKeywordEnabled("A"));
  // The renderer already has its clone for "A" and keeps it, so a request with another keyword
  // does not enable that keyword.
  EXPECT_FALSE(manager.GetSharedKeywordClonedMaterial(second, "B")->IsKeywordEnabled("B"));
  DestroyImmediate(first);
  DestroyImmediate(second);
  // Red and two clones make 3 uses. The destroyed renderers' clones are returned one per frame,
  // which leaves 2, then 1.
  for (const int left : {2, 1}) {
    RunFrames();
    EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), left);
  }
}

TEST_F(MaterialsTest, WarmUpGoesByGroupInBatchesAndResumes) {
  // The warm-up reports to the login log, so the lines that mention it show what was warmed and in
  // which order.
  const auto warmed = [] {
    std::vector<std::string> lines;
    for (const auto& item : WebGLLoginLog::AllLogs()) {
      if (item.log.find("InternalWarmup") != item.log.npos) lines.push_back(item.log);
    }
    return lines;
  };
  WebGLLoginLog::Open();
  // With no time to spend in a frame, the work is spread over several updates and can be stopped
  // halfway. The old budget is kept to be put back at the end.
  const float budget = std::exchange(ShaderWarmup::singleFrameTime, 0);
  ShaderWarmup::Initialize(*WebGLBundleCache::PeekAssetBundle("shaders"));
  int completions = 0;
  ShaderWarmup::warmupAllCallback = [&] { ++completions; };
  const auto updateAfter = [](float seconds) {
    RunFrames(1, seconds);
    ShaderWarmup::Update();
  };

  // After 0.5 seconds nothing has been warmed; after 0.5 + 0.6 + 0.5 = 1.6 seconds one shader has.
  // Once stopped, two more seconds add nothing.
  ShaderWarmup::StartWarmup(1, 1);
  updateAfter(0.5f);
  EXPECT_TRUE(warmed().empty());
  updateAfter(0.6f);
  updateAfter(0.5f);
  ShaderWarmup::StopWarmup();
  updateAfter(2);
  EXPECT_THAT(warmed(), ElementsAre(HasSubstr("Succ w_quorvel_unlit, Quorvel/Unlit")));
  // Resumes where it stopped: the first shader is not warmed again, the second follows, and the
  // callback runs once for the whole warm-up.
  ShaderWarmup::StartWarmup(0, 0);
  updateAfter(1);
  updateAfter(1);
  EXPECT_THAT(warmed(), ElementsAre(testing::_, HasSubstr("Succ w_game_glow, Game/Glow")));
  EXPECT_EQ(completions, 1);

  // The budget and the warm-up are static, so they are put back for the tests that come after.
  ShaderWarmup::singleFrameTime = budget;
  ShaderWarmup::Clear();
  WebGLLoginLog::OnGameStop();
}

}  // namespace
}  // namespace Quorvel
