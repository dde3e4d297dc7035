/*
 * Keeps transforms in a tree of linked sibling lists, with one shared list for the roots, and
 * converts between local and world placement. A move marks the subtree's world matrices stale, and
 * UpdateWorld later rebuilds a matrix from the parent's. Changes also stamp the ancestors, so that
 * a reader can tell from one version number whether anything below has changed. Relinking and
 * reordering advance the hierarchy epoch as well, and notices go out after the links are whole,
 * because hooks may look at the tree.
 */
#include "platform/objects/transform.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/callbacks/notices.h"

namespace Engine {
namespace {

// Changes stamp their ancestors with the present epoch and stop at the first that has it already. Reading a version
// starts a new epoch, so however much changes between two readings, each transform is stamped once.
uint32_t epoch = 1;

// If the version is 5 and so is the epoch, the epoch becomes 6 and the next change stamps 6. An
// older version needs no new epoch, as the next stamp differs anyway.
uint32_t Observe(uint32_t version) {
  if (version == epoch) ++epoch;
  return version;
}

// An axis on which the parent's scale is zero cannot be undone and gives 0 instead of a division
// by zero.
Vector3 Unscale(Vector3 value, Vector3 scale) {
  for (int axis = 0; axis < 3; ++axis) value[axis] = scale[axis] != 0 ? value[axis] / scale[axis] : 0;
  return value;
}

void TellChildrenChanged(const Transform* parent) {
  if (!parent || !Notices::AnyHearsChildren(parent->GetObject())) return;
  Notices notices;
  notices.AddChildrenHearers(parent->GetObject());
  notices.SendChildrenChanged();
}

}  // namespace

// A null `before` appends. The caller sets the child's parent_.
void Transform::ChildList::Insert(Transform& child, Transform* before) {
  child.next_ = before;
  // Puts the child in the following link, or in `last`, and takes over the neighbour that was
  // there.
  child.previous_ = std::exchange(before ? before->previous_ : last, &child);
  (child.previous_ ? child.previous_->next_ : first) = &child;
  // Appending keeps the index good; an insertion further forward shifts later children and leaves
  // the index to be rebuilt.
  indexed = indexed && !before;
  if (indexed) byIndex.push_back(&child);
  child.index_ = count++;
}

void Transform::ChildList::Remove(Transform& child) {
  // Must look at next_ before the links are cleared: taking the last child off is the one removal
  // that shifts nobody.
  indexed = indexed && !child.next_;
  if (indexed) byIndex.pop_back();
  (child.previous_ ? child.previous_->next_ : first) = child.next_;
  (child.next_ ? child.next_->previous_ : last) = child.previous_;
  child.previous_ = child.next_ = nullptr;
  --count;
}

Transform* Transform::ChildList::At(int index) const {
  if (index < 0 || index >= count) return nullptr;
  // The two ends are answered from the links, without building the index.
  if (index == 0) return first;
  if (index == count - 1) return last;
  Index();
  return byIndex[index];
}

void Transform::ChildList::Index() const {
  if (std::exchange(indexed, true)) return;
  byIndex.clear();
  for (Transform* child = first; child; child = child->next_) {
    child->index_ = static_cast<int>(byIndex.size());
    byIndex.push_back(child);
  }
}

Transform::ChildList& Transform::Roots() {
  static auto* roots = new ChildList;
  return *roots;
}

Transform& Transform::Root() {
  Transform* root = this;
  while (root->parent_) root = root->parent_;
  return *root;
}

// A transform counts as a child of itself, which is how SetParent refuses to put one under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  const Transform* at = this;
  while (at && at != &ancestor) at = at->parent_;
  return at != nullptr;
}

