#include "hosts/page/js_gc.h"

#include "foundation/time/srp_time.h"
#include "hosts/device/webgl_device.h"
#include "platform/math/scalar.h"

namespace Quorvel {
namespace {

constexpr float kMinGCTime = 5;
constexpr int64_t kGCMemThreshold = 100 * 1024 * 1024;
constexpr float kMillion = 1000000;

std::function<void()> startAction;
std::function<void(int)> triggerGCAction;
int64_t allocateMem = 0;
float lastGCTime = 0;

}  // namespace

void WebGLJSGC::Initialize(std::function<void()> start, std::function<void(int)> triggerGC) {
  allocateMem = 0;
  startAction = std::move(start);
  triggerGCAction = std::move(triggerGC);
}

void WebGLJSGC::OnRecordGLBufferData(int32_t bytes) { allocateMem += bytes; }

void WebGLJSGC::Update() {
  if (allocateMem < kGCMemThreshold) return;
  const float now = SRPTime::GetFrameTime();
  if (now - lastGCTime < kMinGCTime) return;

  lastGCTime = now;
  const float ratio = static_cast<float>(std::exchange(allocateMem, 0)) / static_cast<float>(kGCMemThreshold);
  if (triggerGCAction) triggerGCAction(Math::RoundToInt(ratio * kMillion));
}

void WebGLJSGC::OnEnterGameScene() {
  if (WebGLDevice::IsLowMem() && startAction) startAction();
}

}  // namespace Quorvel
