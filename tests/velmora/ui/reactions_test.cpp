/*
 * These tests cover components that react to a toggle or a button by switching objects, colours,
 * sprites, animator parameters or other controls. The helper builds the toggle and its reaction on
 * an inactive object, fills in the reaction's fields and only then activates it. The tests flip
 * the toggle and check what follows at once, what needs a frame, and what blends over time. Frame
 * lengths are given by hand where a blend is measured, so its halfway point can be checked.
 */
#include "platform/animation/animator.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/sprite.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "velmora/ui/button_reactions.h"
#include "velmora/ui/toggle_reactions.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/effect_materials.h"
#include "widgets/graphics/image.h"

namespace Velmora {
namespace {

class ReactionsTest : public EngineTest {
 protected:
  ReactionsTest() { InstallClassicGraphics(); }

  /// A toggle, off, on an object that wakes with the reaction already on it, as a loaded window does.
  template <class T>
  std::pair<Toggle*, T*> Toggled(const std::function<void(T&)>& setUp = {}) {
    SceneObject& object = *New<SceneObject>("Toggle", RectTransform::kType);
    // Kept inactive while the components are added, so the reaction wakes with its fields already
    // set by setUp. On an active object it would wake before setUp ran and find them empty.
    object.SetActive(false);
    Toggle* toggle = object.AddComponent<Toggle>();
    T* reaction = object.AddComponent<T>();
    if (setUp) setUp(*reaction);
    object.SetActive(true);
    return {toggle, reaction};
  }
  static SceneObject& Plain(bool active) {
    SceneObject& object = *New<SceneObject>("Plain");
    object.SetActive(active);
    return object;
  }
};

TEST_F(ReactionsTest, AnActivatorOnAToggleFlipsItsObjectsOnlyAsTheToggleTurnsOn) {
  SceneObject &shown = Plain(true), &hidden = Plain(false);
  auto [toggle, activator] = Toggled<ButtonActivator>([&](auto& a) { a.objects = {&shown, &hidden}; });
  toggle->SetIsOn(true);
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_TRUE(hidden.ActiveSelf());
  toggle->SetIsOn(false);
  EXPECT_FALSE(shown.ActiveSelf()) << "turning off changes nothing";
  // Each turn on inverts the present state and does not set a fixed one: shown goes from on to off
  // the first time and back to on here.
  toggle->SetIsOn(true);
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveSelf());
}

TEST_F(ReactionsTest, AButtonTransitionGreysTheButtonByItsLook) {
  SceneObject& object = *New<SceneObject>("Button", RectTransform::kType);
  // Inactive until the transition knows its grayscale component, so that waking can already set
  // the level.
  object.SetActive(false);
  object.AddComponent<Image>();
  ButtonEx& button = *object.AddComponent<ButtonEx>();
  UIGrayscale& grey = *object.AddComponent<UIGrayscale>();
  auto& transition = *object.AddComponent<ButtonTransition>();
  transition.gryascale = &grey;
  int disabledEvents = 0;
  button.ToDisabledEvent.Add([&] { ++disabledEvents; });
  object.SetActive(true);
  EXPECT_EQ(grey.GrayScale(), 255) << "enabled while interactable: the normal level";

  button.SetInteractable(false);
  RunFrames();
  EXPECT_EQ(grey.GrayScale(), 0);
  EXPECT_EQ(disabledEvents, 1);
  button.SetInteractable(true);
  RunFrames();
  EXPECT_EQ(grey.GrayScale(), 255);

  DestroyImmediate(&transition);
  // A living transition would take the level to 0 here, as it did above.
  button.SetInteractable(false);
  RunFrames();
  EXPECT_EQ(grey.GrayScale(), 255) << "a destroyed transition hears no more";
}

TEST_F(ReactionsTest, AnActivatorFollowsTheToggleFromItsFirstFrame) {
  SceneObject &on = Plain(true), &off = Plain(false), &onlyOn = Plain(false), &onlyOff = Plain(true);
  auto [toggle, activator] = Toggled<ToggleActivator>([&](ToggleActivator& a) {
    a.actives = {&on};
    a.deactives = {&off};
    a.activesOnly = {&onlyOn};
    a.deactivesOnly = {&onlyOff};
  });
  // Nobody has touched the toggle yet. This frame alone applies its off state: actives go off,
  // deactives go on, and deactivesOnly goes off.
  RunFrames();
  EXPECT_FALSE(on.ActiveSelf());
  EXPECT_TRUE(off.ActiveSelf()) << "the first frame shows the toggle, off";
  EXPECT_FALSE(onlyOff.ActiveSelf());
  toggle->SetIsOn(true);
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());
  EXPECT_TRUE(onlyOn.ActiveSelf());
  toggle->SetIsOn(false);
  EXPECT_TRUE(onlyOn.ActiveSelf()) << "never switched off";
  // Switched on by hand first, because an object already off could not show whether turning the
  // toggle on touches it.
  onlyOff.SetActive(true);
  toggle->SetIsOn(true);
  EXPECT_TRUE(onlyOff.ActiveSelf()) << "never switched on, nor off by turning on";