// Parents come before their children. Without `enterChildren` the walk passes over what lies below
// this one, and the climb ends at `root` before it could reach the root's own siblings.
Transform* Transform::NextInSubtree(const Transform& root, bool enterChildren) const {
  if (enterChildren && children_.first) return children_.first;
  for (const Transform* at = this; at && at != &root; at = at->parent_) {
    if (at->next_) return at->next_;
  }
  return nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
  if (parent == parent_ || IsDestroyed()) return;
  if (parent && parent->IsChildOf(*this)) return Log::Error("\"{}\" cannot become a child of itself", Name());
  if (parent && parent->GetObject().IsDestroyed()) return Log::Error("\"{}\" cannot join a destroyed parent", Name());

  RectTransform* rect = AsRect();
  Vector3 position = localPosition_;
  // World values have to be read while the old parent is still linked.
  if (keepWorldPlacement) {
    position = parent ? parent->InverseTransformPoint(Position()) : Position();
    localRotation_ = parent ? Inverse(parent->Rotation()) * Rotation() : Rotation();
    localScale_ = parent ? Unscale(WorldScale(), parent->WorldScale()) : WorldScale();
  }

  Transform* const oldParent = parent_;
  // The scene counts on a root only, so a child takes over its old root's before it becomes one
  // itself.
  if (!parent) GetObject().scene_ = GetObject().Scene();
  Relink(parent);
  localPosition_ = position;
  MarkMoved();

  Notices resized;
  // Needs the new parent's rectangle, so it follows Relink. Resolve then finds the same placement
  // again; without it, the old layout places the rectangle under the new parent.
  if (rect && keepWorldPlacement) rect->AdoptPlacement();
  if (rect) rect->Resolve(resized);
  {
    Notices switched;
    // The active flags are brought up to date first, but the hooks this makes due wait until
    // OnParentChanged has been heard.
    GetObject().RefreshActivity(switched);
    GetObject().Broadcast(&Component::OnParentChanged);
    switched.Settle();
  }
  TellChildrenChanged(oldParent);
  TellChildrenChanged(parent);
  resized.Send(&Component::OnRectSizeChanged);
}

// Siblings() goes by parent_, so the removal comes before the assignment and the insertion after
// it. The local placement is left alone, and marking it as moved is up to the caller.
void Transform::Relink(Transform* parent) {
  SceneObject::AdvanceHierarchyEpoch();
  if (parent_) parent_->MarkChanged(true);
  Siblings().Remove(*this);
  parent_ = parent;
  Siblings().Insert(*this, nullptr);
  if (parent_) parent_->MarkChanged(true);
}

void Transform::Detach() {
  Transform* const parent = parent_;
  Relink(nullptr);
  // Relink has just made this a root, so after this it is in no list.
  Roots().Remove(*this);
  TellChildrenChanged(parent);
}

void Transform::TakePlaceOf(Transform& old) {
  SceneObject::AdvanceHierarchyEpoch();
  parent_ = old.parent_;
  // Going in before the old one and then removing that keeps the place among the siblings.
  Siblings().Insert(*this, &old);
  Siblings().Remove(old);
  old.parent_ = nullptr;
  children_ = std::exchange(old.children_, {});
  for (Transform* child = children_.first; child; child = child->next_) child->parent_ = this;
  localPosition_ = old.localPosition_;
  localRotation_ = old.localRotation_;
  localScale_ = old.localScale_;
  // Carried on rather than started again, so that the next rebuild gives a number higher than the
  // old transform's.
  worldVersion_ = old.worldVersion_;
  // MarkMoved does not go below a transform that is already stale, and the adopted children would
  // keep their old matrices.
  worldStale_ = false;
  MarkMoved();
  MarkChanged(true);
}

int Transform::SiblingIndex() const {
  if (!previous_) return 0;
  if (!next_) return Siblings().count - 1;
  Siblings().Index();
  return index_;
}

void Transform::SetSiblingIndex(int index) {
  Transform* holder = Siblings().At(index);
  // Moving towards the end goes behind the holder: in A B C D, A to index 2 goes before D and
  // gives B C A D. An index out of range has no holder and moves to the end.
  MoveBefore(holder && index > 0 && index > SiblingIndex() ? holder->next_ : holder);
}

void Transform::MoveBefore(Transform* sibling) {
  // A null sibling means the end, and equals next_ when this is last already.
  if (sibling == this || sibling == next_ || (sibling && sibling->parent_ != parent_) || IsDestroyed()) return;
  SceneObject::AdvanceHierarchyEpoch();
  Siblings().Remove(*this);
  Siblings().Insert(*this, sibling);
  if (parent_) parent_->MarkChanged(true);
  TellChildrenChanged(parent_);
}

