#pragma once

#include "entity/components/rgui_com.h"

namespace Quorvel {

struct TransformItem {
  static constexpr std::string_view kPoolName = "RGUITransformDataPool";

  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();

  void Describe(RecordFields& f);
  void ApplyTo(Transform& transform) const;
  void ToClassic(ClassicNode& node) const;
};

struct RectTransformItem {
  static constexpr std::string_view kPoolName = "RGUIRectTransformDataPool";

  RectTransform::Layout layout;
  float anchoredPositionZ = 0;
  Quaternion rotation;
  Vector3 scale = Vector3::One();

  void Describe(RecordFields& f);
  void ApplyTo(RectTransform& transform) const;
  /// The same for a rectangle that is about to move under its parent, which works the layout out as it moves.
  void TakeInto(RectTransform& transform) const;
  void ToClassic(ClassicNode& node) const;
};

/// Places its node as the record says. Without one it undoes what the pooled object's last life left.
class RGUITransform final : public RGUICom {
  ENGINE_OBJECT(RGUITransform, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  Component* GetComponent() const override { return node->transform.Get(); }
};

/// The same for a node of the interface.
class RGUIRectTransform final : public RGUICom {
  ENGINE_OBJECT(RGUIRectTransform, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  Component* GetComponent() const override { return node->rectTransform.Get(); }
};

}  // namespace Quorvel
