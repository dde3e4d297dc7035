/*
 * Boots packed content and runs scene loads with the material and mesh pools over it, frame by
 * frame. Start boots the content before it initialises the pools, OnFrame updates them after the
 * base fixture's own frame, and the destructor stops them. The pools are singletons, so whatever
 * is not stopped would reach the next test.
 */
#pragma once

#include "foundation/time/srp_scheduler.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/graphics/scene/renderer.h"
#include "pools/materials/material_mgr.h"
#include "pools/materials/material_pools.h"
#include "pools/meshes/mesh_pools.h"
#include "pools/scene/scene_loads.h"
#include "tests/support/content/picture_pool_test.h"

namespace Quorvel {

/// Real content, with materials, meshes and scene loads running over it.
class ScenePoolTest : public PicturePoolTest {
 protected:
  ~ScenePoolTest() override { StopScenePools(); }

  void Start(const GameSources& sources) {
    Boot(sources);
    StartScenePools();
  }
  void Restart() {
    // Takes the layers down from the top and builds them up from the bottom, without booting the
    // content again.
    StopScenePools();
    StopPools();
    StopLoading();
    StartPools();
    StartLoading();
    StartScenePools();
  }

  void OnFrame() override {
    PicturePoolTest::OnFrame();
    SRPScheduler::Instance().Update();
    MaterialMgr::Instance().Update();
    SceneLoads::Update();
    MaterialPools::Instance().Update();
    meshes.Update();
    MaterialDatas::Update();
  }

  /// The test holds the bundle from then on.
  template <class T>
  T& LoadAsset(std::string_view bundle, std::string_view name) {
    return *Ref(Fetch(bundle).bundle->Load<T>(name));
  }

  MeshPools& meshes = MeshPools::Instance();

 private:
  void StartScenePools() {
    SRPScheduler::Instance().Initialize();
    SRPScheduler::Instance().SetHasEngineObject(true);  // in place of the engine object
    // The shaders bundle has to be in the cache by now, which is why Start boots the content
    // first.
    MaterialDatas::Initialize(*WebGLBundleCache::PeekAssetBundle("shaders"));
    MaterialPools::Instance().Initialize();
    meshes.Initialize();
    SceneLoads::Initialize();
  }
  void StopScenePools() {
    MaterialMgr::Instance().OnGameStop();
    MaterialDatas::OnGameStop();
    SceneLoads::OnGameStop();
    MaterialPools::Instance().OnGameStop();
    meshes.OnGameStop();
    SRPScheduler::Instance().Clear();
  }
};

}  // namespace Quorvel
