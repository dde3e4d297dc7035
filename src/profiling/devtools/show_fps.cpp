/*
 * Shows a text overlay of runtime statistics and rebuilds it every frame while the shared switch
 * in ProfilingState is on. The switch comes from SetSwich or, if nothing has switched it on
 * before, from the platform setting that OnUpdate reads once. OnUpdate compares it with
 * isProfiling to show or hide the canvas, counts frames for the rate and calls BuildStatistics.
 * That method collects the counters of pools, caches and loaders into one string and raises the
 * stored peaks as it goes, so peaks only reflect frames in which the overlay was shown.
 */
#include "profiling/devtools/show_fps.h"
#include "pools/scene/scene_loads.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "entity/creation/asset_load_pools.h"
#include "entity/creation/game_objects.h"
#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/packs/shared_buffers.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "hosts/audio/host_audio.h"
#include "hosts/audio/web_audio.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/page/page_services.h"
#include "loading/download/load_utility.h"
#include "loading/player_prefs.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "net/clients/base_net_client.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/device/device.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "pools/animation/animation_clip_pools.h"
#include "pools/animation/skeleton_data_asset_pools.h"
#include "pools/core/asset_pools.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "pools/interface/sprite_pools.h"
#include "pools/interface/texture_pools.h"
#include "pools/lods/ui_lods.h"
#include "pools/materials/material_datas.h"
#include "pools/meshes/bake_mesh_pools.h"
#include "pools/meshes/mesh_pools.h"
#include "pools/templates/prefab_pools.h"
#include "profiling/profiling_state.h"
#include "render/core/cameras.h"
#include "render/core/targets/render_textures.h"
#include "render/modules/srp_effect_core.h"
#include "ui/graphics/rgui_graphic_mesh.h"
#include "ui/graphics/text/rgui_text_generators.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/text.h"
#include "widgets/layout/safe_area_adpater.h"

