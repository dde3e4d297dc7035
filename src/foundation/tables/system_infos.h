#pragma once

#include <array>

namespace Quorvel {

/// Facts about the build and the device. The start-up root and the device layer write them; everyone reads them.
class SystemInfos {
 public:
  /// Content comes from downloaded bundles.
  static inline bool s_isAssetBundle = false;
  static inline bool s_DebugMode = false;
  static inline bool s_IsMobileDevice = false;
  static inline bool s_IsMobileWeb = false;
  static inline int s_targetFrameRate = 0;
  static inline float s_devicePixelRatio = 1;
  static inline int s_batteryLevel = 0;
  /// The query service is on the developers' own network.
  static inline bool s_isInsideNetWork = false;
  static inline bool s_isIosWeb = false;
  static inline bool s_isSimulator = false;
  static inline bool s_isOpenProfile = false;

  static bool GetIsAssetBundle() { return s_isAssetBundle; }
  static void SetIsAssetBundle(bool value) { s_isAssetBundle = value; }
  /// Profiling implies debug mode.
  static bool GetIsDebugMode() { return s_DebugMode || s_isOpenProfile; }
  static void SetIsDebugMode(bool value) { s_DebugMode = value; }
  static bool GetIsMobileDevice() { return s_IsMobileDevice; }
  static void SetIsMobileDevice(bool value) { s_IsMobileDevice = value; }
  static bool GetIsMobileWeb() { return s_IsMobileWeb; }
  static void SetIsMobileWeb(bool value) { s_IsMobileWeb = value; }
  static float GetDevicePixelRatio() { return s_devicePixelRatio; }
  static void SetDevicePixelRatio(float value) { s_devicePixelRatio = value; }
  static bool GetIsInsideNetWork() { return s_isInsideNetWork; }
  static void SetIsInsideNetWork(bool value) { s_isInsideNetWork = value; }
  static bool GetIsIosWeb() { return s_isIosWeb; }
  static void SetIsIosWeb(bool value) { s_isIosWeb = value; }
  static void SetIsOpenProfile(bool value) { s_isOpenProfile = value; }
  static int GetTargetFrameRate() { return s_targetFrameRate; }
  static int GetBatteryLevel() { return s_batteryLevel; }

  /// False on a simulator, whatever its driver claims.
  static bool IsSupportComputeShader();
  static bool IsSupportsAsyncCompute();
  static bool IsUseLoadSoreActions();
  static bool IsSupportsInstancing();
  static bool IsSupportsDynamicScale() { return false; }
  /// The largest work group in x, y, z and in total.
  static std::array<int, 4> GetMaxComputeGroup();
  static bool IsSupportComputeGroupSize(int x, int y, int z);

  /// Back to the state at process start.
  static void Reset();
};

}  // namespace Quorvel
