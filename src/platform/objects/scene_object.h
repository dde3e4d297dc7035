#pragma once

#include <span>
#include <vector>

#include "platform/objects/component_list.h"
#include "platform/objects/rect_transform.h"

namespace Engine {

/// Names a loaded scene.
enum class SceneId : int32_t { Template = -2, Kept = -1, None = 0 };

/// A named thing in a scene: a transform and any number of other components. Made with New, ended with Destroy, which
/// takes its children too.
class SceneObject final : public Object {
  ENGINE_OBJECT(SceneObject, Object);

 public:
  /// An active root of the active scene. `transformType` is that of Transform or of RectTransform.
  explicit SceneObject(std::string_view name = {}, const Type& transformType = Transform::kType);

  /// An active object by name, or by a path such as "GameRoot/UILayer". A leading slash ties it to a root.
  static SceneObject* Find(std::string_view path);
  static SceneObject* FindWithTag(std::string_view tag);

  const std::string& Name() const override { return name_; }
  void SetName(std::string_view name) override { name_ = name; }
  int Layer() const { return layer_; }
  /// A number outside 0 to 31 is refused with a logged error.
  void SetLayer(int layer);
  const std::string& Tag() const { return *tag_; }
  void SetTag(std::string_view tag);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  SceneId Scene() const;
  /// Moves a root, and so all below it. Scene loads spare SceneId::Kept; in SceneId::Template nothing is ever active.
  void MoveToScene(SceneId scene);
  /// The same for several roots, none of whose hooks runs before all have moved.
  static void MoveToScene(std::span<SceneObject* const> roots, SceneId scene);
  void KeepAcrossSceneLoads() { MoveToScene(SceneId::Kept); }
  bool IsTemplate() const { return Scene() == SceneId::Template; }

  Transform& GetTransform() const { return *transform_; }
  /// Null if the object has a plain transform.
  RectTransform* GetRectTransform() const { return transform_->AsRect(); }

  /// In the order added, the transform first. Do not hold it across a call that may add or destroy one.
  std::span<Component* const> Components() const { return components_.Pointers(); }
  /// The components' handles, in the same order.
  const ComponentList& ComponentEntries() const { return components_; }
  /// Advances whenever any object gains or loses a component or any transform takes another parent or another place
  /// among its siblings, so that what is worked out from the components of an object's ancestors or of its subtree
  /// stays good while it is the same.
  static uint64_t HierarchyEpoch() { return hierarchyEpoch_; }
  static void AdvanceHierarchyEpoch() { ++hierarchyEpoch_; }

  /// Null, with a logged error, for a type that cannot be made.
  Component* AddComponent(const Type& type);
  Component* GetOrAddComponent(const Type& type);

  // The look-ups match derived types too. They start at this object, and go depth first or nearest first.
  Component* GetComponent(const Type& type) const;
  Component* GetComponentInChildren(const Type& type, bool includeInactive = false) const;
  Component* GetComponentInParent(const Type& type, bool includeInactive = false) const;

  using ComponentVisit = std::function<void(Component&)>;
  /// `visit` must not change the hierarchy. Collect first, as the GetComponents forms do, to do that.
  void VisitInChildren(const Type& type, bool includeInactive, const ComponentVisit& visit) const;
  void VisitInParents(const Type& type, bool includeInactive, const ComponentVisit& visit) const;

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::kType));
  }
  template <class T>
  T* GetOrAddComponent() {
    return static_cast<T*>(GetOrAddComponent(T::kType));
  }
  /// T may also be an interface that is no component itself.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
      // Nothing derives from a final class, so its own type is the only one that matches: no walk up the bases.
      for (Component* component : components_.Pointers()) {
        if (&component->GetType() == &T::kType) return static_cast<T*>(component);
      }
      return nullptr;
    } else if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(GetComponent(T::kType));
    } else {
      for (Component* component : components_.Pointers()) {
        if (auto* found = dynamic_cast<T*>(component)) return found;
      }
      return nullptr;
    }
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::kType, includeInactive));
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInParent(T::kType, includeInactive));
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitInChildren(T::kType, includeInactive, [&](Component& one) { found.push_back(static_cast<T*>(&one)); });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitInParents(T::kType, includeInactive, [&](Component& one) { found.push_back(static_cast<T*>(&one)); });
    return found;
  }

  /// Calls a hook on every created component of this subtree, parents first. The hooks may change anything.
  void Broadcast(void (Component::*hook)());

  /// Name, layer, tag and active flag. Components and children are stored by the hierarchy that holds the object.
  void Describe(Fields& f) override;
  FieldCopy OwnFieldCopy() const override;

 private:
  static inline uint64_t hierarchyEpoch_ = 1;
  friend class Component;
  friend class Transform;

  void BecomeRectangle();
  /// Brings the subtree's active flags up to date and then calls the hooks that this makes due.
  void RefreshActivity();
  /// Gathers the components of the objects whose activity changed; true if that is every object of the subtree.
  bool RefreshActivity(Notices& switched);
  void TearDown() override;

  std::string name_;
  const std::string* tag_;
  Transform* transform_ = nullptr;
  /// From the object heap, beside the other objects' lists: these are read in every walk over the objects, which
  /// after much else was freed would find them wherever the global heap had a hole.
  ComponentList components_;
  SceneId scene_;  ///< Counts on a root only.
  uint8_t layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

/// Null for a root.
inline SceneObject* ParentOf(const SceneObject& object) {
  const Transform* parent = object.GetTransform().Parent();
  return parent ? &parent->GetObject() : nullptr;
}

inline Transform& Component::GetTransform() const { return object_->GetTransform(); }
inline bool Component::IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy() && !IsDestroyed(); }

}  // namespace Engine
