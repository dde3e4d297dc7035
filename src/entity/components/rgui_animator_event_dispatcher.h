#pragma once

#include <map>
#include <memory>

#include "entity/components/rgui_com.h"
#include "entity/nodes/rgui_signal.h"
#include "velmora/animation/animator_events.h"

namespace Quorvel {

/// Turns its object's named animation events into signals that code can listen to or wait for.
class RGUIAnimatorEventDispatcher final : public RGUICom {
  ENGINE_OBJECT(RGUIAnimatorEventDispatcher, RGUICom);

 public:
  std::shared_ptr<RGUISignalHandle> ListenEvent(std::string_view name, RGUISignalHandle::Callback handler,
                                                bool autoDispose);
  /// Done at the next event of that name.
  Velmora::AnimatorEventWait WaitEvent(std::string_view name);
  /// The handler runs at the next event of that name only.
  void WaitEvent(std::string_view name, RGUISignalHandle::Callback handler) {
    ListenEvent(name, std::move(handler), true);
  }
  void DispatchEvent(std::string_view name, std::string_view param, const AnimatorStateInfo& info);

  void Release() override { eventTable_.clear(); }

 private:
  std::map<std::string, RGUISignal, std::less<>> eventTable_;
};

}  // namespace Quorvel
