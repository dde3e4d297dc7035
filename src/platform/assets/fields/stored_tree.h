#pragma once

#include <vector>

#include "platform/objects/scene_object.h"

namespace Engine {

class ByteReader;
class ByteWriter;

/// A tree of objects laid out flat, depth first, each object followed by its components. A member's position is how
/// archives and cloning refer to it.
class StoredTree {
 public:
  StoredTree() = default;
  explicit StoredTree(SceneObject& root);

  /// A new template tree with the same objects and components, whose fields are still at their defaults.
  StoredTree CopyShape() const;
  void WriteShape(ByteWriter& out) const;
  /// The same from stored data. A fault goes to `f`; what was made by then is still the caller's to destroy.
  static StoredTree ReadShape(ByteReader& in, Fields& f);

  /// The fields of every member, in order.
  void Describe(Fields& f) const;
  /// For a copy: the fields of every member whose kind has no copy of its own (Object::OwnFieldCopy), in order.
  void DescribeForCopy(Fields& f) const;
  /// The fields of every member, in order, from `original`, the tree that this one is a copy of the shape of: for
  /// each member whose kind has a copy of its own, by that copy, and for the rest from `f`, which gives what
  /// `original.DescribeForCopy` wrote. So every member is filled in when its own turn comes.
  void CopyFields(const StoredTree& original, Fields& f) const;
  void NotifyLoaded() const;

  SceneObject* Root() const { return static_cast<SceneObject*>(At(0)); }
  /// Null when out of range, and -1 for a stranger.
  Object* At(size_t position) const { return position < members_.size() ? members_[position] : nullptr; }
  int32_t PositionOf(const Object* member) const;

 private:
  SceneObject& AddObject(SceneObject* parent, const Type& transformType);
  int32_t PositionOfParent(const SceneObject& object) const;
  static void DescribeMember(Object& member, Fields& f);

  void IndexPositions() const;

  std::vector<Object*> members_;
  /// Whether the tree was laid out from its root, so that its members' positions may be looked up.
  bool isIndexable_ = false;
  /// An open-addressed table of positions plus one (none is 0), at most half full and keyed by the member that
  /// `members_` holds at each: a tree of thousands of members fills it with one allocation, where a node-based map
  /// would make one a member. Made only after a few lookups, since most copies name few of their own members.
  mutable std::vector<uint32_t> positions_;
  /// Lookups made by scanning `members_`, before the table.
  mutable uint32_t scans_ = 0;
};

}  // namespace Engine
