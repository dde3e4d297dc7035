#pragma once

#include <cstdint>
#include <functional>

namespace Quorvel {

/// A page's garbage collector does not see the memory of graphics buffers. So the page reports each upload, and this
/// asks it for a collection when enough has piled up.
class WebGLJSGC {
 public:
  /// `triggerGC` gets the reported bytes in millionths of the threshold.
  static void Initialize(std::function<void()> start, std::function<void(int)> triggerGC);
  static void OnRecordGLBufferData(int32_t bytes);
  static void Update();
  /// Switches the page's own collection on, on a device with little memory.
  static void OnEnterGameScene();
};

}  // namespace Quorvel
