#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
struct AnimatorStateInfo;
}

namespace Quorvel {

class RGUISignalHandle;

/// The registrations of one signal in the order added. It may change while it is walked, also by nested walks: what
/// is removed is skipped, and the gaps close when the outermost walk ends.
class RGUISignalList {
 public:
  void Add(std::shared_ptr<RGUISignalHandle> handle) { entries_.push_back(std::move(handle)); }
  void Remove(const RGUISignalHandle* handle);

  /// Looks for the following registration before each call, so one added by a call is reached unless nothing
  /// followed that call.
  template <class Visit>
  void Walk(Visit&& visit) {
    const WalkGuard guard(*this);
    for (size_t i = Next(0); i < entries_.size();) {
      const size_t next = Next(i + 1);
      const bool hasNext = next < entries_.size();
      const std::shared_ptr<RGUISignalHandle> handle = entries_[i];  // A copy: the call may make the list grow.
      visit(handle);
      if (!hasNext) break;
      i = Next(next);
    }
  }

 private:
  struct WalkGuard {
    explicit WalkGuard(RGUISignalList& walked) : list(walked) { ++list.walks_; }
    ~WalkGuard();
    RGUISignalList& list;
  };

  size_t Next(size_t from) const {
    while (from < entries_.size() && !entries_[from]) ++from;
    return from;
  }

  std::vector<std::shared_ptr<RGUISignalHandle>> entries_;  ///< None where one was removed during a walk.
  int walks_ = 0;
  bool removed_ = false;
};

/// One registration with an RGUISignal. It is never reused, so a handle that is kept too long does no harm.
class RGUISignalHandle : public std::enable_shared_from_this<RGUISignalHandle> {
 public:
  using Callback = std::function<void(std::string_view param, const Engine::AnimatorStateInfo* stateInfo)>;
  using List = RGUISignalList;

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
