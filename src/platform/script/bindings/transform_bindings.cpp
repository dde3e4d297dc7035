/*
 * Lets scripts read and change where objects stand and how they nest. BindTransforms registers the
 * class Transform once and hands the same handle to BindHierarchy, for parents and siblings, and
 * to BindPlacement, for position, rotation and scale. RectTransform follows with its anchors,
 * offsets and corners. Placement comes in two styles: properties that carry whole vectors, and
 * methods that take or return separate numbers.
 */
#include "platform/objects/scene_object.h"
#include "platform/script/bindings/core_bindings.h"

namespace Engine {
namespace {

/// Setters and getters in bare numbers spare a script that moves things every frame its garbage.
template <void (Transform::*Set)(Vector3)>
void SetXYZ(Transform& self, float x, float y, float z) {
  (self.*Set)({x, y, z});
}

// Breaks a vector into three results, so a position of (1, 2, 3) reaches the script as the numbers
// 1, 2 and 3 and not as a Vector3.
std::tuple<float, float, float> Spread(Vector3 v) { return {v.x, v.y, v.z}; }

void BindHierarchy(ScriptClass<Transform>& transform) {
  // Assigning the property passes the parent alone and leaves the question of placement to
  // SetParent itself; a script that wants to choose calls the method instead.
  transform.Property("parent", &Transform::Parent, [](Transform& self, Transform* parent) { self.SetParent(parent); })
      .Property("root", &Transform::Root)
      .Property("childCount", &Transform::ChildCount)
      .Method("SetParent",
              [](Transform& self, Transform* parent, std::optional<bool> keepWorldPlacement) {
                // A missing flag counts as true, so the object keeps its world placement unless
                // the script passes false.
                self.SetParent(parent, keepWorldPlacement.value_or(true));
              })
      .Method("IsChildOf", &Transform::IsChildOf)
      .Method("GetChild", &Transform::GetChild)
      .Method("GetSiblingIndex", &Transform::SiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Method("Find", &Transform::Find);
}

void BindPlacement(ScriptClass<Transform>& transform) {
  // worldScale, right and up have no setter, whereas forward can be assigned. The methods
  // SetPosition, SetLocalPosition and SetLocalScale are copies of SetXYZ, each with its setter
  // fixed as a template argument; the properties for the same values take a whole Vector3. LookAt
  // falls back to Vector3::Up(), Translate and Rotate to Space::Self, so a script must name
  // Space.World to get the other frame.
  transform.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
      .Property("position", &Transform::Position, &Transform::SetPosition)
      .Property("rotation", &Transform::Rotation, &Transform::SetRotation)
      .Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
      .Property("worldScale", &Transform::WorldScale)
      .Property("forward", &Transform::Forward, [](Transform& self, Vector3 direction) { self.SetForward(direction); })
      .Property("right", &Transform::Right)
      .Property("up", &Transform::Up)
      .Method("SetPosition", &SetXYZ<&Transform::SetPosition>)
      .Method("SetLocalPosition", &SetXYZ<&Transform::SetLocalPosition>)
      .Method("SetLocalScale", &SetXYZ<&Transform::SetLocalScale>)
      .Method("GetPosition", [](Transform& self) { return Spread(self.Position()); })
      .Method("GetLocalPosition", [](Transform& self) { return Spread(self.LocalPosition()); })
      .Method("LookAt", [](Transform& self, Vector3 target,
                           std::optional<Vector3> up) { self.LookAt(target, up.value_or(Vector3::Up())); })
      .Method("Translate", [](Transform& self, Vector3 offset,
                              std::optional<Space> space) { self.Translate(offset, space.value_or(Space::Self)); })
      .Method("Rotate", [](Transform& self, Vector3 degrees,
                           std::optional<Space> space) { self.Rotate(degrees, space.value_or(Space::Self)); })
      .Method("TransformPoint", &Transform::TransformPoint)
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
      .Method("TransformDirection", &Transform::TransformDirection)
      .Method("InverseTransformDirection", &Transform::InverseTransformDirection);
}

}  // namespace

void BindTransforms(ScriptModule& engine) {
  engine.Enum<Space>("Space", {"World", "Self"});
  // Needs a name, because both helpers take a non-const reference, which cannot bind to a
  // temporary.
  auto transform = engine.Class<Transform>("Transform");
  BindHierarchy(transform);
  BindPlacement(transform);

  // Edge is registered on the class, not on the module as Space is. Of the properties only rect
  // lacks a setter.
  engine.Class<RectTransform>("RectTransform")
      .Enum<RectTransform::Edge>("Edge", {"Left", "Right", "Top", "Bottom"})
      .Property("rect", &RectTransform::GetRect)
      .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
      .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("anchoredPosition3D", &RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
      .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
      .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
      .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
      .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax)
      .Method("SetSizeKeepingAnchors", &RectTransform::SetSizeKeepingAnchors)
      .Method("SetInsetAndSize", &RectTransform::SetInsetAndSize)
      .Method("GetWorldCorners", [](RectTransform& self) {
        // One named array, so that begin and end below belong to the same object.
        const std::array<Vector3, 4> corners = self.WorldCorners();
        // The round brackets matter: with braces, deduction would give a vector of two iterators
        // instead of the four corners.
        return std::vector(corners.begin(), corners.end());
      });
}

}  // namespace Engine
