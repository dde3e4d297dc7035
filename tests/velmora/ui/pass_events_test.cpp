/*
 * These tests check components that sit on an overlay and pass pointer events on to the object
 * beneath it, and blocks that stop the pointer. Listening components write down what reaches their
 * objects, the fixture stacks squares on one canvas, and clicks, drags and replayed presses go in
 * through the event system. The order of the recorded words is the result under test. The Ear
 * keeps its record in static members shared by all its instances, so the fixture clears them
 * before each test.
 */
#include "velmora/ui/pass_events.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvases.h"
#include "platform/input/events/event_system.h"
#include "platform/physics/polygon_collider_2d.h"
#include "tests/support/engine_test.h"
#include "tests/support/replay.h"
#include "widgets/controls/button.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/canvas/graphic_raycaster.h"
#include "widgets/graphics/image.h"

namespace Velmora {
namespace {

/// Hears the drags that reach its object.
class DragEar : public Behaviour, public EventHandler {
  ENGINE_OBJECT(DragEar, Behaviour);

 public:
  EventKinds HandledEvents() const override {
    return {EventKind::InitializePotentialDrag, EventKind::BeginDrag, EventKind::Drag, EventKind::EndDrag};
  }
  void OnInitializePotentialDrag(PointerEvent&) override { Hear("hint"); }
  void OnBeginDrag(PointerEvent&) override { Hear("begin"); }
  void OnDrag(PointerEvent&) override { Hear("drag"); }
  void OnEndDrag(PointerEvent&) override { Hear("end"); }

  std::string heard;

 private:
  /// Each step of the drag once, however many frames it takes.
  void Hear(const char* what) {
    // The trailing space separates the words and is part of the comparison. Two drag frames after
    // a begin give "begin drag ", not "begin drag drag ". Only a direct repeat is dropped, so a
    // second whole drag would be written again.
    const std::string word = std::string(what) + " ";
    if (!heard.ends_with(word)) heard += word;
  }
};

/// Hears every event kind that the passers hand on.
class Ear : public Behaviour, public EventHandler {
  ENGINE_OBJECT(Ear, Behaviour);

 public:
  EventKinds HandledEvents() const override {
    return {EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerClick, EventKind::Submit};
  }
  void OnPointerDown(PointerEvent& event) override { Hear("down", event); }
  void OnPointerUp(PointerEvent& event) override { Hear("up", event); }
  void OnPointerClick(PointerEvent& event) override { Hear("click", event); }
  void OnSubmit(BaseEvent& event) override {
    // The cast relies on the submit being raised with a pointer event, as passing a click does. An
    // ear must not be given a submit that carries a plain BaseEvent.
    Hear("submit", static_cast<PointerEvent&>(event));
    // Thrown after the word is recorded, so a failing submit still shows in the record.
    if (failSubmit) throw std::runtime_error("a submit that fails");
  }

  // One string for all ears, because the tests compare the order of events across objects.
  static inline std::string heard;
  static inline bool failSubmit = false;
  // Kept for comparing addresses only; an event may be gone by the time a test looks, so don't
  // read through these pointers.
  static inline std::vector<const PointerEvent*> carried;

 private:
  void Hear(const char* what, const PointerEvent& event) {
    heard += fmt::format("{}:{} ", GetObject().Name(), what);
    carried.push_back(&event);
  }
};

class PassEventsTest : public EngineTest {
 protected:
  PassEventsTest() {
    Ear::heard.clear();
    Ear::carried.clear();
    Ear::failSubmit = false;
    Canvases::Install();
    CanvasUpdateRegistry::Initialize();
    New<SceneObject>()->AddComponent<EventSystem>();
    canvas.GetObject().AddComponent<Canvas>();
    canvas.GetObject().AddComponent<GraphicRaycaster>();
  }

  /// A 100 by 100 square at the canvas's centre, hit by an image, and listening.
  template <class T = Image>
  T& Add(const char* name, RectTransform& parent) {
    RectTransform& rect = *New<SceneObject>(name, RectTransform::kType)->GetRectTransform();
    // A new child goes last among its siblings and lies above them, so the order of the Add calls
    // is the stacking order: the last one added gets the pointer first.
    rect.SetParent(&parent, false);
    rect.SetLayout({.sizeDelta = {100, 100}});
    rect.GetObject().AddComponent<Ear>();
    return *rect.GetObject().AddComponent<T>();
  }
  static RectTransform& RectOf(const Component& component) { return *component.GetObject().GetRectTransform(); }

