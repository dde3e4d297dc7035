#pragma once

#include <vector>

#include "platform/objects/behaviour.h"

namespace Engine {

class Tween;

/// One entry of a shrink button's row.
struct ShrinkTransList {
  SceneObject* GetGameObj() const { return gameObj.Get(); }
  SceneObject* GetMoveObj() const { return move.Get(); }
  SceneObject* GetRedPointObj() const { return redPoint.Get(); }

  void Describe(Fields& f);

  /// Its width is animated, and its canvas group, if any, fades with the slide.
  Ref<SceneObject> gameObj;
  /// The sliding part, moved along x.
  Ref<SceneObject> move;
  Ref<SceneObject> redPoint;
};

/// Folds a row of entries open and shut with the toggle on its object, and while open shows one red dot for all the
/// entries' own.
class ShrinkButton : public Behaviour {
  ENGINE_OBJECT(ShrinkButton, Behaviour);

 public:
  void ToggleIsOnChange(bool on);
  /// Kills the running animations where they stand.
  void ClearTween();
  void ShrinkOrUnShrink(bool on);
  void CheckRedPoint();
  /// 1 when an entry that is shown has its red dot on.
  int GetRedPoint() const;

  void Describe(Fields& f) override;

  int normalWidth = 0;
  /// The folded width is minus this, relative to the anchors.
  int spaceing = 0;
  float changeTime = 0.5f;
  Ref<SceneObject> redPoint;
  std::vector<ShrinkTransList> transList;

 protected:
  void OnStart() override;

 private:
  std::vector<Ref<Tween>> tweenList_;
};

}  // namespace Engine
