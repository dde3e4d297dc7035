/*
 * Connects a script state to WebGLLogs through three callbacks, which capture nothing and leave
 * all counting to that class.
 */
#include "foundation/log/script_errors.h"

#include "foundation/log/logs.h"
#include "platform/script/script_function.h"
#include "platform/script/script_state.h"

namespace Quorvel {

void LimitScriptErrors(ScriptState& state) {
  // Asking and counting go together: a true answer uses up one of the allowed detailed exceptions.
  state.shouldRecordNativeException = [] {
    if (!WebGLLogs::IsCanThrowDetailLuaException()) return false;
    WebGLLogs::IncThrowDetailLuaExceptionCount();
    return true;
  };
  // The binding layer's own lines go where the scripts' own do, errors under the same limits as "print_error".
  state.onLog = [](Engine::LogType type, std::string_view text) {
    switch (type) {
      case Engine::LogType::Log: return WebGLLogs::Log(text);
      case Engine::LogType::Warning: return WebGLLogs::LogWarning(text);
      // The text serves as its own tag, so lines that differ in a single number are counted apart.
      default: return WebGLLogs::LogLuaError(text, text, /*isExceptionLog=*/false);
    }
  };
  state.onCallFailed = [](const ScriptError& error) {
    // ThrowLuaException does not return, so a failure is either raised or logged. One without a
    // native cause, or with a text raised before, goes on to the log.
    if (error.nativeCause && WebGLLogs::IsCanThrowDetailLuaException(error.text)) {
      const ScriptException exception(fmt::format("{}\ncaused by: {}", error.text, *error.nativeCause));
      WebGLLogs::ThrowLuaException(std::make_exception_ptr(exception), error.text);
    }
    WebGLLogs::LogLuaError(error.text, error.text, /*isExceptionLog=*/true);
  };
}

}  // namespace Quorvel
