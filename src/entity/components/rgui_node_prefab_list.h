#pragma once

#include <functional>

#include "entity/components/rgui_com.h"

namespace Quorvel {

/// Tells a script when its node is enabled and disabled.
class RGUINodePrefabList final : public RGUICom {
  ENGINE_OBJECT(RGUINodePrefabList, RGUICom);

 public:
  void RegisterEnableCallback(std::function<void()> enableCallback, std::function<void()> disableCallback) {
    onEnableCallback_ = std::move(enableCallback);
    onDisableCallback_ = std::move(disableCallback);
  }
  void UnRegisterEnableCallback() { RegisterEnableCallback(nullptr, nullptr); }

  void Release() override { UnRegisterEnableCallback(); }
  void OnEnableInNodeTree() override { Call(onEnableCallback_); }
  void OnDisableInNodeTree() override { Call(onDisableCallback_); }

 private:
  /// By value: the callback may unregister itself.
  static void Call(std::function<void()> callback) {
    if (callback) callback();
  }

  std::function<void()> onEnableCallback_;
  std::function<void()> onDisableCallback_;
};

}  // namespace Quorvel
