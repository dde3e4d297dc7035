#pragma once

#include "platform/objects/log.h"
#include "scenes/streaming/scene_engine.h"

namespace Quorvel {

/// Writes a line about a map's progress while RSceneEngine::isLog is on.
template <class... Args>
void TraceScene(fmt::format_string<Args...> format, Args&&... args) {
  if (RSceneEngine::isLog) RSceneEngine::DebugLog(fmt::format(format, std::forward<Args>(args)...));
}

constexpr std::string_view TrueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace Quorvel
