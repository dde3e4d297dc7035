/*
 * Drives UIMouseClick by hand: a test gives it a finished effect through OnCreateEffectComplete,
 * then raises the animator's "exit" event on that effect. EffectObject tells which effect is
 * shown, and a Ref to the object tells whether it still exists. The slot empties at once on
 * "exit", while the object itself is gone only after frames have run.
 */
#include "platform/animation/animator.h"
#include "platform/canvas/canvas.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "ui/controls/pointer/ui_mouse_click.h"
#include "velmora/animation/animator_events.h"

namespace Quorvel {
namespace {

class ClassicClickEffect : public EngineTest {
 protected:
  /// An effect whose animator will raise "exit" when the test says so.
  static SceneObject& Effect() {
    SceneObject& effect = *New<SceneObject>("Effect", RectTransform::kType);
    effect.AddComponent<Animator>();
    return effect;
  }
  // The dispatcher is used without a null check, so call this after OnCreateEffectComplete has
  // taken the effect, as both tests do.
  static void Exit(SceneObject& effect) {
    effect.GetComponent<Velmora::AnimatorEventDispatcher>()->DispatchEvent("exit", "", AnimatorStateInfo{});
  }

  SceneObject& canvas = *New<SceneObject>("Canvas", RectTransform::kType);
  // The initialiser reads canvas, so canvas has to stay declared above it: members are built in
  // declaration order.
  UIMouseClick& click = [this]() -> UIMouseClick& {
    canvas.AddComponent<Canvas>();
    return *canvas.AddComponent<UIMouseClick>();
  }();
};

TEST_F(ClassicClickEffect, AnEffectGoesWhenItsAnimationEndsAndOnlyOnce) {
  click.normal_scale = {2, 2, 2};
  SceneObject& first = Effect();
  const Ref<SceneObject> firstRef = &first;
  click.OnCreateEffectComplete(1, &first);
  EXPECT_EQ(click.EffectObject(), &first);
  EXPECT_EQ(first.GetTransform().LocalScale(), (Vector3{2, 2, 2}));

  Exit(first);
  EXPECT_EQ(click.EffectObject(), nullptr);
  RunFrames();
  EXPECT_FALSE(firstRef) << "given back; outside a pool that destroys it";
}

// The second arrival takes over the slot while the first is still playing. The first one's "exit"
// must then destroy just its own object and leave the slot alone.
TEST_F(ClassicClickEffect, TwoEffectsThatBothArriveEachEndByTheirOwnAnimation) {
  SceneObject &first = Effect(), &second = Effect();
  const Ref<SceneObject> firstRef = &first, secondRef = &second;
  click.OnCreateEffectComplete(1, &first);
  click.OnCreateEffectComplete(2, &second);
  Exit(first);
  EXPECT_EQ(click.EffectObject(), &second) << "the shown one stays";
  RunFrames();
  EXPECT_FALSE(firstRef);
  Exit(second);
  RunFrames();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(click.EffectObject(), nullptr);
  click.OnCreateEffectComplete(3, nullptr);  // a failed creation shows nothing
  EXPECT_EQ(click.EffectObject(), nullptr);
}

}  // namespace
}  // namespace Quorvel
