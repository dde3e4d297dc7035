#pragma once

#include <functional>
#include <string>

#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class Animator;
class Button;
class Canvas;
class Material;
class Renderer;

/// Records the sorting order and render queue of its object's renderer or canvas, and while `needSet` is on forces them
/// every frame. Disabling it gives the material its first queue back.
class SortingOrderCheck : public Behaviour {
  ENGINE_OBJECT(SortingOrderCheck, Behaviour);

 public:
  void Describe(Fields& f) override;

  int32_t order = -1;
  int32_t layer = -1;
  std::string layerName;
  int32_t renderQueue = -1;
  int32_t orginalQueue = -1;
  bool needSet = false;
  bool forceRenderingOff = false;
  int32_t InstanceID = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  Material* GraphicMaterial() const;

  Ref<Renderer> thisRenderer_;
  Ref<Canvas> canvas_;
};

/// Turns its object about its own axes, by so many degrees a second.
class SelfRotate : public Behaviour {
  ENGINE_OBJECT(SelfRotate, Behaviour);

 public:
  void Describe(Fields& f) override;

  float x = 0;
  float y = 0;
  float z = 0;

 protected:
  void OnUpdate() override;
};

/// Moves and scales its object along curves over a time. Each axis moves by its curve's value times its distance, so
/// the curves choose the direction.
class CurveMove : public Behaviour {
  ENGINE_OBJECT(CurveMove, Behaviour);

 public:
  CurveMove();

  void Move(Vector3 distance_unit, float total_time, std::function<void()> move_end_callback);
  /// Moves by the distance to the target on each axis, without its sign.
  void MoveTo(Vector3 target_local_pos, float total_time, std::function<void()> move_end_callback);
  bool IsMoveing() const { return totalTime_ > 0; }
  void StopMove() { totalTime_ = 0; }

  void Describe(Fields& f) override;

  AnimationCurve elasticX;
  AnimationCurve elasticY;
  AnimationCurve elasticZ;
  AnimationCurve scale;

 protected:
  void OnUpdate() override;

 private:
  Vector3 startPos_;
  Vector3 distanceUnit_;
  float elapseTime_ = 0;
  float totalTime_ = 0;
  std::function<void()> moveEndCallback_;
};

/// Holds its object's animator off until a delay has passed. The delay counts fixed steps, not frames' times, so it
/// ends on the same frame whatever the frame rate.
class DelayAnimator : public Behaviour {
  ENGINE_OBJECT(DelayAnimator, Behaviour);

 public:
  void Describe(Fields& f) override;

  float delayTime = 5;
  bool needDelay = true;
  float startTime = 0;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  Ref<Animator> ani_;
};

namespace ButtonExtensions {
/// Replaces the listeners that the button's click got at run time with `action`.
void SetClickListener(Button& button, std::function<void()> action);
}  // namespace ButtonExtensions

/// Has no behaviour; templates may carry it.
class LuaFileWatcher : public Component {
  ENGINE_OBJECT(LuaFileWatcher, Component);
};

}  // namespace Engine
