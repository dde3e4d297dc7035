#pragma once

#include <memory>

#include "ui/controls/rgui_updating.h"

namespace Quorvel {

class RGUISignalHandle;

/// Shows an effect wherever a press begins over the interface: one of three in turn, each replacing the one before,
/// and each gone when its animation raises "exit".
class RGUIUIMouseClick : public RGUIUpdating {
  ENGINE_OBJECT(RGUIUIMouseClick, RGUIUpdating);

 public:
  void Release() override { index_ = 0; }
  void OnDestroyInNodeTree() override { ReleaseEffect(); }
  void OnUpdate() override;

 private:
  void ShowEffect();
  void PlaceEffect(SceneObject& effect);
  void ReleaseEffect();

  /// The creation rather than the object, which may not have come yet.
  int effectId_ = 0;
  size_t index_ = 0;
  /// The "exit" listener of the effect on show, which a pooled object must not keep into its next use.
  std::shared_ptr<RGUISignalHandle> exitHandle_;
};

}  // namespace Quorvel