Transform* Transform::Find(std::string_view path) {
  if (path.empty()) return this;
  const std::string_view name = path.substr(0, path.find('/'));
  const std::string_view rest = path.substr(std::min(path.size(), name.size() + 1));
  for (Transform* child = children_.first; child; child = child->next_) {
    if (child->GetObject().Name() != name) continue;
    // Siblings may share a name, so a dead end under one goes on to the next. An empty rest gives
    // the child itself.
    if (Transform* found = child->Find(rest)) return found;
  }
  return nullptr;
}

void Transform::SetLocalPosition(Vector3 position) {
  if (position == localPosition_) return;
  localPosition_ = position;
  // Keeps the layout in step, or the next Resolve would put the old position back. The size does
  // not depend on it.
  if (RectTransform* rect = AsRect()) rect->layout_.anchoredPosition = position.XY() - rect->AnchorPoint();
  MarkMoved();
}

void Transform::SetLocalRotation(Quaternion rotation) {
  if (rotation == localRotation_) return;
  localRotation_ = Normalized(rotation);
  MarkMoved();
}

void Transform::SetLocalScale(Vector3 scale) {
  if (std::exchange(localScale_, scale) != scale) MarkMoved();
}

Vector3 Transform::Position() const { return parent_ ? LocalToWorld().Position() : localPosition_; }

Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

// Multiplies axis by axis and leaves rotation out, so the skew of a turned child under an uneven
// scale is not shown.
Vector3 Transform::WorldScale() const { return parent_ ? Scale(parent_->WorldScale(), localScale_) : localScale_; }

void Transform::SetPosition(Vector3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
  SetLocalRotation(parent_ ? Inverse(parent_->Rotation()) * rotation : rotation);
}

void Transform::SetForward(Vector3 direction, Vector3 up) {
  if (Length(direction) > kShortestLength) SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::Translate(Vector3 offset, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(Vector3 degrees, Space space) {
  const Quaternion turn = Quaternion::Euler(degrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  space == Space::Self ? SetLocalRotation(localRotation_ * turn) : SetRotation(turn * Rotation());
}

uint32_t Transform::SubtreeVersion() const { return Observe(subtreeVersion_); }
uint32_t Transform::StructureVersion() const { return Observe(structureVersion_); }

void Transform::MarkMoved() {
  ++changes_;
  // A stale transform has nothing but stale ones below it, since rebuilding a matrix brings the
  // parent's up to date first. The walk can therefore skip its children.
  for (Transform* at = this; at;) at = at->NextInSubtree(*this, !std::exchange(at->worldStale_, true));
  MarkChanged(false);
}

void Transform::MarkChanged(bool structure) {
  for (Transform* at = this; at && at->subtreeVersion_ != epoch; at = at->parent_) at->subtreeVersion_ = epoch;
  if (!structure) return;
  // A separate climb, because a move may have stamped the subtree version in this epoch but not
  // the structure version.
  for (Transform* at = this; at && at->structureVersion_ != epoch; at = at->parent_) at->structureVersion_ = epoch;
}

void Transform::UpdateWorld() const {
  const bool onlyShifted = localRotation_ == Quaternion{} && localScale_ == Vector3::One();
  if (parent_ && onlyShifted) {  // Nearly every interface element.
    localToWorld_ = parent_->LocalToWorld();
    // Without rotation or scale only the origin differs from the parent's matrix: under a parent
    // at x 10 with scale 2, a local x of 5 lands at 20.
    localToWorld_.columns[3] = localToWorld_ * ToVector4(localPosition_, 1);
  } else {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
  }
  worldStale_ = false;
  ++worldVersion_;
}

Object::FieldCopy Transform::OwnFieldCopy() const {
  // The copy covers just these three values, so a derived type such as RectTransform, which also
  // has a layout, gets none.
  if (&GetType() != &kType) return nullptr;
  return [](const Object& original, Object& copy) {
    const auto& from = static_cast<const Transform&>(original);
    auto& to = static_cast<Transform&>(copy);
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    to.MarkMoved();
  };
}

void Transform::Describe(Fields& f) {
  f.Field("position", localPosition_);
  f.Field("rotation", localRotation_);
  f.Field("scale", localScale_);
  // Reading writes the fields past the setters, so the stale marks are made here.
  if (f.IsReading()) MarkMoved();
}

}  // namespace Engine
