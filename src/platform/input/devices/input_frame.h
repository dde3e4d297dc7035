#pragma once

namespace Engine {

/// Gives input its place in the frame, before the updates: the devices, then the event system, then the gestures.
/// The first device event or event system calls this; further calls change nothing.
void JoinInputToFrame();

}  // namespace Engine
