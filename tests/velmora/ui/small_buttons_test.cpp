/*
 * Drives three small widget scripts by hand and checks what they do to their objects: a press
 * scaler, a delayed switch-off and a dropdown that switches other objects with its list. Pointer
 * handlers are called directly, so no event system takes part. Time moves only through RunFrames,
 * which lets scaling and waits advance between a call and its check.
 */
#include "velmora/ui/small_buttons.h"

#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "velmora/ui/pass_events.h"
#include "widgets/controls/button.h"

namespace Velmora {
namespace {

using SmallButtonsTest = EngineTest;

TEST_F(SmallButtonsTest, APressShrinksOnlyAnInteractableControlAndDisablingRestoresTheSize) {
  SceneObject& go = *New<SceneObject>("ok", RectTransform::kType);
  auto& button = *go.AddComponent<Button>();
  auto& scale = *go.AddComponent<ButtonClickScale>();
  EXPECT_NE(go.GetComponent<UIBlock>(), nullptr) << "an object without a graphic gets a block to be hit by";
  // Runs ten frames before reading, so that a scaling spread over several frames has come to rest.
  const auto size = [&] {
    RunFrames(10);
    return go.GetTransform().LocalScale().x;
  };

  PointerEvent event;
  scale.OnPointerDown(event);
  EXPECT_EQ(size(), 0.9f);
  scale.OnPointerUp(event);
  EXPECT_EQ(size(), 1);

  button.SetInteractable(false);
  scale.ClickUpScale = 1.2f;
  scale.OnPointerDown(event);
  EXPECT_EQ(size(), 1);
  scale.OnPointerUp(event);
  EXPECT_EQ(size(), 1.2f) << "the release scales whether the control is interactable or not";

  button.SetInteractable(true);
  scale.OnPointerDown(event);
  RunFrames(1);
  // The size is read with no frame in between, so the disabling call itself must end the half-done
  // shrink.
  scale.SetEnabled(false);
  EXPECT_EQ(go.GetTransform().LocalScale().x, 1.2f);
}

TEST_F(SmallButtonsTest, AnObjectSwitchesItselfOffADelayAfterItsLastSwitchingOn) {
  SceneObject& go = *New<SceneObject>("tip");
  go.AddComponent<DelaySetDisactive>();
  RunFrames(100, 0.02f);  // To t = 2.
  go.SetActive(false);
  RunFrames(50, 0.02f);  // To t = 3.
  go.SetActive(true);
  RunFrames(240, 0.02f);  // To t = 7.8.
  EXPECT_TRUE(go.ActiveSelf()) << "the first wait was cut short by the switching off";
  // The object came on again at t = 3, so it lasts 4.8 seconds and is off by 5.1.
  RunFrames(15, 0.02f);
  EXPECT_FALSE(go.ActiveSelf());
}

TEST_F(SmallButtonsTest, ADropdownTellsOfItsListBeforeItSwitchesItsObjects) {
  SceneObject& go = *New<SceneObject>("choice", RectTransform::kType);
  auto& dropdown = *go.AddComponent<DropdownEx>();
  SceneObject& shown = *New<SceneObject>("shown");
  SceneObject& hidden = *New<SceneObject>("hidden");
  shown.SetActive(false);
  // The null entry must be passed over without harm.
  dropdown.activeGameObject = {&shown, nullptr};
  dropdown.inactiveGameObject = {&hidden};
  std::string heard;
  // Notes the state of the shown object at the moment of the call: "true:false" means the list was
  // announced open while the object was still off.
  dropdown.OnShowStatusChange().Add([&](bool open) { heard += fmt::format("{}:{} ", open, shown.ActiveSelf()); });

  dropdown.SetListShowStatus(true);
  // A repeat of the same status must add nothing to the log.
  dropdown.SetListShowStatus(true);
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveSelf());
  dropdown.SetListShowStatus(false);
  EXPECT_EQ(heard, "true:false false:true ");
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_TRUE(hidden.ActiveSelf());
}

}  // namespace
}  // namespace Velmora
