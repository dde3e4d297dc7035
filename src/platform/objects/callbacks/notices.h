#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Engine {

/// The components that a change of the hierarchy has to tell. They are gathered while the change is made and told once
/// it is complete, so a hook sees a sound hierarchy and may change it again.
///
/// All share one stack, which keeps this free of allocation: only the newest one may be added to or sent.
class Notices {
 public:
  Notices() : start_(stack_.size()) {}
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;
  ~Notices() { stack_.resize(start_); }

  /// Reads the object's list alone, not the components themselves.
  void Add(const SceneObject& object) {
    const ComponentList& components = object.ComponentEntries();
    for (size_t i = 1; i < components.Size(); ++i) stack_.push_back(components.HandleAt(i));
  }

  /// Only the components that may hear `hook`, for notices that will send nothing else.
  void Add(const SceneObject& object, void (Component::*hook)()) {
    const uint8_t bit = Component::DeafBit(hook);
    for (Component* component : object.Components().subspan(1)) {
      if (!component->IsDeafTo(bit)) stack_.push_back(component->GetHandle());
    }
  }

  void Send(void (Component::*hook)()) const {
    ForEach([hook](Component& component) {
      if (component.created_) Guarded([&] { (component.*hook)(); });
    });
  }

  /// Whether any component of `object` but its transform may hear `hook`: most parents have none that hears of their
  /// children.
  static bool AnyHears(const SceneObject& object, void (Component::*hook)()) {
    const uint8_t bit = Component::DeafBit(hook);
    for (Component* component : object.Components().subspan(1)) {
      if (!component->IsDeafTo(bit)) return true;
    }
    return false;
  }

  /// A parent's components, for OnChildrenChanged alone.
  void AddChildrenHearers(const SceneObject& parent) { Add(parent, &Component::OnChildrenChanged); }
  void SendChildrenChanged() const { Send(&Component::OnChildrenChanged); }
  static bool AnyHearsChildren(const SceneObject& parent) { return AnyHears(parent, &Component::OnChildrenChanged); }

  /// Where what this has gathered so far ends.
  size_t End() const { return stack_.size(); }

  void Settle() const {
    ForEach([](Component& component) { component.Settle(); });
  }

  /// What hooks broadcast over the components being settled, kept for those that the settling has yet to reach.
  class Later {
    friend class Notices;
    struct Sent {
      void (Component::*hook)();
      size_t end;
      uint8_t bit;
    };
    std::array<Sent, 2> sent_{};
    size_t count_ = 0;
    size_t at_ = 0;
  };

  /// Settles each component in turn, as `Settle` does, telling it first what `SendLater` has kept for it. A notice
  /// then reaches each component in the walk that settles it, where sending it to all at once took a walk of its own.
  void Settle(Later& later) const {
    ForEach([] { return stack_.size(); }, later.at_,
            [&later](Component& component) {
              for (size_t i = 0; i < later.count_; ++i) {
                const Later::Sent& sent = later.sent_[i];
                if (later.at_ < sent.end) Tell(component, sent.hook, sent.bit);
              }
              component.Settle();
            });
  }

  /// Sends `hook` to what was gathered before `end` (newer notices may have gathered more beyond it since), while
  /// `Settle(later)` walks it: at once to each component that the walk has reached, and to each after them just
  /// before it is settled; to all at once when `later` is full. A component destroyed on the way is passed over.
  void SendLater(void (Component::*hook)(), size_t end, Later& later) const {
    const uint8_t bit = Component::DeafBit(hook);
    const bool full = later.count_ == later.sent_.size();
    const size_t now = full ? end : std::min(end, later.at_ + 1);
    ForEach([now] { return now; }, [&](Component& component) { Tell(component, hook, bit); });
    if (now < end) later.sent_[later.count_++] = {hook, end, bit};
  }

 private:
  template <class Visit>
  void ForEach(Visit visit) const {
    ForEach([] { return stack_.size(); }, visit);
  }

  template <class End, class Visit>
  void ForEach(End end, Visit visit) const {
    size_t at = 0;
    ForEach(end, at, visit);
  }

  /// A component that a hook destroys on the way is passed over: each is reached through its handle as its turn
  /// comes. `at` is where the walk is.
  template <class End, class Visit>
  void ForEach(End end, size_t& at, Visit visit) const {
    for (at = start_; at < end(); ++at) {
      if (auto* component = static_cast<Component*>(stack_[at].Resolve())) visit(*component);
    }
  }

  static void Tell(Component& component, void (Component::*hook)(), uint8_t bit) {
    if (component.created_ && !component.IsDeafTo(bit)) Guarded([&] { (component.*hook)(); });
  }

  static inline std::vector<Handle> stack_;
  size_t start_;
};

}  // namespace Engine
