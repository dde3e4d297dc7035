/*
 * Turns a tree of objects into a flat list and back, first its shape and then its fields. The
 * shape, from CopyShape or ReadShape, makes every object and component with default fields; a
 * second pass over the same list fills them in. That way a reference can lead to a member whose
 * own fields are still to come. Everything rests on position: a tree and its copy hold matching
 * members at the same index, and field data has no marks between members.
 */
#include "platform/assets/fields/stored_tree.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/assets/object_template.h"

namespace Engine {
namespace {

/// World matrices and destruction recurse, so a stored tree may not be as deep as it likes.
constexpr int kMaxDepth = 512;

/// Objects lie at least 16 bytes apart, so the low bits say little; the multiplication spreads the rest.
size_t SlotOf(const Object* member, size_t mask) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(member) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

// Counts the object itself, so a root has depth 1 and null has 0.
int DepthOf(const SceneObject* object) {
  int depth = 0;
  for (const Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) ++depth;
  return depth;
}

}  // namespace

StoredTree::StoredTree(SceneObject& root) : isIndexable_(true) {
  for (Transform* at = &root.GetTransform(); at; at = at->NextInSubtree(root.GetTransform())) {
    members_.push_back(&at->GetObject());
    for (Component* component : at->GetObject().Components()) members_.push_back(component);
  }
}

// Three members get bit_ceil(6) = 8 slots. At least half stay 0, which is what ends the probing
// here and in PositionOf.
void StoredTree::IndexPositions() const {
  positions_.assign(std::bit_ceil(2 * members_.size()), 0);
  const size_t mask = positions_.size() - 1;
  for (size_t position = 0; position < members_.size(); ++position) {
    size_t at = SlotOf(members_[position], mask);
    while (positions_[at]) at = (at + 1) & mask;
    positions_[at] = static_cast<uint32_t>(position + 1);
  }
}

// Though const, this counts scans and may build the table, so two threads must not look up in the
// same tree at once. The first eight lookups scan, the ninth builds the table. The -1 for a
// stranger turns into a huge index in At, which gives null.
int32_t StoredTree::PositionOf(const Object* member) const {
  // Only objects and components can be members, so a reference to an asset needs no table to be told apart.
  if (!isIndexable_ || !(Cast<SceneObject>(member) || Cast<Component>(member))) return -1;
  // A scan costs a few microseconds in a tree of thousands, and the table some tens: a copy names few of its own.
  if (constexpr uint32_t kScans = 8; positions_.empty() && ++scans_ <= kScans) {
    const auto found = std::ranges::find(members_, member);
    return found != members_.end() ? static_cast<int32_t>(found - members_.begin()) : -1;
  }
  if (positions_.empty()) IndexPositions();
  const size_t mask = positions_.size() - 1;
  for (size_t at = SlotOf(member, mask); positions_[at]; at = (at + 1) & mask) {
    if (members_[positions_[at] - 1] == member) return static_cast<int32_t>(positions_[at] - 1);
  }
  return -1;
}

// The root gets -1 even if it hangs under a parent in a live scene, since that parent is outside
// the tree.
int32_t StoredTree::PositionOfParent(const SceneObject& object) const {
  return &object == Root() ? -1 : PositionOf(&object.GetTransform().Parent()->GetObject());
}

SceneObject& StoredTree::AddObject(SceneObject* parent, const Type& transformType) {
  SceneObject* object = ObjectTemplate::NewRoot({}, transformType);
  if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
  // The transform comes with the object and is its first component, so it takes the next position,
  // just as the constructor lays it out.
  members_.insert(members_.end(), {object, &object->GetTransform()});
  return *object;
}

StoredTree StoredTree::CopyShape() const {
  StoredTree copy;
  copy.members_.reserve(members_.size());
  // Laid out depth first, an object's parent is one of the objects on the way down to it: each original's copy.
  std::vector<std::pair<const Transform*, SceneObject*>> path;
  for (Object* member : members_) {
    const auto* original = Cast<SceneObject>(member);
    if (!original) continue;
    // The root's real parent, if it has one, is not copied, so the root counts as having none.
    const Transform* parentOf =
        &original->GetTransform() == &Root()->GetTransform() ? nullptr : original->GetTransform().Parent();
    while (!path.empty() && path.back().first != parentOf) path.pop_back();
    SceneObject* parent = path.empty() ? nullptr : path.back().second;
    SceneObject& object = copy.AddObject(parent, original->GetTransform().GetType());
    path.emplace_back(&original->GetTransform(), &object);
    // Skips the transform, which AddObject has already made with the right type.
    for (Component* component : original->Components().subspan(1)) {
      copy.members_.push_back(object.AddComponent(component->GetType()));
    }
  }
  return copy;
}

// Needs a tree laid out from its root, as PositionOf knows no members in others. Parents are given
// by member position, not by object number: if the root has one component besides its transform,
// its first child is at 3, and a grandchild names 3 as its parent.
void StoredTree::WriteShape(ByteWriter& out) const {
  out.Int32(static_cast<int32_t>(std::ranges::count_if(members_, [](Object* one) { return Cast<SceneObject>(one); })));
  for (Object* member : members_) {
    const auto* object = Cast<SceneObject>(member);
    if (!object) continue;
    out.Int32(PositionOfParent(*object)).Bool(object->GetRectTransform());
    out.Int32(static_cast<int32_t>(object->Components().size() - 1));
    for (Component* component : object->Components().subspan(1)) out.SizedText(component->GetType().name);
  }
}

StoredTree StoredTree::ReadShape(ByteReader& in, Fields& f) {
  StoredTree tree;
  for (size_t objects = in.Count(); objects > 0 && f.Ok(); --objects) {
    auto* parent = Cast<SceneObject>(tree.At(in.Int32()));
    // Only the first object may lack a parent. The others must name an object already made, so no
    // cycle can arise and DepthOf comes to an end. A parent at depth 512 is refused, which makes
    // 512 the deepest level.
    if ((tree.Root() && !parent) || DepthOf(parent) >= kMaxDepth) {
      f.Fail("an object has no parent or lies too deep");
      break;
    }
    SceneObject& object = tree.AddObject(parent, in.Bool() ? RectTransform::kType : Transform::kType);
    for (size_t components = in.Count(); components > 0 && f.Ok(); --components) {
      const std::string_view name = in.SizedText();
      const Type* type = StoredTypes::Find(name);
      // The object has its transform already, so a second one is refused like an unknown name.
      Component* component = type && !type->IsA(Transform::kType) ? object.AddComponent(*type) : nullptr;
      component ? tree.members_.push_back(component) : f.Fail(fmt::format("\"{}\" is no stored component", name));
    }
  }
  return tree;
}

void StoredTree::Describe(Fields& f) const {
  for (Object* member : members_) DescribeMember(*member, f);
}

// Has to leave out the same members as CopyFields, or the reader would give one member the bytes
// of another.
void StoredTree::DescribeForCopy(Fields& f) const {
  for (Object* member : members_) {
    if (!member->OwnFieldCopy()) DescribeMember(*member, f);
  }
}

void StoredTree::CopyFields(const StoredTree& original, Fields& f) const {
  for (size_t position = 0; position < members_.size(); ++position) {
    Object& member = *members_[position];
    const Object::FieldCopy copy = member.OwnFieldCopy();
    if (!copy) {
      DescribeMember(member, f);
      continue;
    }
    const Object& from = *original.members_[position];
    // A kind's own copy is not relied on for the enabled flag, which DescribeMember handles for
    // the others.
    if (auto* component = Cast<Component>(&member))
      component->SetEnabled(static_cast<const Component&>(from).Enabled());
    copy(from, member);
  }
}

// Serves both directions: when writing, the flag is set back to the value it had.
void StoredTree::DescribeMember(Object& member, Fields& f) {
  if (auto* component = Cast<Component>(&member)) {
    bool enabled = component->Enabled();
    f.Field("enabled", enabled);
    component->SetEnabled(enabled);
  }
  member.Describe(f);
}

void StoredTree::NotifyLoaded() const {
  for (Object* member : members_) member->OnLoaded();
}

}  // namespace Engine
