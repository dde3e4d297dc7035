/*
 * Checks two pointer helpers by calling their event handlers directly: one makes a widget
 * draggable and a target for drops, the other brings a pressed widget to the front of its
 * siblings. A drag runs through begin, move and end, and the widget's canvas, position and
 * callbacks are looked at along the way. The sibling tests follow one index through press, exit,
 * return and release.
 */
#include "widgets/controls/drag_helpers.h"

#include "platform/canvas/canvas.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

class DragHelpersTest : public EngineTest {
 protected:
  static SceneObject& Rect(const char* name, SceneObject* parent = nullptr) {
    SceneObject& go = *New<SceneObject>(name, RectTransform::kType);
    if (parent) go.GetTransform().SetParent(&parent->GetTransform());
    return go;
  }
  // Having a canvas is not enough; it must override the sorting order and carry the order kept for
  // lifted widgets.
  static bool Lifted(const SceneObject& go) {
    const auto* canvas = go.GetComponent<Canvas>();
    return canvas && canvas->OverrideSorting() && canvas->SortingOrder() == UIDrag::kLiftedSortingOrder;
  }
};

TEST_F(DragHelpersTest, ADraggedWidgetIsLiftedFollowsThePointerAndGoesBackWhereItStarted) {
  struct Case {
    const char* what;
    Vector3 start;
    bool resume;
    Vector3 end;
  };
  // Under a screen canvas, as a window's widgets are: a lifted root object would itself be fitted to the screen.
  SceneObject& screen = Rect("Screen");
  screen.AddComponent<Canvas>();
  RunFrames();
  for (const auto& [what, start, resume, end] : {
           Case{"back to its start", {10, 20, 0}, true, {10, 20, 0}},
           Case{"a start at zero counts as none", {0, 0, 0}, true, {300, 400, 0}},
           Case{"asked to stay", {10, 20, 0}, false, {300, 400, 0}},
       }) {
    SceneObject& go = Rect(what, &screen);
    // The start must be set before the drag begins, since that is the place the widget is to go
    // back to. The origin stands for no start at all, so a widget dragged from there stays where
    // it was let go.
    go.GetTransform().SetPosition(start);
    auto& drag = *go.AddComponent<UIDrag>();
    drag.SetIsCanDrag(true);
    drag.SetIsResumePos(resume);
    std::string heard;
    drag.BeginDragCallback().Add([&] { heard += "begin "; });
    drag.EndDragCallback().Add([&] { heard += "end "; });

    PointerEvent event;
    event.position = {300, 400};
    drag.OnBeginDrag(event);
    EXPECT_TRUE(Lifted(go)) << what;
    drag.OnDrag(event);
    // On this screen canvas the widget's world position equals the pointer's position in pixels.
    EXPECT_EQ(go.GetTransform().Position(), (Vector3{300, 400, 0})) << what;
    drag.OnEndDrag(event);
    // Position and canvas are checked after frames have run, so the return and the removal of the
    // canvas need not happen inside the end call.
    RunFrames();
    EXPECT_EQ(go.GetTransform().Position(), end) << what;
    EXPECT_EQ(go.GetComponent<Canvas>(), nullptr) << what;
    EXPECT_EQ(heard, "begin end ") << what;
  }

  // Not draggable: nothing happens at all.
  auto& still = *Rect("still").AddComponent<UIDrag>();
  PointerEvent event;
  event.position = {50, 50};
  still.OnBeginDrag(event);
  still.OnDrag(event);
  EXPECT_FALSE(Lifted(still.GetObject()));
  EXPECT_EQ(still.GetTransform().Position(), Vector3{});
}

TEST_F(DragHelpersTest, ADropReachesOnlyATargetThatTakesDropsOfADraggableWidget) {
  auto& target = *Rect("target").AddComponent<UIDrag>();
  std::vector<SceneObject*> dropped;
  target.DropCallback().Add([&](const ScriptValue&, SceneObject* go) { dropped.push_back(go); });
  SceneObject& card = Rect("card");
  card.AddComponent<UIDrag>();
  SceneObject& plain = Rect("plain");

  PointerEvent event;
  event.pointerDrag = &card;
  // The card is draggable, but the target does not take drops yet.
  target.OnDrop(event);
  target.SetIsCanDrop(true);
  // Now the target is willing, but the dragged object has no drag component and must be turned
  // away.
  event.pointerDrag = &plain;
  target.OnDrop(event);
  EXPECT_TRUE(dropped.empty());
  event.pointerDrag = &card;
  target.OnDrop(event);
  EXPECT_EQ(dropped, std::vector<SceneObject*>{&card});
}

TEST_F(DragHelpersTest, APressedWidgetComesToTheFrontWhileThePointerIsOverIt) {
  SceneObject& row = Rect("row");
  std::vector<SceneObject*> siblings;
  for (const char* name : {"a", "b", "c", "d", "e"}) siblings.push_back(&Rect(name, &row));
  auto& press = *siblings[1]->AddComponent<PressActivator>();
  auto& capped = *siblings[3]->AddComponent<PressActivator>();
  // Moving to the front then means index 2, the last of the first three places, even though this
  // widget starts behind it at 3.
  capped.count = 3;
  RunFrames();
  const auto index = [](const Component& c) { return c.GetTransform().SiblingIndex(); };

  PointerEvent event;
  press.OnPointerEnter(event);
  EXPECT_EQ(index(press), 1) << "no press, no move";
  press.OnPointerDown(event);
  EXPECT_EQ(index(press), 4);
  // Leaving gives the old place back while the press is still on, which is why coming back below
  // lifts the widget again without a new press.
  press.OnPointerExit(event);
  EXPECT_EQ(index(press), 1);
  press.OnPointerEnter(event);
  EXPECT_EQ(index(press), 4);
  press.OnPointerUp(event);
  EXPECT_EQ(index(press), 1);

  capped.OnPointerDown(event);
  EXPECT_EQ(index(capped), 2) << "a count of its own caps the front place";
  // Disabling stands in for the release that may never come: it restores the place and clears the
  // press.
  capped.SetEnabled(false);
  EXPECT_EQ(index(capped), 3);
  EXPECT_FALSE(capped.is_click);
}

}  // namespace
}  // namespace Engine