  SceneObject& faded = *New<SceneObject>("Faded", RectTransform::kType);
  CanvasGroup& group = *faded.AddComponent<CanvasGroup>();
  // Fades from full alpha to 0 and then sets the object inactive. One frame of 0.05 s brings alpha
  // to 0.5 and a second one to 0, so the fade takes 0.1 s.
  activator->TransiteFade(&group, 0, false);
  RunFrames(1, 0.05f);
  EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
  EXPECT_TRUE(faded.ActiveSelf());
  RunFrames(1, 0.05f);
  EXPECT_FLOAT_EQ(group.Alpha(), 0);
  EXPECT_FALSE(faded.ActiveSelf()) << "switched to the target state at the end";
}

TEST_F(ReactionsTest, AToggleColourBlendsOverItsTimeAndHidesWhatCannotBeSeen) {
  Image& image = *New<SceneObject>("Image", RectTransform::kType)->AddComponent<Image>();
  // Set before the reaction wakes, since the graphic's colour at that time is the one it returns
  // to when the toggle is off.
  image.SetColor(Color::Clear());
  auto [toggle, colour] = Toggled<ToggleColor>([&](ToggleColor& c) {
    c.graphic = &image;
    c.toggledColor = Color::Red();
  });
  RunFrames(10);
  EXPECT_FALSE(image.Enabled()) << "its own colour is clear";

  toggle->SetIsOn(true);
  // The image must be enabled before the blend begins, otherwise the change from clear to red
  // would run unseen.
  EXPECT_TRUE(image.Enabled()) << "shown as the change starts";
  RunFrames(1, 0.05f);
  EXPECT_TRUE(Near(image.GetColor(), Lerp(Color::Clear(), Color::Red(), 0.5f)));
  RunFrames(1, 0.05f);
  EXPECT_EQ(image.GetColor(), Color::Red());
  toggle->SetIsOn(false);
  // Two frames of 0.05 s cover the whole 0.1 s blend, and the image is hidden only once the clear
  // colour is reached.
  RunFrames(2, 0.05f);
  EXPECT_FALSE(image.Enabled()) << "hidden at the end of the change";
}

TEST_F(ReactionsTest, AToggleAnimatorWaitsForItsAnimator) {
  auto* controller = New<AnimatorController>();
  // The reaction's stateName is matched to this Bool parameter, not to the animation state, which
  // is called "Idle".
  controller->parameters = {{"open", AnimatorControllerParameterType::Bool}};
  controller->layers.emplace_back().states = {{.name = "Idle"}};
  // Inactive, so the animator is not running while the toggle is flipped.
  SceneObject& actor = Plain(false);
  Animator& animator = *actor.AddComponent<Animator>();
  animator.SetRuntimeController(controller);
  auto [toggle, reaction] = Toggled<ToggleAnimator>([&](ToggleAnimator& a) {
    a.animator = &animator;
    a.stateName = "open";
  });
  // Three flips happen before the animator runs. What counts is the last value, on, and it must
  // still arrive after the actor is activated.
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  actor.SetActive(true);
  RunFrames(2);
  EXPECT_TRUE(animator.GetBool("open")) << "the toggle's state when the animator came";
  toggle->SetIsOn(false);
  EXPECT_FALSE(animator.GetBool("open")) << "at once while the animator runs";
}

TEST_F(ReactionsTest, AToggleReactionWithoutAToggleSaysSo) {
  ExpectLog("[ToggleInteractable] needs a toggle on its object");
  New<SceneObject>("Lonely")->AddComponent<ToggleInteractable>();
  // UIToggleSprite gets by without a toggle, so the one message expected above belongs to
  // ToggleInteractable.
  New<SceneObject>("Quiet")->AddComponent<UIToggleSprite>();  // does nothing at all
}

TEST_F(ReactionsTest, ToggleSpritesAndInteractablesFollowTheState) {
  Sprite* own = New<Sprite>();
  Sprite* toggled = New<Sprite>();
  Image& image = *New<SceneObject>("Image", RectTransform::kType)->AddComponent<Image>();
  // The image needs its own sprite before the reaction wakes, because that is the one put back
  // when the toggle goes off.
  image.SetSprite(own);
  auto [toggle, sprite] = Toggled<ToggleSprite>([&](ToggleSprite& s) {
    s.image = &image;
    s.toggledSprite = toggled;
  });
  Toggle& other = *New<SceneObject>("Other", RectTransform::kType)->AddComponent<Toggle>();
  // Added to an object that is already active, so the list is filled after the component has
  // woken. It takes effect with the next change of the toggle.
  toggle->GetObject().AddComponent<ToggleInteractable>()->deactives = {&other};
  toggle->SetIsOn(true);
  EXPECT_EQ(image.GetSprite(), toggled);
  EXPECT_FALSE(other.Interactable());
  toggle->SetIsOn(false);
  EXPECT_EQ(image.GetSprite(), own);
  EXPECT_TRUE(other.Interactable());
}

}  // namespace
}  // namespace Velmora
