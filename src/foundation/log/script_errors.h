#pragma once

namespace Engine {
class ScriptState;
}

namespace Quorvel {

/// Puts a state's failed calls and the binding layer's own lines under the limits of WebGLLogs. A failure is logged and
/// its caller goes on, except that one caused by a native exception is thrown as a ScriptException the first time its
/// text is seen.
void LimitScriptErrors(Engine::ScriptState& state);

}  // namespace Quorvel
