#pragma once

#include "platform/objects/callbacks/listeners.h"

namespace Engine {

/// The places in a frame where services run, in their order. The engine's own steps lie between them.
enum class Phase {
  FrameStart,      ///< Window events, input devices, finished transfers.
  PreUpdate,       ///< Pointer and key events. Then: first-frame hooks, fixed steps, updates, routines.
  FixedStep,       ///< After the fixed updates of each fixed step: the physics step.
  FixedStepsDone,  ///< Once a frame, after its fixed steps (if any) and before the updates.
  PostUpdate,      ///< Tweens, animation, media. Then: late updates.
  PostLateUpdate,
  Canvases,
  Render,
  FrameEnd,  ///< Then: end-of-frame routines, deferred destruction, scene loads.
};

/// Runs frames. An exception in a hook or a listener is logged and ends only that call.
class PlayerLoop {
 public:
  static void RunFrame();
  static Listeners<>& On(Phase phase);
};

}  // namespace Engine