namespace Quorvel {
namespace {

constexpr int64_t kMiB = 1048576;
constexpr std::string_view kPixelRatioKey = "QualityData.default_pixel_ratio";

// Whole MiB, cut and not rounded: 1.9 MiB prints as 1, and anything below 1 MiB as 0.
int64_t Mb(int64_t bytes) { return bytes / kMiB; }

// Updates the stored peak and returns it, so it can sit directly among the format arguments. Both
// parameters deduce the same T, so a value of another integer type has to be converted by the
// caller, as curMemMb is with int64_t{}.
template <class T>
T Raise(T& max, T value) {
  max = std::max(max, value);
  return max;
}

void ForceCanvasUpdate(bool on) {
  Engine::CanvasUpdateRegistry::SetForceUpdateFlagInRGUI(on, Engine::ForceUpdateFlag::ShowFPS);
}

// The switch belongs to the current ProfilingState and not to a component, so the static methods
// work whether or not an overlay object exists.
ProfilingState::ShowFps& Switch() { return ProfilingState::Current().showFps; }

}  // namespace

// Reports the switch, not the canvas: after SetSwich the overlay itself changes only in the next
// OnUpdate that gets past the device check.
bool ShowFPS::IsShowing() { return Switch().isShowfps; }

// BuildStatistics calls this on every frame shown, so it should be cheap. An empty function is
// allowed and makes both Lua figures 0.
void ShowFPS::SetLuaMemoryInfo(LuaMemoryInfo info) { ProfilingState::Current().root.luaMemoryInfo = std::move(info); }

void ShowFPS::Describe(Fields& f) {
  Behaviour::Describe(f);
  f.Field("text", text);
  f.Field("fpsMeasuringDelta", fpsMeasuringDelta);
  f.Field("isUseRecored", isUseRecored);
}

void ShowFPS::SetSwich(bool isShow) {
  ProfilingState::ShowFps& state = Switch();
  if (isShow) {
    // A stored pixel ratio takes precedence over the device's own. The value is captured at the
    // moment of switching on, and the screen section prints it next to the current device ratio.
    state.defaultPixelRatio = WebGLPlayerPrefs::HasKey(kPixelRatioKey) ? WebGLPlayerPrefs::GetFloat(kPixelRatioKey, 0)
                                                                       : WebGLJSUtility::WebJS_GetDevicePixelRatio();
    state.isShowfps = true;
    // Marks the platform setting as already dealt with; otherwise the next OnUpdate could
    // overwrite this explicit choice with useShowfps.
    state.isUseShowFpsCalced = true;
  } else {
    state.isShowfps = false;
  }
  ForceCanvasUpdate(isShow);
}

void ShowFPS::OnEnable() {
  SceneObject& object = GetObject();
  canvas = object.GetComponent<Engine::Canvas>();
  safeAreaAdpater = object.GetComponentInChildren<Engine::SafeAreaAdpater>(/*includeInactive=*/true);
  // The overlay starts hidden even when the switch is on. Clearing isProfiling below is what makes
  // the next OnUpdate see a difference and call SetShown(true).
  if (canvas) canvas->SetEnabled(false);
  if (safeAreaAdpater) safeAreaAdpater->SetEnabled(false);
  timePassed = 0;
  isProfiling = false;
}

void ShowFPS::SetShown(bool shown) {
  isProfiling = shown;
  if (shown) {
    if (canvas) canvas->SetEnabled(true);
    if (safeAreaAdpater) safeAreaAdpater->SetEnabled(true);
  } else {
    // Hiding runs in the reverse order of showing, so within this method the adapter is enabled
    // only while the canvas is.
    if (safeAreaAdpater) safeAreaAdpater->SetEnabled(false);
    if (canvas) canvas->SetEnabled(false);
  }
}

// Called on every shown frame but acts only on the first, when it takes the device's running
// totals as the baseline. Without one, the first difference would contain everything drawn before
// the overlay appeared.
void ShowFPS::TryStartRecording() {
  if (!isUseRecored || isRecordering) return;
  isRecordering = true;
  const Engine::DeviceCounters& counters = Engine::GraphicsDevice::Current().Counters();
  lastDraws = counters.draws;
  lastTriangles = counters.triangles;
  frameDraws = frameTriangles = 0;
}

// Clearing the flag forces a new baseline the next time the overlay is shown, so that draws made
// while it was hidden are not counted as one frame's.
void ShowFPS::TryStopRecording() { isRecordering = false; }

void ShowFPS::OnUpdate() {
  if (!WebGLDevice::IsInitialized()) return;
  ProfilingState::ShowFps& state = Switch();
  // platSetting may still be null in early frames, so the check is repeated until it exists. The
  // flag then ensures the setting is applied just once and later calls to SetSwich keep their
  // effect.
  if (!state.isUseShowFpsCalced && WebGLChannelAgent::platSetting) {
    state.isUseShowFpsCalced = true;
    state.isShowfps = WebGLChannelAgent::platSetting->useShowfps;
    ForceCanvasUpdate(state.isShowfps);
  }
  if (!state.isShowfps) {
    // The teardown runs only on the change from shown to hidden; on later frames a switched-off
    // overlay costs no more than these checks.
    if (isProfiling) {
      TryStopRecording();
      SetShown(false);
    }
    return;
  }
  if (!isProfiling) SetShown(true);

  ++m_FrameCount;
  timePassed += Engine::Time::DeltaTime();
  TryStartRecording();
  // The rate is an average over a window longer than fpsMeasuringDelta, rounded down: 31 frames in
  // 0.52 s give 59. Between windows the last m_FPS stays on display while the other figures change
  // every frame.
  if (timePassed > fpsMeasuringDelta) {
    m_FPS = std::floor(static_cast<float>(m_FrameCount) / timePassed);
    m_FrameCount = 0;
    timePassed = 0;
  }
  // The member string is reused from frame to frame, so its storage need not be allocated anew
  // each time.
  BuildStatistics(statistics_);
  if (text) text->SetText(statistics_);
}

// Measures the seconds each battery level lasts. With no baseline yet and a peak of 80, a reading
// of 79 at 100 s only sets the baseline. Then 78 at 160 s gives a cost of 60, and 76 at 260 s
// gives (260 - 160) / 2 = 50, an average of (260 - 100) / 3 = 53 and a minimum of 50. All
// divisions are in whole numbers.
void ShowFPS::UpdateBattery(int level) {
  const int now = static_cast<int>(SRPTime::GetFrameTime());
  const int oldMax = maxBatteryLevel;
  maxBatteryLevel = std::max(maxBatteryLevel, level);
  // A zero timestamp means there is no baseline. Timing starts at the first observed drop, since
  // the level seen before it may already have been partly used up.
  if (lastCalcBatteryCostTimeStamp == 0 && level < oldMax) {
    firstCalcBatteryCostTimeStamp = lastCalcBatteryCostTimeStamp = now;
    firstCaclBatteryCostLevel = lastCaclBatteryCostLevel = level;
  }
  // A level that holds or rises while charging changes nothing here. The last level only ever
  // falls and never exceeds the first, so both divisors below are at least 1.
  if (lastCaclBatteryCostLevel >= 1 && level < lastCaclBatteryCostLevel) {
    caclBatteryCostTime = (now - lastCalcBatteryCostTimeStamp) / (lastCaclBatteryCostLevel - level);
    avageBatteryCostTime = (now - firstCalcBatteryCostTimeStamp) / (firstCaclBatteryCostLevel - level);
    // Zero or less stands for no minimum yet; a plain std::min would keep that zero for good.
    minCaclBatteryCostTime =
        minCaclBatteryCostTime <= 0 ? caclBatteryCostTime : std::min(minCaclBatteryCostTime, caclBatteryCostTime);
    lastCalcBatteryCostTimeStamp = now;
    lastCaclBatteryCostLevel = level;
  }
}

// Rewrites `out` from scratch, one section after another. The separators are part of the format
// strings, so moving or removing a section also moves its comma or line break.
void ShowFPS::BuildStatistics(std::string& out) {
  out.clear();
  auto to = std::back_inserter(out);
  const float time = SRPTime::GetFrameTime();

  // The frame rate and the battery.
  fmt::format_to(to, "[{}.{}] {}", static_cast<int>(time / 60), static_cast<int>(std::fmod(time, 60.0f)), m_FPS);
  const int battery = SystemInfos::GetBatteryLevel();
  UpdateBattery(battery);
  fmt::format_to(to, ", bl:{}/{}/{}s/{}s/{}s", battery, maxBatteryLevel, caclBatteryCostTime, minCaclBatteryCostTime,
                 avageBatteryCostTime);

  // The draws of the last frame. The device counts no program switches, so the set-pass figures stay 0.
  out += ", dc:";
  if (isUseRecored) {
    if (isRecordering) {
      const Engine::DeviceCounters& counters = Engine::GraphicsDevice::Current().Counters();
      // The device's counters only run on, so a frame's share is the difference from the previous
      // reading: 5000 and then 5120 gives 120 draws. The reading is stored right after for the
      // next frame.
      frameDraws = counters.draws - lastDraws;
      frameTriangles = counters.triangles - lastTriangles;
      lastDraws = counters.draws;
      lastTriangles = counters.triangles;
    }
    const int setPass = 0;
    Raise(maxSetPass, setPass);
    Raise(maxDC, static_cast<int>(frameDraws));
    Raise(maxTriangle, static_cast<int>(static_cast<double>(frameTriangles) / 1000));
    // Triangles are shown in whole thousands, so 1999 prints as 1k. The order is set passes,
    // draws, triangles, each followed by its peak.
    fmt::format_to(to, "{}/{}/{}/{}/{}k/{}k", setPass, maxSetPass, frameDraws, maxDC,
                   static_cast<int64_t>(static_cast<double>(frameTriangles) / 1000), maxTriangle);
  }

  // Memory.
  fmt::format_to(to, ", all:{}/{}/{:.1f}", WebGLMemory::curMemMb, Raise(maxTotalMem, int64_t{WebGLMemory::curMemMb}),
                 WebGLMemory::curKillLessHpPercent);
  fmt::format_to(to, " \nreserve:{}/{}", Mb(WebGLMemory::reserveMem),
                 Raise(maxTotalReserver, Mb(WebGLMemory::reserveMem)));
  fmt::format_to(to, " graphic:{}/{}", Mb(WebGLMemory::graphicMem), Raise(maxGraphicMem, Mb(WebGLMemory::graphicMem)));
  fmt::format_to(to, ", heap:{}/{}", Mb(WebGLMemory::heapMem), Raise(maxHeap, Mb(WebGLMemory::heapMem)));
  const auto& luaMemoryInfo = ProfilingState::Current().root.luaMemoryInfo;
  // Without a registered reporter the pair is zero and the section still prints, as 0/0.
  const auto [luaCount, luaTotal] = luaMemoryInfo ? luaMemoryInfo() : std::pair{0.0f, 0.0f};
  // Assigned and not raised: this is the reporter's second value from the current frame, so unlike
  // the other max fields it can fall again.
  maxLuaMemory = static_cast<int64_t>(luaTotal / 1024);
  fmt::format_to(to, ", lua:{}/{}", static_cast<int64_t>(luaCount / 1024), maxLuaMemory);
  // Buffers are not taken in fixed sizes here, so that figure is 0.
  fmt::format_to(to, ", buffer:{}/{}/{}/{}", Mb(WebGLSharedBuffers::AllocatedSize()),
                 Mb(WebGLSharedBuffers::AllocatedFixedSize()), Mb(WebGLSharedBuffers::TotalBufferSize()),
                 Mb(WebGLSharedBuffers::UsingBufferSize()));

  // Downloads, bundles and loads.
  fmt::format_to(to, ": net:{:.3f}m", static_cast<float>(BaseNetClient::totalTransportSize) / kMiB);
  fmt::format_to(to, ", download:{}m/{}m/{}/{}", Mb(WebGLLoadUtility::downloadedAssetBundleSize),
                 Mb(WebGLLoadUtility::totalDownloadedAssetBundleSize), WebGLLoadUtility::downloadedAsstetBundleCount,
                 WebGLLoadUtility::totaDownloadCount);
  fmt::format_to(to, ", ab:{}/{}/{}m/{}m/{}m", WebGLBundleCache::totalAbCount,
                 Raise(maxABCount, WebGLBundleCache::totalAbCount), Mb(WebGLBundleCache::totalABMemSize),
                 Raise(maxABSize, Mb(WebGLBundleCache::totalABMemSize)),
                 Mb(WebGLBundleCache::totalDelayUnloadAbMemSize));
  const SpritePools& sprites = SpritePools::Instance();
  const TexturePools& textures = TexturePools::Instance();
  const SpriteAtlasPools& atlases = SpriteAtlasPools::Instance();
  const MeshPools& meshes = MeshPools::Instance();
  const BakeMeshPools& bakedMeshes = BakeMeshPools::Instance();
  // Three figures: sprites and textures together, then atlases, then meshes.
  fmt::format_to(to, ", load:{}m/{}m/{}m",
                 Mb(sprites.GetTotalLoadTextureSize()) + Mb(textures.GetTotalLoadTextureSize()),
                 Mb(atlases.GetTotalLoadTextureSize()), Mb(meshes.GetTotalLoadMeshSize()));

  // Assets held by the pools.
  const int clips = AnimationClipPools::Instance().GetClipCount();
  fmt::format_to(to, "\nanim:{}/{}", clips, Raise(maxAnimClipCount, clips));
  const int skeletons = SkeletonDataAssetPools::Instance().GetSkeletonCount();
  fmt::format_to(to, ", skeleton:{}/{}", skeletons, Raise(maxSkeletonCount, skeletons));
  fmt::format_to(to, ", rt:{}/{}m", RenderTextures::GetTotalRtCount(), Mb(RenderTextures::GetTotalRtSize()));
  const int textureCount = textures.GetTextureCount() + sprites.GetSpriteCount();
  // Each part is cut to whole MiB before the sum, so 1.6 and 1.6 give 2. The mesh size below is
  // added up the same way.
  const int64_t textureMb = Mb(sprites.GetTextureSize()) + Mb(textures.GetTextureSize());
  fmt::format_to(to, ", atexture:{}/{}/{}m/{}m", textureCount, Raise(maxTextureCount, textureCount), textureMb,
                 Raise(maxTextureSize, textureMb));
  fmt::format_to(to, ", atlas:{}/{}/{}m/{}m", atlases.GetSpriteAtlasCount(),
                 Raise(maxSpriteAtlasCount, atlases.GetSpriteAtlasCount()), Mb(atlases.GetSpriteAtlasMemSize()),
                 Raise(maxSpriteAtlasMemSize, Mb(atlases.GetSpriteAtlasMemSize())));
  fmt::format_to(to, ", mat:{}/{}", MaterialDatas::GetUsingMaterialCount(), MaterialDatas::GetMaterialPoolCount());
  const int meshCount = meshes.GetMeshCount() + bakedMeshes.GetMeshCount();
  const int64_t meshMb = Mb(meshes.GetMeshSize()) + Mb(bakedMeshes.GetMeshSize());
  fmt::format_to(to, ", amesh:{}/{}/{}m/{}m", meshCount, Raise(maxMeshCount, meshCount), meshMb,
                 Raise(maxMeshSize, meshMb));
  const int prefabs = PrefabPools::Instance().GetPrefabCount();
  fmt::format_to(to, ", prefab:{}/{}", prefabs, Raise(maxPrefabCount, prefabs));

  // Objects, sounds, waits and the idle-time loaders.
  const GameObjects::Statistics objects = GameObjects::GetStatistics();
  fmt::format_to(to, "\ngo:{}/{}/{}", objects.goCountInPool, objects.goCount, Raise(maxGoCount, objects.goCount));
  // The clips held by the web player and by the players of the mini-game hosts; only the present host's has any.
  const AudioClipStore::Totals& audio = WebGLWebAudio::Instance().GetTotals();
  int audioCount = audio.totalAudioClipCount;
  int64_t audioSize = audio.totalAudioClipSize;
  for (const MiniGameAudio* player :
       {&HostAudio::WebGLWXAudio, &HostAudio::WebGLJDAudio, &HostAudio::WebGLBiliGameAudio, &HostAudio::WebGLKwaiAudio,
        &HostAudio::WebGLMgcAudio}) {
    // The players' totals are added to the web player's, so the peaks below apply to the sum and
    // not to a single player.
    audioCount += player->totalAudioClipCount;
    audioSize += player->totalAudioClipSize;
  }
  Raise(maxAudioCount, audioCount);
  Raise(maxAudioSize, audioSize);
  fmt::format_to(to, ",  audio:{}/{}/{:.1f}m/{:.1f}m", audioCount, maxAudioCount, static_cast<float>(audioSize) / kMiB,
                 static_cast<float>(maxAudioSize) / kMiB);
  // The audio section is already written, so this shows from the next frame on. With a download
  // total of 12 and 5 clips held, that frame prints 5/12, as Raise then starts from 12.
  if (audio.totalDownloadAudioClipCount > 0) maxAudioCount = audio.totalDownloadAudioClipCount;
  if (audio.totalDownloadAudioClipSize > 0) maxAudioSize = audio.totalDownloadAudioClipSize;
  const int otherAssets = AssetLoadPools::AssetCount();
  fmt::format_to(to, ", asset:{}/{}", otherAssets, Raise(maxOtherAssetCount, otherAssets));
  // The waits follow the way to a finished object: running downloads, pool requests waiting for a
  // download, those waiting for a load, and objects waiting to be created.
  fmt::format_to(to, ", wait:{}/{}/{}/{}", WebGLLoadUtility::downloadingCount,
                 WebGLAssetPools::totalPoolWaitDownloadCount, WebGLAssetPools::totalPoolWaitLoadCount,
                 objects.waitCreatCount);
  fmt::format_to(to, ", policy:{}m/{}/{}", Mb(WebGLBundleCache::totalABSizeInMemPolicy),
                 WebGLAssetPools::totalAssetMemPolicyCount, objects.goMemPolicyCountInPool);
  const WebGLStealDownload::Progress steal = WebGLStealDownload::GetProgress();
  const WebGLStealLoad::Progress stealLoad = WebGLStealLoad::GetProgress();
  fmt::format_to(to, ", steal:{}/{}/{}m/{}/{}", steal.stealDownloadIndex, steal.targetDownloadIndex,
                 Mb(steal.stealDownloadSize), stealLoad.stealLoadIndex, stealLoad.targetLoadIndex);
  fmt::format_to(to, ", storge:{}/{:.2f}kb", WebGLPlayerPrefs::totalTimes,
                 static_cast<float>(WebGLPlayerPrefs::totalSize) / 1024);
  // Scene loads keep no totals of their own; the pools and downloads cover what they read.
  fmt::format_to(
      to, ", io:{}/{}m",
      WebGLAssetPools::totalPoolLoadAssetTimes + SceneLoads::totalLoadTimes + WebGLLoadUtility::totaDownloadCount,
      Mb(WebGLAssetPools::totalPoolLoadAssetSize + SceneLoads::totalLoadMeshSize +
         WebGLLoadUtility::totalDownloadedAssetBundleSize));

  // Particles, screen and memory tags.
  fmt::format_to(to, "\nparticle:{}/{}/{}/{}", SRPEffectCore::totalActParticleSystemCount,
                 Raise(maxActTotalParticleCount, SRPEffectCore::totalActParticleSystemCount),
                 SRPEffectCore::totalParticleSystemCount,
                 Raise(maxTotalParticleCount, SRPEffectCore::totalParticleSystemCount));
  // Floats in the general form of up to seven significant digits.
  fmt::format_to(to, ", screen:{}/{}/{}/{}/{:.7g}/{:.7g}/{:.7g}", Cameras::MainCameraPixelWidth(),
                 Cameras::MainCameraPixelHeight(), Cameras::MainCameraWidth(), Cameras::MainCamerHeight(),
                 Cameras::MainCameraScale(), SystemInfos::GetDevicePixelRatio(), Switch().defaultPixelRatio);
  const auto tag = [](MemoryTag memoryTag) { return Mb(WebGLMemory::GetMemoryTagSize(memoryTag)); };
  fmt::format_to(to, ", memtag:{}/{}/{}/{}/{}/{}", tag(MemoryTag::SceneTexture), tag(MemoryTag::SceneMesh),
                 tag(MemoryTag::ActorTexture), tag(MemoryTag::ActorMesh), tag(MemoryTag::UIRawImage),
                 tag(MemoryTag::UIIconSpriteAtlas));
  fmt::format_to(to, ", uiLodStr:{}/{}m", UILods::TotalTextureCount(), Mb(UILods::TotalTextureSize()));

  // The entity runtime.
  fmt::format_to(to, "\nrguiGo:{}/{}/{}", RGUIGameObjects::TotalGoCount(), RGUIGameObjectPool::InPoolGoCount(),
                 RGUIGameObjectPool::WaitBackPoolGoCount());
  fmt::format_to(to, ", rguiNode:{}/{}/{}", RGUINodeTree::TotalNodeCount(), RGUINodeTree::GetPoolNodeCount(),
                 RGUINodeTree::WaitReleaseNodeCount());
  fmt::format_to(to, ", textGen:{}/{}", RGUITextGenerators::TotalGeneratorCount(),
                 RGUITextGenerators::UsingGeneratorCount());
  const RGUIGraphicMeshPool::Counters& graphicMeshes = RGUIGraphicMeshPool::GetCounters();
  fmt::format_to(to, ", uimesh:{}/{}/{}/{}", graphicMeshes.totalIdentifierCount, graphicMeshes.totalGraphicMeshCount,
                 graphicMeshes.totalSharedGraphicMeshCount, graphicMeshes.totalUseSharedSuccCount);
}

}  // namespace Quorvel
