#pragma once

#include <vector>

#include "platform/math/matrix.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {

class RectTransform;

enum class Space { World, Self };

/// An object's place in the hierarchy and in space. World values are worked out when asked for.
class alignas(64) Transform : public Component {
  ENGINE_OBJECT(Transform, Component);

 public:
  Transform* Parent() const { return parent_; }
  Transform& Root();
  /// Becomes the last child. Takes the same time among any number of siblings. A loop is refused with a logged error.
  void SetParent(Transform* parent, bool keepWorldPlacement = true);
  /// True for the transform itself too.
  bool IsChildOf(const Transform& ancestor) const;

  /// The cheapest walk: `for (auto* child = t.FirstChild(); child; child = child->NextSibling())`.
  Transform* FirstChild() const { return children_.first; }
  Transform* LastChild() const { return children_.last; }
  Transform* NextSibling() const { return next_; }
  Transform* PreviousSibling() const { return previous_; }
  /// The transform after this one in a depth-first walk of `root`'s subtree, or null at its end.
  Transform* NextInSubtree(const Transform& root, bool enterChildren = true) const;

  int ChildCount() const { return children_.count; }
  /// Null when out of range.
  Transform* GetChild(int index) const { return children_.At(index); }
  int SiblingIndex() const;
  /// An index out of range means last.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { MoveBefore(Siblings().first); }
  void SetAsLastSibling() { MoveBefore(nullptr); }
  /// Moves in front of a sibling, or to the end for null.
  void MoveBefore(Transform* sibling);

  /// A descendant by a path such as "Panel/Title", active or not.
  Transform* Find(std::string_view path);

  const Vector3& LocalPosition() const { return localPosition_; }
  const Quaternion& LocalRotation() const { return localRotation_; }
  const Vector3& LocalScale() const { return localScale_; }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 position);
  void SetLocalRotation(Quaternion rotation);
  void SetLocalScale(Vector3 scale);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  /// The product of the scales from the root down; exact unless a scaled parent has a turned child.
  Vector3 WorldScale() const;
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

  Vector3 Forward() const { return Rotation() * Vector3{0, 0, 1}; }
  Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
  Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }
  /// These two leave the rotation alone when there is no direction to face.
  void SetForward(Vector3 direction, Vector3 up = {0, 1, 0});
  void LookAt(Vector3 target, Vector3 up = {0, 1, 0}) { SetForward(target - Position(), up); }
  void Translate(Vector3 offset, Space space = Space::Self);
  void Rotate(Vector3 degrees, Space space = Space::Self);

  const Matrix4x4& LocalToWorld() const {
    if (worldStale_) UpdateWorld();
    return localToWorld_;
  }
  Matrix4x4 WorldToLocal() const { return Inverse(LocalToWorld()); }
  Vector3 TransformPoint(Vector3 point) const { return LocalToWorld().MultiplyPoint(point); }
  Vector3 InverseTransformPoint(Vector3 point) const { return WorldToLocal().MultiplyPoint(point); }
  Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
  Vector3 InverseTransformDirection(Vector3 direction) const { return Inverse(Rotation()) * direction; }

  /// Versions let a cache see in constant time that it is still good: equal numbers mean no change.
  /// This one follows the world matrix.
  uint32_t WorldVersion() const {
    LocalToWorld();
    return worldVersion_;
  }
  /// Follows the local placement and rectangle of this transform and all below it, and what StructureVersion follows.
  uint32_t SubtreeVersion() const;
  /// Follows which objects are below this one, their order, and which of them are active.
  uint32_t StructureVersion() const;
  /// Advances SubtreeVersion here and above, for a component whose change concerns those who watch the subtree.
  void MarkContentChanged() { MarkChanged(false); }
  /// Counts every change to any transform's placement, layout or rectangle. The same count at two moments says that
  /// no transform moved, turned, scaled or took another layout between them, which a caller can know without reading
  /// each one.
  static uint64_t Changes() { return changes_; }

  /// This transform if it is a rectangle transform, or null.
  RectTransform* AsRect() const;

  void Describe(Fields& f) override;
  FieldCopy OwnFieldCopy() const override;

 private:
  friend class RectTransform;
  friend class SceneObject;
  friend class Scenes;

  /// Linked through the transforms themselves. The array behind At is rebuilt only when an index is asked for.
  struct ChildList {
    Transform* first = nullptr;
    Transform* last = nullptr;
    int count = 0;
    mutable bool indexed = false;
    mutable std::vector<Transform*> byIndex;

    void Insert(Transform& child, Transform* before);
    void Remove(Transform& child);
    Transform* At(int index) const;
    void Index() const;
  };

  static inline uint64_t changes_ = 0;

  static ChildList& Roots();
  ChildList& Siblings() const { return parent_ ? parent_->children_ : Roots(); }
  void TakePlaceOf(Transform& old);
  void Relink(Transform* parent);
  /// Leaves the hierarchy for good.
  void Detach();
  void MarkMoved();
  void MarkChanged(bool structure);
  void UpdateWorld() const;

  // Ordered by what a move touches, to keep it to one cache line. The links that walks of the hierarchy follow fill
  // the tail of the component's fields and the rest of the first line, so that what a move reads and writes starts
  // the second: moving a root touches nothing past its parent link, and posing a bone nothing past its rotation (48
  // bytes in all). Updating the world matrix reads on through the matrix. Transforms are aligned to a line for it.
  Transform* previous_ = nullptr;
  Transform* next_ = nullptr;
  mutable int index_ = 0;
  uint32_t structureVersion_ = 0;

  mutable bool worldStale_ = true;  ///< If so, it is on all descendants too.
  bool isRect_ = false;
  uint32_t subtreeVersion_ = 0;
  Vector3 localPosition_{0, 0, 0};
  Transform* parent_ = nullptr;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  mutable uint32_t worldVersion_ = 0;
  mutable Matrix4x4 localToWorld_;

  ChildList children_;
};

}  // namespace Engine
