#pragma once

#include "ui/controls/rgui_updating.h"
#include "widgets/controls/logic/motions.h"

// Components that keep their node moving for as long as they are enabled.
namespace Quorvel {

struct FloatTweenItem {
  float distance = 10;
  bool is_hor = false;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// What either float tween takes from the record.
  template <class Tween>
  void ApplyTo(Tween& tween) const {
    tween.distance = distance;
    tween.is_hor = is_hor;
  }
};

/// Floats its node to and fro about where it awoke, in step with all others of its kind.
class RGUIFloatTween : public RGUIUpdating {
  ENGINE_OBJECT(RGUIFloatTween, RGUIUpdating);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  static inline SharedFloat shared;

  /// Also puts the speed of all back to 1.
  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override { originalPos_ = node->transform->LocalPosition(); }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;

  float distance = FloatTweenItem().distance;
  bool is_hor = false;

 private:
  Vector3 originalPos_;
};

/// Wobbles its node now and then, in step with all others of its kind.
class RGUIRotateFloatTween : public RGUIUpdating {
  ENGINE_OBJECT(RGUIRotateFloatTween, RGUIUpdating);

 public:
  void Release() override { originalRotate_ = {}; }
  void OnAwakeInNodeTree() override { originalRotate_ = node->transform->LocalEulerAngles(); }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;

 private:
  static inline SharedWobble shared_;

  Vector3 originalRotate_;
};

struct RotateThisItem {
  Vector3 rotationSpeed{90, 0, 0};

  void Describe(RecordFields& f) { f.Field("rotationSpeed", rotationSpeed); }
};

struct SelfRotateItem {
  Vector3 rotationSpeed;

  void Describe(RecordFields& f) { f.Field("rotationSpeed", rotationSpeed); }
};

/// Turns its node about its own axes, by so many degrees a second.
class RGUISelfRotate : public RGUIUpdating {
  ENGINE_OBJECT(RGUISelfRotate, RGUIUpdating);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override { rotationSpeed_ = {}; }
  void ReadInPool(int index) override { rotationSpeed_ = Record<SelfRotateItem>(index).rotationSpeed; }
  void OnUpdate() override;

 protected:
  Vector3 rotationSpeed_;
};

/// The same, but without a record it turns about x.
class RGUIRotateThis : public RGUISelfRotate {
  ENGINE_OBJECT(RGUIRotateThis, RGUISelfRotate);

 public:
  void NoneReadInPool() override { rotationSpeed_ = RotateThisItem().rotationSpeed; }
  void ReadInPool(int index) override { rotationSpeed_ = Record<RotateThisItem>(index).rotationSpeed; }
};

}  // namespace Quorvel
