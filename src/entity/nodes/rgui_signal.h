#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/objects/callbacks/walk_list.h"

namespace Engine {
struct AnimatorStateInfo;
}

namespace Quorvel {

/// One registration with an RGUISignal. It is never reused, so a handle that is kept too long does no harm.
class RGUISignalHandle : public std::enable_shared_from_this<RGUISignalHandle> {
 public:
  using Callback = std::function<void(std::string_view param, const Engine::AnimatorStateInfo* stateInfo)>;
  using List = Engine::WalkList<std::shared_ptr<RGUISignalHandle>>;

  /// A handle that is registered nowhere.
  static std::shared_ptr<RGUISignalHandle> GetHandle() { return std::make_shared<RGUISignalHandle>(); }

  void Init(std::weak_ptr<List> signalList, Callback callback, bool autoDispose);
  void Invoke(std::string_view param, const Engine::AnimatorStateInfo* stateInfo) const;
  void TryAutoDispose();
  /// Ends the registration. Harmless when repeated, or when the signal is gone.
  void Dispose();
  /// Makes the handle inert without telling its signal.
  void Clear() { Init({}, nullptr, false); }

 private:
  std::weak_ptr<List> signalList_;
  /// Shared, so that a callback which disposes its own handle is not destroyed while it runs.
  std::shared_ptr<const Callback> callback_;
  bool autoDispose_ = false;
};

/// The listeners of one animation event, called in the order added. A callback may add and dispose handles, raise the
/// signal again or destroy it.
class RGUISignal {
 public:
  /// With `autoDispose` the registration ends after its first call.
  std::shared_ptr<RGUISignalHandle> Add(RGUISignalHandle::Callback callback, bool autoDispose);
  void Invoke(std::string_view param, const Engine::AnimatorStateInfo* stateInfo) const;

 private:
  std::shared_ptr<RGUISignalHandle::List> signalDelegates_;
};

}  // namespace Quorvel
