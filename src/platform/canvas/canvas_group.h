#pragma once

#include "platform/objects/scene_object.h"

namespace Engine {

/// Fades its object and everything below it, and can take all of that out of interaction. A disabled one has no say.
/// A change of any of the three switches sends OnCanvasGroupChanged through the subtree.
class CanvasGroup final : public Component {
  ENGINE_OBJECT(CanvasGroup, Component);

 public:
  float Alpha() const { return alpha_; }
  /// Clamped to 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { SetSwitch(interactable_, value); }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { SetSwitch(blocksRaycasts_, value); }
  /// The groups above this one count for nothing below it.
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { SetSwitch(ignoreParentGroups_, value); }

  /// What the groups on and above a transform add up to.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const Transform& transform);

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override { Announce(); }
  void OnDisable() override { Announce(); }

 private:
  void SetSwitch(bool& field, bool value);
  void Announce();

  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine
