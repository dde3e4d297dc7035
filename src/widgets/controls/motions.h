#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/controls/logic/motions.h"

// The classic forms of the small movements that windows play without scripts.
namespace Engine {

/// Floats its object up and down, or left and right, in step with all others of its kind.
class FloatTween : public Behaviour {
  ENGINE_OBJECT(FloatTween, Behaviour);

 public:
  static inline SharedFloat shared;

  static void SetSpeed(int speed) { shared.speed = speed; }

  float distance = 10;
  bool is_hor = false;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override { shared.Join(); }
  void OnDisable() override { shared.Leave(); }
  void OnStart() override;
  void OnUpdate() override;

 private:
  Vector3 originalPos_;
};

/// Wobbles its object now and then, in step with all others of its kind.
class RotateFloatTween : public Behaviour {
  ENGINE_OBJECT(RotateFloatTween, Behaviour);

 protected:
  void OnEnable() override { shared_.Join(); }
  void OnDisable() override { shared_.Leave(); }
  void OnStart() override;
  void OnUpdate() override;

 private:
  static inline SharedWobble shared_;

  Vector3 originalRotate_;
};

/// Slides listed rectangles into place, and may fade them in, after all updates of the frame after each enabling.
class UITweener : public Behaviour {
  ENGINE_OBJECT(UITweener, Behaviour);

 public:
  struct UITweenerItem {
    Ref<RectTransform> targetRect;
    EntranceMove move;
    bool isAlpha = false;
    bool copyEase = false;  ///< Kept for the data.

    void Describe(Fields& f);
  };

  std::vector<UITweenerItem> itemList;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override { play_ = true; }
  void OnLateUpdate() override;
  void OnDestroy() override { entrances_.KillAll(); }

 private:
  bool play_ = false;
  Entrances entrances_;
};

}  // namespace Engine
