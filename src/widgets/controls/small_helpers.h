#pragma once

#include <functional>

#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace Engine {

class Button;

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

namespace ButtonExtensions {
/// Replaces the listeners that the button's click got at run time with `action`.
void SetClickListener(Button& button, std::function<void()> action);
}  // namespace ButtonExtensions

/// Has no behaviour; templates may carry it.
class LuaFileWatcher : public Component {
  ENGINE_OBJECT(LuaFileWatcher, Component);
};

}  // namespace Engine
