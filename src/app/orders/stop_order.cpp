// The services, in the order in which a restart has them drop their state: users before what they use.

#include "app/engine_event.h"
#include "app/game_root.h"
#include "classic/scene/classic_scene_loads.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/creation/game_objects.h"
#include "entity/creation/pre_load.h"
#include "foundation/log/logs.h"
#include "hosts/audio/host_audio.h"
#include "hosts/bridge_builder.h"
#include "hosts/device/webgl_device.h"
#include "hosts/keyboards/host_keyboard.h"
#include "hosts/video/webgl_video.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "pools/animation/animation_clip_pools.h"
#include "pools/animation/avatar_pools.h"
#include "pools/animation/skeleton_data_asset_pools.h"
#include "pools/classic/font_attach.h"
#include "pools/classic/image_attach.h"
#include "pools/classic/main_camera_cull_ui.h"
#include "pools/classic/raw_image_attach.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "pools/interface/texture_pools.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"
#include "pools/materials/material_mgr.h"
#include "pools/materials/material_pools.h"
#include "pools/meshes/bake_mesh_pools.h"
#include "pools/meshes/mesh_pools.h"
#include "pools/meshes/scene_mesh_pools.h"
#include "pools/scene/material_property_blocks.h"
#include "pools/scene/renderer_visibles.h"
#include "pools/scene/scene_loads.h"
#include "pools/skins/change_skin_bones.h"
#include "pools/templates/prefab_pools.h"
#include "render/actors/web_gl_actors.h"
#include "render/core/quorvel_engine.h"
#include "scenes/effects/effect_order_group.h"
#include "scenes/streaming/scene_engine.h"
#include "ui/order/ui_override_order.h"
#include "widgets/emoji/emoji_texts.h"
#include "widgets/layout/node_prefab_list.h"

namespace Quorvel {

// Works through the services in three blocks: the features that use pooled objects, then loads,
// pools, packs and rendering, and finally events, logs, the bridge and the engine. The calls have
// no conditions and pass nothing on, so their order is the only thing that keeps a service alive
// while another still needs it. Place a new line above whatever its OnGameStop still touches.
void GameRoot::StopModules() {
  ClassicSceneLoads::OnGameStop();
  RSceneEngine::OnGameStop();
  ChangeSkinBones::OnGameStop();
  OverrideOrderGroupMgr::Instance().OnGameStop();
  MaterialMgr::Instance().OnGameStop();
  EffectOrderGroup::OnGameStop();
  UILods::OnGameStop();
  UIMinLods::OnGameStop();
  MaterialDatas::OnGameStop();
  FontAttachs::OnGameStop();
  EmojiTexts::OnGameStop();
  ImageAttachs::OnGameStop();
  RawImageAttachs::OnGameStop();
  HostAudio::OnGameStop();
  WebGLSharedBuffers::OnGameStop();
  WebGLUpdateUrl::OnGameStop();
  WebGLDevice::OnGameStop();
  WebGLVideo::OnGameStop();
  HostKeyboard::OnGameStop();

  // Loads and created objects go before the pools, so that nothing is still being loaded or built
  // from a pool when that pool drops its contents.
  SceneLoads::OnGameStop();
  WebGLPreLoad::OnGameStop();
  AssetLoadPools::OnGameStop();
  GameObjects::OnGameStop();
  // The prefab pool starts last of the asset pools and stops first. The others, from animation
  // clips to scene meshes, stop in the same order among themselves as they started.
  PrefabPools::Instance().OnGameStop();
  AnimationClipPools::Instance().OnGameStop();
  AvatarPools::Instance().OnGameStop();
  SkeletonDataAssetPools::Instance().OnGameStop();
  TexturePools::Instance().OnGameStop();
  SpriteAtlasPools::Instance().OnGameStop();
  SpritePools::Instance().OnGameStop();
  MaterialPools::Instance().OnGameStop();
  MeshPools::Instance().OnGameStop();
  BakeMeshPools::Instance().OnGameStop();
  SceneMeshPools::Instance().OnGameStop();
  // Packs and the bundle cache stop once the asset pools above have let go of what they loaded.
  // WebGLMemory, which starts before both, stops after both.
  WebGLLzmaBundles::OnGameStop();
  WebGLBundleCache::OnGameStop();
  WebGLMemory::OnGameStop();
  Renderers::OnGameStop();
  RendererVisibles::OnGameStop();
  WebGLActors::OnGameStop();
  MainCamerCullUIs::OnGameStop();

  // Placed below the loaders, the pools and the renderers, which therefore stop while the game's
  // events are still as the game left them. A service moved under this line would stop with the
  // events already reset.
  WebGLGameEngineEvent::OnGameStop();
  // The profiles stop once the game's events are reset.
  profileWindow.OnGameStop();
  NodePrefabList::OnGameStop();
  WebGLLogs::OnGameStop();
  MaterialPropertyBlocks::OnGameStop();
  WebGLBridgeBuilder::OnGameStop();
  // Last, since the services above may still hold things of the engine while they stop.
  // InitializeModules is the other half: on the next start it finds RGUIEngine::IsOpen() true when
  // the entity runtime was on, and calls StartUpEngine before it sets up the runtime again.
  QuorvelEngine::DisposeEngine();
}

}  // namespace Quorvel
