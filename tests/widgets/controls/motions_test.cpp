/*
 * Checks two timed motions on plain rectangles: an entrance that slides and fades a panel in when
 * its window comes on, and an endless floating. Positions are read after a set number of frames.
 */
#include "widgets/controls/motions.h"
#include "platform/canvas/canvas_group.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

class MotionsTest : public EngineTest {
 protected:
  SceneObject& Rect(std::string_view name) { return *New<SceneObject>(name, RectTransform::kType); }
};

TEST_F(MotionsTest, ATweenerSlidesAndFadesItsRectanglesInAfterEachEnabling) {
  SceneObject& window = Rect("Window");
  // The window is off while the list is filled, so the entrance starts with the panel already in
  // it.
  window.SetActive(false);
  RectTransform& panel = *Rect("Panel").GetRectTransform();
  auto& tweener = *window.AddComponent<UITweener>();
  tweener.itemList.push_back({.targetRect = &panel,
                              .move = {.moveType = EntranceMove::From::Above, .distance = 100, .moveTime = 0.5f},
                              .isAlpha = true});
  window.SetActive(true);
  EXPECT_EQ(panel.AnchoredPosition(), (Vector2{0, 0})) << "not before the frame's updates are over";
  RunFrames(1);
  // From above by 100 means starting 100 higher and coming down to the panel's own place at 0.
  EXPECT_EQ(panel.AnchoredPosition(), (Vector2{0, 100}));
  EXPECT_EQ(panel.GetObject().GetComponent<CanvasGroup>()->Alpha(), 0);
  RunFrames(30);
  EXPECT_EQ(panel.AnchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(panel.GetObject().GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(MotionsTest, FloatingObjectsMoveInStepByTheirOwnDistance) {
  SceneObject& near = Rect("Near");
  SceneObject& far = Rect("Far");
  near.AddComponent<FloatTween>()->distance = 10;
  far.AddComponent<FloatTween>()->distance = 20;
  RunFrames(10);
  const float nearY = near.GetTransform().LocalPosition().y;
  // Rules out that both stand still, in which case the ratio below would hold for zero as well.
  EXPECT_NE(nearY, 0);
  // Both follow the same phase, so twice the distance gives twice the offset at the same moment.
  EXPECT_FLOAT_EQ(far.GetTransform().LocalPosition().y, 2 * nearY);
}

}  // namespace
}  // namespace Engine
