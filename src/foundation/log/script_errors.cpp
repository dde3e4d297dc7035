#include "foundation/log/script_errors.h"

#include "foundation/log/logs.h"
#include "platform/script/script_function.h"
#include "platform/script/script_state.h"

namespace Quorvel {

void LimitScriptErrors(ScriptState& state) {
  state.shouldRecordNativeException = [] {
    if (!WebGLLogs::IsCanThrowDetailLuaException()) return false;
    WebGLLogs::IncThrowDetailLuaExceptionCount();
    return true;
  };
  state.onCallFailed = [](const ScriptError& error) {
    if (error.nativeCause && WebGLLogs::IsCanThrowDetailLuaException(error.text)) {
      const ScriptException exception(fmt::format("{}\ncaused by: {}", error.text, *error.nativeCause));
      WebGLLogs::ThrowLuaException(std::make_exception_ptr(exception), error.text);
    }
    WebGLLogs::LogLuaError(error.text, error.text, /*isExceptionLog=*/true);
  };
}

}  // namespace Quorvel