  RectTransform& canvas = *New<SceneObject>("Canvas", RectTransform::kType)->GetRectTransform();
};

TEST_F(PassEventsTest, AnOverlayHandsEachEventToTheNextObjectDownOnly) {
  Image& bottom = Add("bottom", canvas);
  // A child of the bottom square and not a sibling, so an event that climbed to the parent would
  // be recorded as "bottom".
  Add("middle", RectOf(bottom));
  UIBlock& top = Add<UIBlock>("top", canvas);
  top.GetObject().AddComponent<PassPointerClickEvent>();
  top.GetObject().AddComponent<PassPointerDownEvent>();
  top.GetObject().AddComponent<PassPointerUpEvent>();
  RunFrames();

  Click(RectOf(top));
  EXPECT_EQ(Ear::heard, "top:down middle:down top:up middle:up top:click middle:submit middle:click ")
      << "the middle one's parent hears nothing";
  // The record numbers from 0: 4 is the top's click, 5 the middle's submit and 6 the middle's
  // click. All three must point to one event object.
  ASSERT_EQ(Ear::carried.size(), 7u);
  EXPECT_EQ(Ear::carried[5], Ear::carried[4]) << "the submit carries the click's own event";
  EXPECT_EQ(Ear::carried[6], Ear::carried[4]);
}

TEST_F(PassEventsTest, ASubmitThatFailsPassesNoClickAndLeavesTheOverlayWorking) {
  Add("bottom", canvas);
  UIBlock& top = Add<UIBlock>("top", canvas);
  top.GetObject().AddComponent<PassPointerClickEvent>();
  RunFrames();
  // The exception does not leave Click; it ends up in the log, which is why it is expected there.
  ExpectLog("a submit that fails");
  Ear::failSubmit = true;
  // The submit goes out before the click, so when it throws, bottom's click is never sent.
  Click(RectOf(top));
  EXPECT_EQ(Ear::heard, "top:down top:up top:click bottom:submit ") << "the failure ends the pass";

  Ear::heard.clear();
  Ear::failSubmit = false;
  Click(RectOf(top));
  EXPECT_EQ(Ear::heard, "top:down top:up top:click bottom:submit bottom:click ");
}

TEST_F(PassEventsTest, StackedOverlaysEndTheirChainAndAPassWithNothingBelowIsDropped) {
  Add("bottom", canvas);
  Add("middle", canvas).GetObject().AddComponent<PassPointerDownEvent>();
  Add("top", canvas).GetObject().AddComponent<PassPointerDownEvent>();
  RunFrames();
  Replay("0 press " + At(canvas));
  // The top's pass reaches the middle, whose own passer must not send the event further, or bottom
  // would hear it as well.
  EXPECT_THAT(Ear::heard, testing::HasSubstr("middle:down"));
  EXPECT_THAT(Ear::heard, testing::Not(testing::HasSubstr("bottom")));

  // With the two below gone, the top one has nothing to pass to.
  Replay("0 release " + At(canvas));
  // Inactive and last in the stack, so it must neither catch the press nor be chosen as a target.
  Add("hidden", canvas).GetObject().SetActive(false);
  // Destroying at once moves the remaining children up, so index 0 is bottom here and middle on
  // the next line.
  DestroyImmediate(&canvas.GetChild(0)->GetObject());
  DestroyImmediate(&canvas.GetChild(0)->GetObject());
  RunFrames();
  Ear::heard.clear();
  Replay("0 press " + At(canvas));
  EXPECT_EQ(Ear::heard, "top:down ");
}

TEST_F(PassEventsTest, ADragOverAnOverlayDragsTheObjectBelowFromItsFirstHintToItsEnd) {
  auto& below = *Add("below", canvas).GetObject().AddComponent<DragEar>();
  UIBlock& top = Add<UIBlock>("top", canvas);
  top.GetObject().AddComponent<PassDragEvent>();
  RunFrames();
  // The pointer moves 40 units from the centre and the square reaches 50, so it stays over the
  // overlay for the whole drag.
  Drag(RectOf(top), {0, 0}, {40, 0});
  EXPECT_EQ(below.heard, "hint begin drag end ");
}

TEST_F(PassEventsTest, BlocksCatchThePointerOverTheirRectangleOrOnlyInsideTheirPolygon) {
  Add("below", canvas);
  UIBlockPolygon& block = Add<UIBlockPolygon>("block", canvas);
  // The block's own ear is silenced, so an empty record means that the block caught the click and
  // passed nothing on.
  block.GetObject().GetComponent<Ear>()->SetEnabled(false);
  auto& polygon = *block.GetObject().AddComponent<PolygonCollider2D>();
  // The slanted edge runs where x + y = 0. The click at (-30, -30) sums to -60 and is inside; the
  // one at (30, 30) sums to 60 and falls through, though both are within the square.
  polygon.points = {{-50, -50}, {50, -50}, {-50, 50}};  // The lower left half.
  RunFrames();

  Click(RectOf(block), {-30, -30});
  EXPECT_EQ(Ear::heard, "");
  Click(RectOf(block), {30, 30});
  EXPECT_THAT(Ear::heard, testing::HasSubstr("below:click"));

  Ear::heard.clear();
  DestroyImmediate(&polygon);
  ExpectLog("UIBlockPolygon needs a PolygonCollider2D on block");
  Click(RectOf(block));
  EXPECT_THAT(Ear::heard, testing::HasSubstr("below:click")) << "without a collider the block lets everything through";

  Ear::heard.clear();
  Add<UIBlock>("cover", canvas).GetObject().GetComponent<Ear>()->SetEnabled(false);
  RunFrames();
  // The polygon block now lets clicks through, so only the cover can have stopped this one. It
  // does so near its corner, 45 of 50 units out, because a UIBlock uses its whole rectangle.
  Click(RectOf(block), {45, 45});
  EXPECT_EQ(Ear::heard, "");
}

}  // namespace
}  // namespace Velmora
