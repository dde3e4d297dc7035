#pragma once

#include "entity/components/rgui_com.h"
#include "foundation/cameras/follow_offset.h"
#include "scene_components/cameras/followers/screen_follow.h"

namespace Quorvel {

struct AttachTransformItem {
  static constexpr std::string_view kPoolName = "RGUIAttachTransformComDataPool";

  LinkId targetLinkId = kNoLink;
  /// x, y and z of four-float vectors.
  Vector4 offset;
  Vector4 rotation;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Keeps its node on a target transform, shifted and turned in the target's frame, after all updates.
class RGUIAttachTransform final : public RGUICom {
  ENGINE_OBJECT(RGUIAttachTransform, RGUICom);

 public:
  Transform* Target() const { return target_.Get(); }
  void SetTarget(Transform* value) { target_ = value; }
  Vector3 Offset() const { return follow_.offset; }
  void SetOffset(Vector3 value) { follow_.offset = value; }
  Vector3 Rotation() const { return follow_.rotation; }
  void SetRotation(Vector3 value) { follow_.rotation = value; }
  void UpdateTransform();

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override { UpdateTransform(); }
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  LinkId targetLinkId_ = kNoLink;
  Ref<Transform> target_;
  FollowOffset follow_;
};

struct UIAttachNameItem {
  static constexpr std::string_view kPoolName = "RGUIUIAttachNameComDataPool";

  LinkId targetLinkId = kNoLink;
  LinkId parentLinkId = kNoLink;

  void Describe(RecordFields& f);
};

/// Keeps a name plate on its owner's world position and at its parent's scale, and shows the text only while the
/// owner's object is active.
class RGUIUIAttachName final : public RGUICom {
  ENGINE_OBJECT(RGUIUIAttachName, RGUICom);

 public:
  void SetTarget(Transform* value) { plate_.target = value; }
  void SetParent(Transform* value) { plate_.parent = value; }
  void UpdateTransform();

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override { UpdateTransform(); }
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  LinkId targetLinkId_ = kNoLink;
  LinkId parentLinkId_ = kNoLink;
  Ref<RGUICom> textComponent_;
  NamePlateCore plate_;
};

}  // namespace Quorvel
