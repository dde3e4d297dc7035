#pragma once

#include <vector>

#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/walk_ahead.h"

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

  void Add(const SceneObject& object) {
    for (Component* component : object.Components().subspan(1)) stack_.emplace_back(component);
  }

  /// Only the components that may hear `hook`, for notices that will send nothing else.
  void Add(const SceneObject& object, void (Component::*hook)()) {
    const uint8_t bit = Component::DeafBit(hook);
    for (Component* component : object.Components().subspan(1)) {
      if (!component->IsDeafTo(bit)) stack_.emplace_back(component);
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

  /// A walk over the components asks for each one's memory some steps ahead when they, with their objects and
  /// transforms (some 384 bytes a component), outgrow the cache between their gathering and their hooks. A window's
  /// worth stays well below it.
  static constexpr size_t kBytesPerComponent = 384;
  static bool AsksAhead(size_t components) { return OutgrowsCache(components * kBytesPerComponent); }

 private:
  template <class Visit>
  void ForEach(Visit visit) const {
    ForEach([] { return stack_.size(); }, visit);
  }

  /// The hooks of most components read the component, its object and the object's transform, so those are what a
  /// long walk asks for, with what a component says its hooks read besides. The stages go through the handles, as the
  /// step does: a component that a hook destroys on the way is passed over, and its object is not read.
  template <class End, class Visit>
  void ForEach(End end, Visit visit) const {
    const auto live = [](size_t i) { return stack_[i].Get(); };
    WalkAhead(
        AsksAhead(end() - start_), start_, end,
        [&](size_t i) {
          if (Component* component = live(i)) visit(*component);
        },
        [&](size_t i) { PrefetchSlot(stack_[i].GetHandle()); },
        [&](size_t i) {
          if (const Component* component = live(i)) PrefetchBytes(component, 128);
        },
        [&](size_t i) {
          if (const Component* component = live(i)) {
            PrefetchBytes(component->object_, sizeof(SceneObject));
            if (const void* more = component->ReadByHooks()) Prefetch(more);
          }
        },
        [&](size_t i) {
          if (const Component* component = live(i)) PrefetchBytes(&component->object_->GetTransform(), 128);
        });
  }

  static inline std::vector<Ref<Component>> stack_;
  size_t start_;
};

}  // namespace Engine
