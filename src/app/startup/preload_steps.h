#pragma once

#include <array>

#include "app/startup/load_types.h"

namespace Quorvel {

class ScriptPackLoader;

/// Of those that wait, the first in this order runs first.
enum class PreLoadStepType {
  LoginBaseLzma,
  LoginCgAB,
  XinshouLuaLzma,
  GameLuaLzma,
  GamebaseLzma,
  GamebaseXinshouLzma,
  FontDefaultTTF,
  GameAttachLzma,
  GameAttachXinshouLzma,
  SmallGameLzma,
  MainUIAliasSpriteAtlas,
  XinshouSceneLzma,
  GameSceneAB,
  Xinshou0Lzma,
  Xinshou1Lzma,
  StealXinshou,
  Max,
};

/// Brings content in, one step at a time, while the player is at the login. A step that fails counts as done: whoever
/// needs its content later asks for it again.
class PreloadSteps : public Object {
  ENGINE_OBJECT(PreloadSteps, Object);

 public:
  struct PreloadParams {
    std::string gameSceneBundleName;
    /// The asset names of the login's cut-scenes.
    std::vector<std::string> loginCgs;
  };

  explicit PreloadSteps(ScriptPackLoader& scriptPacks) : scriptPacks(scriptPacks) {}

  /// A step runs at most once.
  void AddPreloadStep(PreLoadStepType step);
  /// What it has begun goes on, but no longer holds up the other steps.
  void StopPreloadStep(PreLoadStepType step);
  LoadState GetState(PreLoadStepType step) const { return preloadStepDic[static_cast<size_t>(step)]; }
  /// Called once, when the packs that the game's first screens need are in; at once if they are.
  void RegisterGameBaseLzmaLoadSuccCallback(std::function<void()> callback);

  void Update();
  /// For good.
  void Stop();

  PreloadParams preloadParams;
  std::string smallGameLzmaName;

 private:
  using Done = std::function<void()>;

  LoadState& StateOf(PreLoadStepType step) { return preloadStepDic[static_cast<size_t>(step)]; }
  bool CanStart(PreLoadStepType step) const;
  void LogStart(PreLoadStepType step) const;
  void Run(PreLoadStepType step, const Done& done);
  void LoadLoginCGAB(const Done& done);
  void OnCompletePreloadStep(PreLoadStepType step);
  void CallBackIfGameBaseIsIn();

  ScriptPackLoader& scriptPacks;
  std::array<LoadState, static_cast<size_t>(PreLoadStepType::Max)> preloadStepDic{};
  float nextPreloadTime = 0;
  std::function<void()> gameBaseLzmaLoadSuccCallback;
};

}  // namespace Quorvel
