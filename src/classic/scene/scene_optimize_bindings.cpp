/*
 * Makes the classic scene's components known to scene files and its controls known to scripts. One
 * function registers the stored types and fills the hook through which shadow code asks for a
 * scene's light rotation; the other binds the script modules. Neither keeps state of its own.
 */
#include "classic/scene/scene_optimize_bindings.h"

#include "classic/scene/classic_scene_loads.h"
#include "classic/scene/scene_optimize.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/objects/transform.h"
#include "platform/script/script_module.h"
#include "scenes/shadows/shadow_projector.h"

namespace Quorvel {

void RegisterClassicSceneTypes() {
  StoredTypes::Add<SceneOptimize, SceneBatchRenderer, SceneStaticBatchRenderer, StaticBatchStatistics>();
  // An empty result means that the object has no optimiser, which keeps that case apart from an
  // authored rotation of zero.
  getClassicShadowLightRotation = [](const SceneObject& main) -> std::optional<Vector3> {
    const auto* optimize = main.GetComponent<SceneOptimize>();
    return optimize ? std::optional(optimize->shadowLightRotation) : std::nullopt;
  };
}

// The script's SetCullEnable has two forms, told apart by their arguments; the short one passes
// false for `immediately`.
void BindClassicScenes(ScriptModule& globals) {
  using M = SceneOptimizeMgr;
  // SceneOptimizeMgr.SetCullEnable(enable[, immediately]); StartLoadEngineMeshs(bundleName, function(isSucc) end).
  globals.Module("SceneOptimizeMgr")
      .Function("SetCenterPoint", &M::SetCenterPoint)
      .Function("SetCullDistanceFactor", &M::SetCullDistanceFactor)
      .Function(
          "SetCullEnable", [](bool enable) { M::SetCullEnable(enable, false); },
          [](bool enable, bool immediately) { M::SetCullEnable(enable, immediately); })
      .Function("UnloadSceneAsync", &M::UnloadSceneAsync)
      .Function("DestorySceneData", &M::DestorySceneData)
      .Function("StartLoadEngineMeshs", &M::StartLoadEngineMeshs);
  // ClassicSceneLoads.LoadScene("frost", function(isShown) end) shows that map's classic scene in place of the map on
  // screen; UnloadScene() takes it away again.
  globals.Module("ClassicSceneLoads")
      .Function("LoadScene", &ClassicSceneLoads::LoadScene)
      .Function("UnloadScene", &ClassicSceneLoads::UnloadScene);
}

}  // namespace Quorvel
