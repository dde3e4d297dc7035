/*
 * Checks which objects hear which pointer and key events, and in what order. Targets cover
 * vertical strips of the screen and append what they hear to one shared string; device input is
 * replayed from short text steps, and the string is compared with the expected sequence. Only x
 * decides whether a strip is hit, so the y of 9 in the steps has no effect.
 */
#include "platform/input/events/event_system.h"

#include "platform/input/events/event_dispatch.h"
#include "platform/input/events/gestures.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/scene_object.h"
#include "tests/support/replay.h"

namespace Engine {
namespace {

/// A target that covers a strip of the screen and writes down what it hears.
class Probe : public Component, public EventHandler, public IRaycaster {
  ENGINE_OBJECT(Probe, Component);

 public:
  // Shared by the probes, so that one string shows the order of events across objects.
  static inline std::string heard;

  EventKinds kinds;
  float left = 0, right = 0;
  int sortingOrder = 0;
  std::function<void(std::string_view)> react;

  EventKinds HandledEvents() const override { return kinds; }
  void OnPointerEnter(PointerEvent&) override { Hear("enter"); }
  void OnPointerExit(PointerEvent&) override { Hear("exit"); }
  void OnPointerDown(PointerEvent&) override { Hear("down"); }
  void OnPointerUp(PointerEvent&) override { Hear("up"); }
  void OnPointerClick(PointerEvent&) override { Hear("click"); }
  void OnInitializePotentialDrag(PointerEvent&) override { Hear("init"); }
  void OnBeginDrag(PointerEvent&) override { Hear("begin"); }
  void OnDrag(PointerEvent&) override { Hear("drag"); }
  void OnEndDrag(PointerEvent&) override { Hear("end"); }
  void OnDrop(PointerEvent&) override { Hear("drop"); }
  void OnScroll(PointerEvent&) override { Hear("scroll"); }
  void OnSelect(BaseEvent&) override { Hear("select"); }
  void OnDeselect(BaseEvent&) override { Hear("deselect"); }
  void OnUpdateSelected(BaseEvent& event) override { event.Use(); }
  void OnMove(MoveEvent& event) override { Hear(fmt::format("move{}", int(event.moveDir))); }
  void OnSubmit(BaseEvent&) override { Hear("submit"); }
  void OnCancel(BaseEvent&) override { Hear("cancel"); }

  bool IsActiveAndEnabled() const override { return Component::IsActiveAndEnabled(); }
  Camera* EventCamera() const override { return nullptr; }
  void Raycast(const PointerEvent& event, std::vector<RaycastResult>& results) override {
    // The left edge is inside and the right one is not, so the strips 0 to 300 and 300 to 400
    // never both hit. A probe left at 0 and 0 covers nothing.
    if (event.position.x >= left && event.position.x < right)
      results.push_back({.gameObject = &GetObject(), .index = int(results.size()), .sortingOrder = sortingOrder});
  }

 private:
  void OnEnable() override { Raycasters::Add(*this); }
  void OnDisable() override { Raycasters::Remove(*this); }

  void Hear(std::string_view what) {
    heard += fmt::format("{}.{} ", Name(), what);
    // Comes last because a reaction may throw or destroy this very probe; the event is on record
    // by then, and no member is touched afterwards.
    if (react) react(what);
  }
};

class EventSystemTest : public EngineTest {
 protected:
  using enum EventKind;

  static Probe& Add(const char* name, EventKinds kinds, float left, float right, Probe* parent = nullptr) {
    Probe& probe = *New<SceneObject>(name)->AddComponent<Probe>();
    probe.kinds = kinds;
    probe.left = left;
    probe.right = right;
    if (parent) {
      probe.GetTransform().SetParent(&parent->GetTransform());
      // Strips of parent and child overlap, and the higher order puts the child in front.
      probe.sortingOrder = parent->sortingOrder + 1;
    }
    return probe;
  }

  static std::string Heard(std::string_view steps) {
    Probe::heard.clear();
    Replay(steps);
    return Probe::heard;
  }

