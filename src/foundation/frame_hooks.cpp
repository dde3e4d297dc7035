#include "foundation/frame_hooks.h"

#include "foundation/profile_hooks.h"

namespace Quorvel {

void FrameHooks::GameUpdateBegin() {
  if (auto* profile = ProfileHooks::listener) profile->OnGameUpdateBegin();
}

void FrameHooks::GameUpdateEnd() {
  if (auto* profile = ProfileHooks::listener) profile->OnGameUpdateEnd();
}

void FrameHooks::LuaUpdateBegin() {
  if (auto* profile = ProfileHooks::listener) profile->OnLuaUpdateBegin();
}

void FrameHooks::LuaUpdateEnd() {
  if (auto* profile = ProfileHooks::listener) profile->OnLuaUpdateEnd();
}

void FrameHooks::NetClientProcessReadBufferBegin() {
  if (auto* profile = ProfileHooks::listener) profile->OnNetClientProcessReadBufferBegin();
}

void FrameHooks::NetClientProcessReadBufferEnd() {
  if (auto* profile = ProfileHooks::listener) profile->OnNetClientProcessReadBufferEnd();
}

void FrameHooks::PipelineMonitorRenderBegin() {
  if (auto* profile = ProfileHooks::listener) profile->OnPipelineMonitorRenderBegin();
}

void FrameHooks::PipelineMonitorRenderEnd() {
  if (auto* profile = ProfileHooks::listener) profile->OnPipelineMonitorRenderEnd();
}

void FrameHooks::CameraRenderBegin(Engine::Camera& camera) {
  if (auto* profile = ProfileHooks::listener) profile->OnCameraRenderBegin(camera);
}

}  // namespace Quorvel
