#pragma once

#include <optional>
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/object.h"
#include "platform/tween/ease.h"

// Small movements that windows play without scripts.
namespace Engine {

class CanvasGroup;
class RectTransform;
class Tween;

/// How one rectangle slides into place.
struct EntranceMove {
  /// Any other value starts the move at the anchor.
  enum class From : uint8_t { Left, Right, Above, Below };

  From moveType = From::Left;
  float distance = 0;
  Ease ease = Ease::Unset;
  Ease alphaEase = Ease::Unset;
  float moveTime = 0;
};

/// The running entrances of one window.
class Entrances {
 public:
  /// Jumps the target away from where it is and moves it back. With `fade`, that group fades in meanwhile.
  void Start(RectTransform& target, const EntranceMove& move, CanvasGroup* fade);
  void KillAll();

 private:
  std::vector<Ref<Tween>> tweens_;
};

/// One endless there-and-back tween, shared by a family of components so that they move in step. It runs while any of
/// them has joined.
class SharedSwing {
 public:
  /// The first to join starts the swing: `seconds` each way.
  void Join(float seconds);
  void Leave();
  bool HasMembers() const { return members_ > 0; }

  /// From -1 to 1.
  float value = 0;
  /// Counts the swing's steps, one per frame.
  int ticks = 0;

 private:
  int members_ = 0;
  Ref<Tween> tween_;
};

/// A floating movement along one axis.
class SharedFloat {
 public:
  void Join();
  void Leave() { swing_.Leave(); }
  Vector3 Offset(float distance, bool isHorizontal) const;

  /// Swings per second, read when the first member joins. The time per swing is whole seconds, so 2 and more are
  /// instant.
  int speed = 1;

 private:
  SharedSwing swing_;
};

/// Two wobbles about z, one table step per frame, and then a rest as long.
class SharedWobble {
 public:
  void Join() { swing_.Join(1); }
  void Leave() { swing_.Leave(); }
  /// This frame's angle in degrees; nothing during the rest.
  std::optional<float> Angle();

 private:
  SharedSwing swing_;
};

}  // namespace Engine