  EventSystem& system = *New<SceneObject>()->AddComponent<EventSystem>();
};

TEST_F(EventSystemTest, FollowsAFingerFromPressToRelease) {
  Probe& list =
      Add("list", {PointerEnter, PointerExit, InitializePotentialDrag, BeginDrag, EventKind::Drag, EndDrag}, 0, 300);
  Probe& button = Add("button", {PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick}, 0, 100, &list);
  Add("label", {}, 0, 50, &button);
  Add("bin", {Drop}, 300, 400);
  // x 20 is over the label, which handles nothing, so events go up to its parents: the button
  // takes the press, and the list, which has the drag handlers, prepares for a drag.
  const std::string press = "button.enter list.enter button.down list.init ";

  // From the press at x 20, a move of 10 is still a click, while one of 40 becomes a drag and
  // costs the button its click, although the finger is still over it. Over the bin, the drop comes
  // before the end of the drag. A cancelled touch gives an up but no click.
  const std::pair<const char*, const char*> cases[] = {
      {"1 touch 0 end 20 9", "button.up button.click button.exit list.exit "},
      {"1 touch 0 move 30 9\n2 touch 0 end 30 9", "button.up button.click button.exit list.exit "},
      {"1 touch 0 move 60 9\n2 touch 0 end 60 9", "list.begin list.drag button.up list.end button.exit list.exit "},
      {"1 touch 0 move 350 9\n2 touch 0 end 350 9",
       "button.exit list.exit list.begin list.drag button.up bin.drop list.end "},
      {"1 touch 0 cancel 20 9", "button.up button.exit list.exit "},
  };
  for (const auto& [steps, expected] : cases)
    EXPECT_EQ(Heard(std::string("0 touch 0 begin 20 9\n") + steps), press + expected) << steps;
}

TEST_F(EventSystemTest, AClickNeedsItsPressAndReleaseOnOneHandler) {
  Probe& outer = Add("outer", {PointerClick}, 0, 200);
  Add("inner", {PointerDown}, 0, 100, &outer);

  EXPECT_EQ(Heard("0 click 150 9"), "outer.click ");
  // The press goes to inner while the click would belong to outer, and such a mismatch gives no
  // click. At 150 nothing handles a press, so the click handler itself stands for it.
  EXPECT_EQ(Heard("0 click 50 9"), "inner.down ");
  EXPECT_EQ(Heard("0 press 150 9\n1 release 250 9"), "");
  EXPECT_EQ(Heard("0 touch 1 begin 150 9\n0 touch 2 begin 160 9\n1 touch 1 end 150 9\n1 touch 2 end 160 9"),
            "outer.click outer.click ");

  Replay("0 press 150 9");
  Input::Push(Device::FocusLost{});
  // A wheel step of zero just makes a frame run, in which the lost focus must drop the press
  // without a click.
  EXPECT_EQ(Heard("1 wheel 0 0"), "");
}

TEST_F(EventSystemTest, TheMouseHoversAndScrolls) {
  Add("a", {PointerEnter, PointerExit, Scroll}, 0, 100);
  EXPECT_EQ(Heard("0 move 50 9\n1 wheel 0 1"), "a.enter a.scroll ");
  EXPECT_TRUE(system.IsPointerOverObject());
  EXPECT_TRUE(system.IsPointerOverObject(0));
  EXPECT_EQ(Heard("0 move 150 9"), "a.exit ");
  EXPECT_FALSE(system.IsPointerOverObject());
}

TEST_F(EventSystemTest, KeysGoToTheSelectedObjectUntilAPressElsewhere) {
  Probe& field = Add("field", {Select, Deselect, Move, Submit, Cancel}, 0, 100);
  system.SetSelectedObject(&field.GetObject());

  EXPECT_EQ(Heard("0 click 50 9\n2 key RightArrow\n3 key Return\n4 key Escape"),
            "field.move2 field.submit field.cancel ");
  field.kinds = field.kinds | EventKinds{UpdateSelected};
  // The probe now uses up the UpdateSelected event, and that keeps Return from becoming a submit.
  EXPECT_EQ(Heard("0 key Return"), "");
  EXPECT_EQ(Heard("0 click 150 9"), "field.deselect ");
  EXPECT_EQ(system.SelectedObject(), nullptr);
}

TEST_F(EventSystemTest, AHandlerMayFailOrDestroyItsObject) {
  Probe& first = Add("a", {PointerDown, PointerClick, PointerExit}, 0, 100);
  // This second probe has an empty strip, so it hears the press only as a handler on the same
  // object as the first.
  first.GetObject().AddComponent<Probe>()->kinds = {PointerDown};

  first.react = [](std::string_view) { throw std::runtime_error("broken handler"); };
  ExpectLog("broken handler");
  // A throw is logged; it neither keeps the second handler from its down nor stops the click.
  EXPECT_EQ(Heard("0 click 50 9"), "a.down a.down a.click ");

  first.react = [&](std::string_view) { DestroyImmediate(&first.GetObject()); };
  // The first handler destroys the object, so neither the second handler's down nor the click
  // follows. `first` dangles from here on.
  EXPECT_EQ(Heard("0 click 50 9"), "a.down ");
}

TEST_F(EventSystemTest, ATouchSourceReplacesTheDevicesAndMayDropAFinger) {
  struct Source : TouchSource {
    int TouchCount() const override { return count; }
    Touch GetTouch(int) const override { return {.fingerId = 5, .position = {50, 9}, .phase = TouchPhase::Moved}; }
    int count = 1;
  };
  // A local class cannot have static data members, so its Type, with parent and factory, is built
  // beside it.
  static constexpr Type kSourceType{"Source", &TouchSource::kType, &Detail::Create<Source>};
  auto& source = *static_cast<Source*>(system.GetObject().AddComponent(kSourceType));
  Add("a", {PointerDown, PointerUp, PointerClick}, 0, 100);

  // The source never reports Began: a finger seen for the first time counts as pressed. One that
  // vanishes without Ended is released, but without a click.
  EXPECT_EQ(Heard("1 wheel 0 0"), "a.down ");
  EXPECT_TRUE(system.IsPointerOverObject(5));
  source.count = 0;
  EXPECT_EQ(Heard("1 wheel 0 0"), "a.up ");
}

TEST_F(EventSystemTest, ATapOnTheInterfaceIsNoGesture) {
  Add("a", {}, 0, 100);
  int taps = 0, starts = 0;
  Gestures::On(GestureType::SimpleTap).Add([&](const Gesture&) { ++taps; });
  Gestures::On(GestureType::TouchStart).Add([&](const Gesture&) { ++starts; });
  // The first click lands on "a", which covers the screen there although it handles nothing, so it
  // is a touch start but no tap.
  Replay("0 click 50 9\n+1 click 150 9");
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(starts, 2);
}

TEST_F(EventSystemTest, TheStopSwitchesHideHits) {
  Add("a", {}, 0, 100);
  const auto hits = [](int finger) {
    PointerEvent event;
    event.pointerId = finger;
    std::vector<RaycastResult> results;
    Raycasters::RaycastAll(event, results);
    return !results.empty();
  };

  Raycasters::UseRycastStopOptimizeInGestureSwipe(3);
  Raycasters::SetIsUseRaycastStopOptimize(true);
  RunFrames();
  // The stop for finger 3 takes hold only after a second frame, while lifting it works at once.
  // Finger 2 keeps its hits throughout.
  EXPECT_TRUE(hits(3));
  RunFrames();
  EXPECT_FALSE(hits(3));
  EXPECT_TRUE(hits(2));
  EXPECT_TRUE(Raycasters::IsRaycastHitAny({}));
  Raycasters::UnUseRycastStopOptimizeInGestureSwipe(3);
  EXPECT_TRUE(hits(3));
  Raycasters::SetIsUseRaycastStopOptimize(false);

  Raycasters::SetIsUseRaycastStopDebug(true);
  EXPECT_FALSE(Raycasters::IsRaycastHitAny({}));
  Raycasters::SetIsUseRaycastStopDebug(false);
}

}  // namespace
}  // namespace Engine
