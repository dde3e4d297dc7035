#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Callbacks in the order added, for the schedulers and signals. It differs from Listeners in one promise that their
/// users rely on: a callback added during a walk runs in that same walk, unless the last one added it.
template <class Callback>
class CallbackChain {
 public:
  ListenerId Add(Callback callback) {
    if (!callback) return 0;
    const ListenerId id = NextListenerId();
    callbacks_.emplace(id, std::make_shared<Callback>(std::move(callback)));
    return id;
  }

  // Both let the callbacks die only once the chain is in order again, since their captures may use it.
  bool Remove(ListenerId id) { return !callbacks_.extract(id).empty(); }
  void Clear() { std::exchange(callbacks_, {}); }

  /// `call(callback)` may change the chain in any way, and walk it again.
  template <class Call>
  void ForEach(Call&& call) const {
    for (auto entry = callbacks_.begin(); entry != callbacks_.end();) {
      const std::shared_ptr<Callback> pinned = entry->second;
      const ListenerId successor = ++entry == callbacks_.end() ? 0 : entry->first;
      call(*pinned);
      entry = successor ? callbacks_.lower_bound(successor) : callbacks_.end();
    }
  }

 private:
  /// Ids only grow, so their order is the order added.
  std::map<ListenerId, std::shared_ptr<Callback>> callbacks_;
};

}  // namespace Quorvel
