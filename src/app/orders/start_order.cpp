// The services, in the order in which the root's first frame starts them.

#include "app/entity_services.h"
#include "app/game_root.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/creation/game_objects.h"
#include "entity/creation/pre_load.h"
#include "entity/data/rgui_core.h"
#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/files/encrypt_mgr.h"
#include "foundation/tables/system_infos.h"
#include "hosts/android/channel_agent.h"
#include "hosts/audio/host_audio.h"
#include "hosts/bridge_builder.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/web_player_prefs.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/keyboards/host_keyboard.h"
#include "hosts/page/js_gc.h"
#include "hosts/page/js_to_engine.h"
#include "hosts/page/page_services.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "net/clients/base_net_client.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/shader.h"
#include "pools/animation/animation_clip_pools.h"
#include "pools/animation/avatar_pools.h"
#include "pools/animation/skeleton_data_asset_pools.h"
#include "pools/classic/main_camera_cull_ui.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "pools/interface/texture_pools.h"
#include "pools/materials/material_pools.h"
#include "pools/meshes/bake_mesh_pools.h"
#include "pools/meshes/mesh_pools.h"
#include "pools/meshes/scene_mesh_pools.h"
#include "pools/scene/scene_loads.h"
#include "pools/templates/prefab_pools.h"
#include "render/core/cameras.h"
#include "render/core/executers.h"
#include "render/core/quorvel_engine.h"
#include "scenes/streaming/scene_engine.h"
#include "ui/controls/effects/rgui_grey.h"
#include "ui/graphics/images/rgui_srp_graphic.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/graphic.h"
#include "widgets/graphics/srp_graphic.h"

