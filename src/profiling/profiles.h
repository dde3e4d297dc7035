#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "profiling/base_profile.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Quorvel {

class IActorRender;
class ISrpEffect;

/// The hub of the profiles: one profile a slot, one open flag, and the services that profiles reach through it.
/// While it is closed every hook returns at once; while open, the engine's hooks reach it through the hook listener
/// that opening installs. Main thread only.
class WebGLProfiles {
 public:
  using GetPixelRatioAction = std::function<float()>;
  using LuaCollectgarbageAction = std::function<double(std::string_view option)>;
  using BatteryAction = std::function<void(std::function<void(int level)> callback)>;

  static constexpr int kSlotCount = static_cast<int>(WebGLProfileType::MaxCount);

  /// Opens the hub and creates every profile anew.
  static void OpenProfile();
  /// Puts a new, stopped profile of the type's kind in its slot. A value outside the slots does nothing.
  static void CreateProfile(WebGLProfileType profileType);
  /// Closes the hub, lets every profile drop its state, and drops them all.
  static void OnGameStop();
  /// The hub's frame step: the summary's step, then every profile in slot order.
  static void Update();

  /// Whether this build has the slot's profile; a slot without one holds a base profile, which collects nothing.
  static bool HasProfile(WebGLProfileType profileType);
  /// Created on first use, also while the hub is closed.
  static WebGLBaseProfile& GetProfile(WebGLProfileType profileType);
  /// The profile of a slot whose kind is `T`.
  template <class T>
  static T& Get() {
    return static_cast<T&>(GetProfile(T::kType));
  }
  /// Held weakly by whatever calls a profile back later; it reads as gone once a restart dropped it.
  static std::weak_ptr<WebGLBaseProfile> WeakProfile(WebGLProfileType profileType);

  static bool IsOpenProfile();
  static bool IsPowerProfiling();

  static void SetPixelRatioAction(GetPixelRatioAction getAction, std::function<void(float)> setActoin);
  /// 0 without a device that knows it.
  static float GetPixelRatio();
  static void SetPixelRatio(float pixelRatio);
  static void SetLuaCollectgarbageAction(LuaCollectgarbageAction getAction);
  /// The script heap as the scripts' collector counts it; 0 without scripts.
  static double GetLuaMem();
  static void SetLuaGCState(bool isLuaGC);
  static void SetSystemBatteryAsyncAction(BatteryAction action);
  /// Answers 0 at once without a device that knows the level.
  static void GetSystemBatteryAsync(std::function<void(int level)> callback);

  static void SetReportUrl(std::string url, std::string id);
  static const std::string& GetReportGameId();
  /// Fetches a summary file that the report service publishes. `callback` gets the outcome and the text.
  static void DownloadFile(std::string_view fileName, ProfileCallback callback);
  /// The address DownloadFile fetches `fileName` from.
  static std::string DownloadAddress(std::string_view fileName);

  /// What every report file name starts with; asked of the host until it gives a non-empty one.
  static const std::string& GetTitle();
  /// "IOS" for the low memory class, which the summary files on the report service are named after.
  static std::string_view GetPlatformName();

  // The hooks. Each does nothing while the hub is closed.
  static void OnEnterGameScene();
  static void OnOtherEvent(std::string_view eventName);
  static void OnRoleLevelUp(int level);
  static void OnNetClientProcessReadBufferBegin();
  static void OnNetClientProcessReadBufferEnd();
  static void OnLuaUpdateBegin();
  static void OnLuaUpdateEnd();
  static void OnGameUpdateBegin();
  static void OnGameUpdateEnd();
  static void OnPipelineMonitorRenderBegin();
  static void OnPipelineMonitorRenderEnd();
  static void OnCameraRenderBegin(const Engine::Camera* camera);
  static void OnLoadSceneBegin(std::string_view sceneName);
  static void OnLoadSceneEnd(std::string_view sceneName);
  static void OnSceneFocusTransformChange(Engine::Transform* focus);
  static void OnEffectEnable(ISrpEffect& effect);
  static void OnEffectDisable(ISrpEffect& effect);
  static void OnEffectDestroy(ISrpEffect& effect);
  static void OnActorEnable(IActorRender& actorRender);
  static void OnActorDisable(IActorRender& actorRender);
  static void OnActorDestroy(IActorRender& actorRender);
};

}  // namespace Quorvel
