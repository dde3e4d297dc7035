#include "platform/objects/scene_object.h"

#include <set>

#include "platform/assets/fields/fields.h"
#include "platform/assets/scenes.h"
#include "platform/objects/callbacks/notices.h"
#include "platform/objects/layers.h"

namespace Engine {
namespace {

/// A game has a handful of tags, so objects share one copy of each.
const std::string* InternTag(std::string_view tag) {
  static auto* tags = new std::set<std::string, std::less<>>;
  const auto found = tags->find(tag);
  return &*(found != tags->end() ? found : tags->emplace(tag).first);
}

const std::string* Untagged() {
  static const std::string* untagged = InternTag("Untagged");
  return untagged;
}

/// Depth first through the objects that count, until `visit` gives something.
template <class Visit>
auto Search(const Transform& root, bool includeInactive, Visit visit) -> decltype(visit(root.GetObject())) {
  for (const Transform* at = &root; at;) {
    const bool counts = includeInactive || at->GetObject().ActiveInHierarchy();
    if (auto* found = counts ? visit(at->GetObject()) : nullptr) return found;
    at = at->NextInSubtree(root, counts);
  }
  return nullptr;
}

void VisitOwn(const SceneObject& object, const Type& type, const SceneObject::ComponentVisit& visit) {
  for (Component* component : object.Components()) {
    if (component->IsA(type)) visit(*component);
  }
}

/// The object at the end of `path`, if that starts with the name of `start` and leads to an active one.
SceneObject* FollowPath(SceneObject& start, std::string_view path) {
  const std::string_view name = path.substr(0, path.find('/'));
  if (start.Name() != name) return nullptr;
  const Transform* end = start.GetTransform().Find(path.substr(std::min(path.size(), name.size() + 1)));
  return end && end->GetObject().ActiveInHierarchy() ? &end->GetObject() : nullptr;
}

/// An activation whose hooks are being called, after it found every object of its root's subtree switched. Until the
/// hierarchy or a handle changes, what it gathered is, in order, what a walk of that subtree would gather again.
struct Settling {
  const SceneObject* root;
  const Notices* switched;
  size_t end;
  uint64_t hierarchyEpoch;
  uint64_t recycleEpoch;
  Notices::Later* later;