namespace Quorvel {
namespace {

// Prefers a shader set on the root and looks the built-in one up by name only when the reference
// is empty. The result is a plain pointer and owns nothing, whichever way it was found.
Shader* OrBuiltIn(Ref<Shader> shader, std::string_view builtIn) {
  return shader ? shader.Get() : Shader::Find(builtIn);
}

}  // namespace

// Runs as one straight sequence in which later steps use what earlier ones have set: the shaders
// and flags, then the device, the entity runtime, memory and packs, the pools, the maps and the
// host's messages. StopModules is its counterpart on a restart, so a service added here that holds
// state needs a place there too.
void GameRoot::InitializeModules() {
  // Set ahead of the services because InterfaceStartup::Initialize is handed this flag further
  // down; set after that call, it would arrive with its earlier value.
  SystemInfos::s_isAssetBundle = true;
  // The three shaders are resolved once and kept in locals, so the classic materials and, with the
  // entity runtime on, the entity materials draw with the same shader objects.
  Shader* plainShader = OrBuiltIn(defaultUIShader, InterfaceShaders::Default);
  Shader* whiteShader = OrBuiltIn(defaultWhiteUIShader, InterfaceShaders::White);
  Shader* fontShader = OrBuiltIn(defaultWhiteUIFontShader, InterfaceShaders::Font);
  Graphic::DefaultGraphicMaterial().SetShader(plainShader);
  Graphic::DefaultGraphicWhiteMaterial().SetShader(whiteShader);
  Graphic::DefaultGraphicFontMaterial().SetShader(fontShader);
  // A root without a canvas prefab passes null here instead of calling Root() on nothing; the
  // entity side below follows the same rule.
  SrpGraphic::SetCanvasPrefab(CanvasPrefab ? CanvasPrefab->Root() : nullptr);

  // The host and the device.
  WebGLPlayerPrefs::Initialize(&WebPlayerPrefs::Instance());
  WebGLChannelAgent::Initialize();
  WebGLDevice::Initialize();

  // The entity runtime. With it on, a restart has left the engine stopped.
  if (RGUIEngine::IsOpen()) QuorvelEngine::StartUpEngine();
  // The platform setting is only the input: what DecideIsUseRGUI returns is the value that counts.
  // It is kept for the whole method, so the materials, the engine and the keyboard act on one
  // decision. The IsOpen test above comes before it and so sees the state from before this start.
  const bool isUseRGUI = RGUIEngine::DecideIsUseRGUI(WebGLPlatSetting::Current().isUseRGUI);
  // The default materials get their shaders and the canvas prefab is set before
  // RGUIEngine::Initialize runs. With the runtime off they are left untouched.
  if (isUseRGUI) {
    RGUICore::DefaultMaterial().SetShader(plainShader);
    RGUICore::DefaultWhiteMaterial().SetShader(whiteShader);
    RGUICore::DefaultFontMaterial().SetShader(fontShader);
    RGUISrpGraphics::CanvasPrefab = CanvasPrefab ? CanvasPrefab->Root() : nullptr;
  }
  // Called for both outcomes; with false, the engine is told that it is off rather than being
  // passed over.
  RGUIEngine::Initialize(isUseRGUI, EntityServices());
  Executers::Instance().AddExecuter(*this, true);

  // The bridge and the interface.
  SystemInfos::s_DebugMode = WebGLPlatSetting::Current().isDebug;
  SystemInfos::s_isIosWeb = WebGLDevice::IsIosWeb();
  WebGLBridgeBuilder::Initialize();
  // Both arguments are settled by now: the device was initialized near the top, and the asset
  // bundle flag was the first thing set.
  InterfaceStartup::Initialize(WebGLDevice::IsLowMem(), SystemInfos::s_isAssetBundle);

  // Memory, bundles and the pools.
  WebGLMemory::Initialize();
  WebGLSharedBuffers::Initialize();
  WebGLLzmaBundles::Initialize();
  WebGLBundleCache::Initialize();
  AssetLoadPools::Initialize();
  // The pools follow memory, shared buffers, packs and the bundle cache, which a restart stops
  // after them. Keep a new pool below those services here and above them in StopModules.
  AnimationClipPools::Instance().Initialize();
  AvatarPools::Instance().Initialize();
  SkeletonDataAssetPools::Instance().Initialize();
  TexturePools::Instance().Initialize();
  SpriteAtlasPools::Instance().Initialize();
  SpritePools::Instance().Initialize();
  MaterialPools::Instance().Initialize();
  MeshPools::Instance().Initialize();
  BakeMeshPools::Instance().Initialize();
  SceneMeshPools::Instance().Initialize();
  PrefabPools::Instance().Initialize();
  // Turns one flag into two calls: true starts the resume in RGUIGrey, false ends it. The lambda
  // captures nothing, so it stays valid after this method returns, and it is in place before
  // GameObjects::Initialize.
  GameObjects::onResumeInGoPool = [](bool isResuming) {
    isResuming ? RGUIGrey::OnStartResumeInGoPool() : RGUIGrey::OnStopResumeInGoPool();
  };
  GameObjects::Initialize();
  SceneLoads::Initialize();
  WebGLPreLoad::Initialize();
  HostAudio::Initialize();
  MainCamerCullUIs::isMainCameraEnable = Cameras::IsMainCameraEnable;
  MainCamerCullUIs::Initialize();

  // The maps.
  RSceneEngine::Initialize();
  // Links the net client to the maps through a hook, once the scene engine is initialized.
  BaseNetClient::tryStopMsgForLoadScene = RSceneEngine::TryStopMsgForLoadScene;

  // The host's keyboards and messages.
  HostKeyboard::Initialize(isUseRGUI);
  // Gives the emoji texts two functions of the entity texts to call back. They are passed whether
  // or not the entity runtime is on.
  EmojiTexts::Initialize({.fetchAtlas = &RGUIEmojiTexts::FetchAtlas, .rebuildOtherTexts = &RGUIEmojiTexts::RebuildAll});
  JsToEngine::Initialize();
  // Asked only after JsToEngine::Initialize. On a host without messages WebGLJSGC is not
  // initialized here and gets neither of the two functions.
  if (JsToEngine::IsHostWithMessages()) {
    WebGLJSGC::Initialize(&WebGLJSUtility::WebJS_StartAutoTriggerGC, &WebGLJSUtility::WebJS_GC);
  }

  // What the start-up loader needs.
  WebGLStealDownload::Initialize();
  WebGLStealLoad::Initialize();
  InstallHostServices();
  // The key is fetched from the channel agent at run time, which is why this stands far below the
  // channel's own start.
  EncryptMgr::InitEncryptKey(Velmora::ChannelAgent::GetEncryptKey());
}

}  // namespace Quorvel
