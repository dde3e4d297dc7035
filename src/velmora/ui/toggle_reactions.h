#pragma once

#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {
class Animator;
class CanvasGroup;
class Graphic;
class Image;
class Selectable;
class Sprite;
class Toggle;
}  // namespace Engine

namespace Velmora {

/// What every toggle reaction shares: it follows the toggle on its object from the time it wakes, shows the toggle's
/// state again whenever it is enabled, and stops listening when it is destroyed.
class ToggleReaction : public Behaviour {
  ENGINE_OBJECT(ToggleReaction, Behaviour);

 public:
  Toggle* GetToggle() const { return toggle_.Get(); }

 protected:
  /// Takes the toggle, reporting a missing one. With `listenNow`, also shows its state and starts listening.
  void Follow(bool listenNow = true);
  void Listen();
  void ShowToggleState();
  virtual void Apply(bool isOn) = 0;

  void OnEnable() override { ShowToggleState(); }
  void OnDestroy() override;

 private:
  Ref<Toggle> toggle_;
  ListenerId listener_ = 0;
};

/// Switches objects on and off by the toggle's state.
class ToggleActivator : public ToggleReaction {
  ENGINE_OBJECT(ToggleActivator, ToggleReaction);

 public:
  void OnToggleChanged(bool isOn) { Apply(isOn); }
  static void Transite(SceneObject* object, bool isOn);
  /// Fades the group to the alpha over `transitionTime`, then switches its object to `targetActive`.
  void TransiteFade(CanvasGroup* group, float targetAlpha, bool targetActive);
  void Describe(Fields& f) override;

  /// Follow the state, and the opposite of it.
  std::vector<Ref<SceneObject>> actives;
  std::vector<Ref<SceneObject>> deactives;
  /// Only ever switched on, and only ever switched off.
  std::vector<Ref<SceneObject>> activesOnly;
  std::vector<Ref<SceneObject>> deactivesOnly;
  float transitionTime = 0.1f;

 protected:
  void OnCreate() override { Follow(false); }
  void OnStart() override;
  void Apply(bool isOn) override;
};

/// Writes the toggle's state to a boolean of an animator, once the animator can take it.
class ToggleAnimator : public ToggleReaction {
  ENGINE_OBJECT(ToggleAnimator, ToggleReaction);

 public:
  void Describe(Fields& f) override;

  Ref<Animator> animator;
  std::string stateName;

 protected:
  void OnCreate() override { Follow(); }
  void Apply(bool isOn) override;

 private:
  bool AnimatorIsReady() const;
};

/// Colours a graphic by the toggle's state, over `transitTime`, and with `autoHide` shows it only while it can be seen.
class ToggleColor : public ToggleReaction {
  ENGINE_OBJECT(ToggleColor, ToggleReaction);

 public:
  void Describe(Fields& f) override;

  Ref<Graphic> graphic;
  Color toggledColor = Color::White();
  float transitTime = 0.1f;
  bool autoHide = true;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void Apply(bool isOn) override;

 private:
  void Finish(Color color);

  Color color_;
  Color colorFrom_;
  Color colorTo_;
  float leftTime_ = -1;
};

/// Makes controls interactable by the toggle's state, and others by the opposite.
class ToggleInteractable : public ToggleReaction {
  ENGINE_OBJECT(ToggleInteractable, ToggleReaction);

 public:
  void Describe(Fields& f) override;

  std::vector<Ref<Selectable>> actives;
  std::vector<Ref<Selectable>> deactives;

 protected:
  void OnCreate() override { Follow(); }
  void Apply(bool isOn) override;
};

/// Shows another sprite on an image while the toggle is on.
class ToggleSprite : public ToggleReaction {
  ENGINE_OBJECT(ToggleSprite, ToggleReaction);

 public:
  void Describe(Fields& f) override;

  Ref<Image> image;
  Ref<Sprite> toggledSprite;

 protected:
  void OnCreate() override;
  void OnEnable() override {}  // shows the state only as it changes
  void Apply(bool isOn) override;

  Ref<Sprite> origin_;
};

/// The same on the image of the toggle's own target graphic; nothing at all without a toggle.
class UIToggleSprite : public ToggleSprite {
  ENGINE_OBJECT(UIToggleSprite, ToggleSprite);

 protected:
  void OnCreate() override;
};

}  // namespace Velmora
