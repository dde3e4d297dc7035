#pragma once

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

  /// The same for what was gathered before `end` only: newer notices may have gathered more beyond it since.
  void Send(void (Component::*hook)(), size_t end) const {
    const uint8_t bit = Component::DeafBit(hook);
    ForEach([end] { return end; },
            [&](Component& component) {
              if (component.created_ && !component.IsDeafTo(bit)) Guarded([&] { (component.*hook)(); });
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

 private:
  template <class Visit>
  void ForEach(Visit visit) const {
    ForEach([] { return stack_.size(); }, visit);
  }

  /// A component that a hook destroys on the way is passed over: each is reached through its handle as its turn
  /// comes.
  template <class End, class Visit>
  void ForEach(End end, Visit visit) const {
    for (size_t i = start_; i < end(); ++i) {
      if (auto* component = static_cast<Component*>(stack_[i].Resolve())) visit(*component);
    }
  }

  static inline std::vector<Handle> stack_;
  size_t start_;
};

}  // namespace Engine
