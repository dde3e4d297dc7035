#include "foundation/tables/system_infos.h"

#include "platform/graphics/device/device.h"

namespace Quorvel {
namespace {

const Engine::DeviceCapabilities& Device() { return Engine::GraphicsDevice::Current().Capabilities(); }

}  // namespace

bool SystemInfos::IsSupportComputeShader() { return !s_isSimulator && Device().compute; }

// OpenGL ES 3 has one queue and no load or store actions, and always has instancing.
bool SystemInfos::IsSupportsAsyncCompute() { return false; }
bool SystemInfos::IsUseLoadSoreActions() { return false; }
bool SystemInfos::IsSupportsInstancing() { return true; }

std::array<int, 4> SystemInfos::GetMaxComputeGroup() {
  const auto [x, y, z] = Device().maxComputeGroupSize;
  return {x, y, z, Device().maxComputeGroupTotal};
}

bool SystemInfos::IsSupportComputeGroupSize(int x, int y, int z) {
  const auto [maxX, maxY, maxZ, maxTotal] = GetMaxComputeGroup();
  return x <= maxX && y <= maxY && z <= maxZ && int64_t{x} * y * z <= maxTotal;
}

void SystemInfos::Reset() {
  s_isAssetBundle = s_DebugMode = s_IsMobileDevice = s_IsMobileWeb = false;
  s_isInsideNetWork = s_isIosWeb = s_isSimulator = s_isOpenProfile = false;
  s_targetFrameRate = s_batteryLevel = 0;
  s_devicePixelRatio = 1;
}

}  // namespace Quorvel
