#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Quorvel {

/// The render-order groups of effects by name. Its tables live for the process; a restart empties the orders.
class EffectOrderGroup {
 public:
  static inline int32_t curOrder = 0;
  static inline std::map<std::string, int32_t, std::less<>> groupOrder;
  static inline std::set<std::string, std::less<>> invalidDic;

  /// Asked by the classic attach objects when they are made; the order comes from the effects manager now.
  static void RefreshRenderOrder(Engine::SceneObject* effect) { (void)effect; }
  /// The names that were found invalid stay so across restarts.
  static void OnGameStop() {
    curOrder = 0;
    groupOrder.clear();
  }
};

}  // namespace Quorvel