  bool Covers(const SceneObject& object) const {
    return &object == root && hierarchyEpoch == SceneObject::HierarchyEpoch() && recycleEpoch == Object::RecycleEpoch();
  }
};

const Settling* settling = nullptr;

}  // namespace

SceneObject::SceneObject(std::string_view name, const Type& transformType)
    : name_(name), tag_(Untagged()), scene_(Scenes::Active()) {
  // Not made with New: a transform cannot be destroyed apart from its object.
  transform_ = &transformType == &RectTransform::kType ? new RectTransform : new Transform;
  transform_->object_ = this;
  components_.Add(*transform_);
  Transform::Roots().Insert(*transform_, nullptr);
}

SceneObject* SceneObject::Find(std::string_view path) {
  const bool fromRoot = path.starts_with('/');
  if (fromRoot) path.remove_prefix(1);
  for (Transform* root = Transform::Roots().first; root; root = root->next_) {
    if (SceneObject* found = FollowPath(root->GetObject(), path)) return found;
  }
  for (Transform* root = Transform::Roots().first; root && !fromRoot; root = root->next_) {
    if (auto* found = Search(*root, false, [&](SceneObject& object) { return FollowPath(object, path); })) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  const auto tagged = [tag](SceneObject& object) { return object.Tag() == tag ? &object : nullptr; };
  for (Transform* root = Transform::Roots().first; root; root = root->next_) {
    if (SceneObject* found = Search(*root, false, tagged)) return found;
  }
  return nullptr;
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) return Log::Error("\"{}\" cannot be put in layer {}", name_, layer);
  layer_ = static_cast<uint8_t>(layer);
}

void SceneObject::SetTag(std::string_view tag) {
  if (*tag_ != tag) tag_ = InternTag(tag);
}

void SceneObject::SetActive(bool active) {
  if (std::exchange(activeSelf_, active) == active) return;
  // Beneath an inactive parent, as a pooled object or one whose parent is yet to wake, the hierarchy stays as it is.
  const Transform* parent = transform_->parent_;
  if (!activeInHierarchy_ && parent && !parent->GetObject().activeInHierarchy_) return;
  RefreshActivity();
}

SceneId SceneObject::Scene() const { return transform_->Root().GetObject().scene_; }

void SceneObject::MoveToScene(SceneId scene) { MoveToScene(std::array{&transform_->Root().GetObject()}, scene); }

void SceneObject::MoveToScene(std::span<SceneObject* const> roots, SceneId scene) {
  Notices switched;
  for (SceneObject* root : roots) {
    root->scene_ = scene;
    root->RefreshActivity(switched);
  }
  switched.Settle();
}

void SceneObject::RefreshActivity() {
  Notices switched;
  if (!RefreshActivity(switched)) return switched.Settle();
  // Every object of the subtree switched. What a hook broadcasts over it, as a canvas does when it is enabled, then
  // goes to what was just gathered instead of a second walk of the subtree, each component still to be settled
  // hearing it in this walk, just before its own hooks.
  Notices::Later later;
  const Settling here{this, &switched, switched.End(), HierarchyEpoch(), RecycleEpoch(), &later};
  struct Restore {
    const Settling* outer;
    ~Restore() { settling = outer; }
  } restore{std::exchange(settling, &here)};
  switched.Settle(later);
}

bool SceneObject::RefreshActivity(Notices& switched) {
  bool whole = true;
  for (Transform* at = transform_; at;) {
    SceneObject& object = at->GetObject();
    const bool allowed = at->parent_ ? at->parent_->GetObject().activeInHierarchy_ : object.scene_ != SceneId::Template;
    const bool active = allowed && object.activeSelf_ && !object.IsDestroyed();
    const bool changed = std::exchange(object.activeInHierarchy_, active) != active;
    if (changed) {
      at->MarkChanged(true);
      switched.Add(object);
    }
    whole &= changed;
    at = at->NextInSubtree(*transform_, changed);
  }
  return whole;
}

void SceneObject::Broadcast(void (Component::*hook)()) {
  if (settling && settling->Covers(*this)) return settling->switched->SendLater(hook, settling->end, *settling->later);
  Notices notices;
  for (Transform* at = transform_; at; at = at->NextInSubtree(*transform_)) notices.Add(at->GetObject(), hook);
  notices.Send(hook);
}

Component* SceneObject::AddComponent(const Type& type) {
  if (type.IsA(Transform::kType)) {
    if (!transform_->IsA(type) && !IsDestroyed()) BecomeRectangle();
    return transform_;
  }
  auto* component = static_cast<Component*>(type.IsA(Component::kType) && !IsDestroyed() ? type.create() : nullptr);
  if (!component) {
    Log::Error("A {} cannot be added to \"{}\"", type.name, name_);
    return nullptr;
  }
  component->object_ = this;
  components_.Add(*component);
  AdvanceHierarchyEpoch();
  component->Settle();
  return component;
}

void SceneObject::BecomeRectangle() {
  auto* rect = new RectTransform;
  rect->object_ = this;
  Transform* plain = std::exchange(transform_, rect);
  components_.ReplaceFirst(*rect);
  AdvanceHierarchyEpoch();
  rect->TakePlaceOf(*plain);
  rect->AdoptPlacement();
  ObjectTable::Adopt(*plain);
  ObjectTable::Destroy(*plain);

  Notices resized;
  rect->ResolveChildren(resized);
  resized.Send(&Component::OnRectSizeChanged);
}

Component* SceneObject::GetOrAddComponent(const Type& type) {
  Component* found = GetComponent(type);
  return found ? found : AddComponent(type);
}

Component* SceneObject::GetComponent(const Type& type) const {
  for (Component* component : components_.Pointers()) {
    if (component->IsA(type)) return component;
  }
  return nullptr;
}

Component* SceneObject::GetComponentInChildren(const Type& type, bool includeInactive) const {
  return Search(*transform_, includeInactive, [&](SceneObject& object) { return object.GetComponent(type); });
}

Component* SceneObject::GetComponentInParent(const Type& type, bool includeInactive) const {
  for (const Transform* at = transform_; at; at = at->parent_) {
    if (!includeInactive && !at->GetObject().activeInHierarchy_) continue;
    if (Component* found = at->GetObject().GetComponent(type)) return found;
  }
  return nullptr;
}

void SceneObject::VisitInChildren(const Type& type, bool includeInactive, const ComponentVisit& visit) const {
  Search(*transform_, includeInactive, [&](SceneObject& object) -> Component* {
    VisitOwn(object, type, visit);
    return nullptr;
  });
}

void SceneObject::VisitInParents(const Type& type, bool includeInactive, const ComponentVisit& visit) const {
  for (const Transform* at = transform_; at; at = at->parent_) {
    if (includeInactive || at->GetObject().activeInHierarchy_) VisitOwn(at->GetObject(), type, visit);
  }
}

void SceneObject::TearDown() {
  RefreshActivity();

  // A hook may have started this from inside the destruction of a component or a child, which is then only let go.
  const std::span<Component* const> others = components_.Pointers().subspan(1);
  for (Component* component : std::vector(others.begin(), others.end())) ObjectTable::Destroy(*component);
  while (Transform* child = transform_->FirstChild()) {
    ObjectTable::Destroy(child->GetObject());
    if (child->parent_ == transform_) child->Relink(nullptr);
  }

  ObjectTable::Adopt(*transform_);
  ObjectTable::Destroy(*transform_);
  transform_->Detach();
}

Object::FieldCopy SceneObject::OwnFieldCopy() const {
  return [](const Object& original, Object& copy) {
    const auto& from = static_cast<const SceneObject&>(original);
    auto& to = static_cast<SceneObject&>(copy);
    to.name_ = from.name_;
    to.layer_ = from.layer_;
    to.SetTag(from.Tag());
    to.activeSelf_ = from.activeSelf_;
    to.RefreshActivity();
  };
}

void SceneObject::Describe(Fields& f) {
  std::string tag = *tag_;
  f.Field("name", name_);
  f.Field("layer", layer_);
  f.Field("tag", tag);
  f.Field("active", activeSelf_);
  if (!f.IsReading()) return;
  if (layer_ >= Layers::kCount) {
    f.Fail("there is no such layer");
    layer_ = 0;
  }
  SetTag(tag);
  RefreshActivity();
}

}  // namespace Engine
