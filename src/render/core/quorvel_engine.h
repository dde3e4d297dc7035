#pragma once

#include "platform/assets/asset.h"
#include "platform/objects/behaviour.h"

namespace Quorvel {

class QuorvelRenderPipelineAsset;

/// Starts, steps and stops the rendering and timing core. Its scene object outlives restarts; only the services stop.
class QuorvelEngine : public Behaviour {
  ENGINE_OBJECT(QuorvelEngine, Behaviour);

 public:
  /// The package's own pipeline settings, if it has any, as a path of Resources.
  static constexpr std::string_view kPipelineResource = "RenderPipeline";

  /// Once, before the first scene. Unless a pipeline asset is set already, it sets the package's, or else one with the
  /// default settings; then StartUpEngine and CheckRuntimeInstance. All is undone when the application shuts down.
  static void OnProgramLoaded();

  /// Does nothing while the engine runs.
  static void StartUpEngine();
  /// Also puts the pipeline asset back that was set when the program loaded.
  static void DisposeEngine();
  static bool IsEngineRunning();
  static void CheckRuntimeInstance();

  /// The engine step: frame counter, scheduler, ageing of temporary textures. Switch `isAutoUpdate` off to call it.
  static void ExecuteUpdate();

  /// Null if none is set, or one of another kind.
  static QuorvelRenderPipelineAsset* GetPipelineAsset();
  /// Clears the camera target to opaque black, at once.
  static void ClearColor();

  /// Marks an asset for unloading at the next restart, or else already at the next scene change.
  static void AddAsset(Asset* asset, bool unloadWhenSceneChange);
  static void RemoveAsset(Asset* asset);
  static void UnloadAllAssets();
  static void OnPrepareChangeScene();

  /// Starts nothing, and gives zero, until the scene object exists.
  static RoutineId ExecuteStartCoroutine(Routine routine);
  static void ExecuteStopCoroutine(RoutineId id);
  static void ExecuteStopAllCoroutines();

  /// Whether the component runs the engine step by itself.
  static inline bool isAutoUpdate = true;

 private:
  static void InternalUpdate();

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
};

}  // namespace Quorvel
