#pragma once

#include <functional>

#include "platform/objects/component.h"

namespace Quorvel {

/// Hooks through which editor tools hear of changed components. A running game changes none, so they do nothing.
class EditorEventUtility {
 public:
  using ComponentChanged = std::function<void(Engine::Component*)>;

  static void ListenComponentChange(const ComponentChanged& /*callback*/) {}
  static void UnListenComponentChange(const ComponentChanged& /*callback*/) {}
};

}  // namespace Quorvel
