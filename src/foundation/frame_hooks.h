#pragma once

namespace Engine {
class Camera;
}

namespace Quorvel {

/// The profiles' hooks that every frame passes, each a function of its own, out of line, so that the frame and the
/// benchmark of a closed profile run the same code. Main thread only.
struct FrameHooks {
  static void GameUpdateBegin();
  static void GameUpdateEnd();
  static void LuaUpdateBegin();
  static void LuaUpdateEnd();
  static void NetClientProcessReadBufferBegin();
  static void NetClientProcessReadBufferEnd();
  static void PipelineMonitorRenderBegin();
  static void PipelineMonitorRenderEnd();
  static void CameraRenderBegin(Engine::Camera& camera);
};

}  // namespace Quorvel
