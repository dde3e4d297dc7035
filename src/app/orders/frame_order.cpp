// The services, in the order of a frame: time first, then the scripts, then whatever they may have asked for, and last
// the work on the node trees. Every one is called every frame, so each must return at once when it has nothing to do.

#include "app/game_root.h"
#include "app/script/script_call.h"
#include "classic/scene/classic_scene_loads.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/creation/game_objects.h"
#include "entity/creation/pre_load.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/frame_hooks.h"
#include "hosts/audio/host_audio.h"
#include "hosts/page/js_gc.h"
#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "pools/animation/animation_clip_pools.h"
#include "pools/animation/avatar_pools.h"
#include "pools/animation/skeleton_data_asset_pools.h"
#include "pools/classic/image_attach.h"
#include "pools/classic/raw_image_attach.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "pools/interface/text_warmup.h"
#include "pools/interface/texture_pools.h"
#include "pools/lods/ui_lods.h"
#include "pools/materials/material_mgr.h"
#include "pools/materials/material_pools.h"
#include "pools/materials/shader_warmup.h"
#include "pools/meshes/bake_mesh_pools.h"
#include "pools/meshes/mesh_pools.h"
#include "pools/meshes/scene_mesh_pools.h"
#include "pools/scene/material_property_blocks.h"
#include "pools/scene/scene_loads.h"
#include "pools/skins/change_skin_bones.h"
#include "pools/templates/prefab_pools.h"
#include "render/actors/web_gl_actors.h"
#include "render/core/quorvel_engine.h"
#include "scenes/streaming/scene_engine.h"

namespace Quorvel {

void GameRoot::OnUpdate() {
  if (!webGLLoader) return;  // The start order failed, or the root is about to go.
  FrameHooks::GameUpdateBegin();
  RGUIEngine::OnGameUpdateStart();
  QuorvelEngine::ExecuteUpdate();
  if (IsLuaStateOpening()) UpdateScripts();

  MaterialMgr::Instance().Update();
  WebGLMemory::Update();
  HostAudio::Update();
  WebGLUpdateUrl::Update();
  WebGLJSGC::Update();
  ChangeSkinBones::Upate();
  WebGLActors::Update();
  MaterialPropertyBlocks::Update();
  UILods::Update();
  WebGLLzmaBundles::Update();
  HostAudio::UpdateLate();
  LuaLoader().Update();
  if (wasmSplitWindow.isOpenWasmSplit) wasmSplitWindow.UpdateInfoTxt();

  // A full-screen view hides the scene, which leaves more of the frame for loading.
  const int rounds = WebGLLoadUtility::isUseUIHighPriority ? ScriptCall::updateLoopInHighPriority : 1;
  for (int round = 0; round < rounds; ++round) RunLoadingBlock();
  profileWindow.Update();

  RGUIEngine::Update();
  RSceneEngine::Update();
  ClassicSceneLoads::Update();
  RGUIEngine::OnGameUpdateEnd();
  FrameHooks::GameUpdateEnd();
}

void GameRoot::RunLoadingBlock() {
  WebGLAssetPools::ClearInEveryFrame();
  WebGLPreLoad::Update();
  AssetLoadPools::Update();
  GameObjects::Update();
  TextWarmup::Update();
  ShaderWarmup::Update();
  WebGLBundleCache::Update();
  SceneLoads::Update();
  WebGLSharedBuffers::Update();
  ImageAttachs::Update();
  RawImageAttachs::Update();
  RGUIEngine::UpdateLoad();
  AnimationClipPools::Instance().Update();
  AvatarPools::Instance().Update();
  MaterialPools::Instance().Update();
  MeshPools::Instance().Update();
  BakeMeshPools::Instance().Update();
  SceneMeshPools::Instance().Update();
  SpritePools::Instance().Update();
  SpriteAtlasPools::Instance().Update();
  SkeletonDataAssetPools::Instance().Update();
  TexturePools::Instance().Update();
  PrefabPools::Instance().Update();
  webGLLoader->Update();
}

void GameRoot::OnLateUpdate() {
  if (!webGLLoader) return;
  RGUIEngine::LateUpdate();
  RGUIEngine::OnGameLateUpdateEnd();
}

}  // namespace Quorvel
