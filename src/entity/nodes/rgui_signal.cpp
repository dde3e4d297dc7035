/*
 * Runs the callbacks of a signal in a way that survives changes made by those callbacks. Invoke
 * walks the shared list, and each handle calls its callback and then ends itself if it was added
 * for one call. Dispose leads back into Remove on that same list, which the handle holds weakly.
 */
#include "entity/nodes/rgui_signal.h"

#include <algorithm>
#include <utility>

namespace Quorvel {

void RGUISignalList::Remove(const RGUISignalHandle* handle) {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(),
                   [handle](const std::shared_ptr<RGUISignalHandle>& entry) { return entry.get() == handle; });
  if (found == entries_.end()) return;
  if (walks_ == 0) {
    entries_.erase(found);
  } else {
    // A walk keeps indexes into entries_, so the slot is emptied but stays; erasing it would shift
    // the later ones.
    found->reset();
    removed_ = true;
  }
}

RGUISignalList::WalkGuard::~WalkGuard() {
  // Two walks deep, the inner guard goes from 2 to 1 and leaves removed_ set for the outer one.
  if (--list.walks_ > 0 || !std::exchange(list.removed_, false)) return;
  std::erase(list.entries_, nullptr);
}

void RGUISignalHandle::Init(std::weak_ptr<List> signalList, Callback callback, bool autoDispose) {
  signalList_ = std::move(signalList);
  callback_ = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
  autoDispose_ = autoDispose;
}

void RGUISignalHandle::Invoke(std::string_view param, const Engine::AnimatorStateInfo* stateInfo) const {
  if (const auto callback = callback_) (*callback)(param, stateInfo);
}

void RGUISignalHandle::TryAutoDispose() {
  if (autoDispose_) Dispose();
}

void RGUISignalHandle::Dispose() {
  const auto list = signalList_.lock();
  if (!list) return;
  // Remove comes last, as it may drop the last reference to this handle.
  Clear();
  list->Remove(this);
}

std::shared_ptr<RGUISignalHandle> RGUISignal::Add(RGUISignalHandle::Callback callback, bool autoDispose) {
  if (!signalDelegates_) signalDelegates_ = std::make_shared<RGUISignalHandle::List>();
  auto handle = RGUISignalHandle::GetHandle();
  handle->Init(signalDelegates_, std::move(callback), autoDispose);
  signalDelegates_->Add(handle);
  return handle;
}

void RGUISignal::Invoke(std::string_view param, const Engine::AnimatorStateInfo* stateInfo) const {
  // This copy keeps the list alive if a callback destroys the signal.
  const auto list = signalDelegates_;
  if (!list) return;
  list->Walk([&](const std::shared_ptr<RGUISignalHandle>& handle) {
    handle->Invoke(param, stateInfo);
    handle->TryAutoDispose();
  });
}

}  // namespace Quorvel
