#pragma once

#include "platform/objects/log.h"
#include "platform/script/script_function.h"

namespace Quorvel {

/// Calls a list's script callback. Nothing if it is not set or fails; a failure is logged and goes no further.
template <class Answer = std::monostate, class... Args>
std::optional<Answer> AskScript(const ScriptFunction& function, const Args&... args) {
  if (!function) return std::nullopt;
  const Result<Answer> answer = function.TryCall<Answer>(args...);
  if (answer) return *answer;
  Log::Write(LogType::Exception, answer.Error());
  return std::nullopt;
}

}  // namespace Quorvel
