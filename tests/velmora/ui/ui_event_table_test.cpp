/*
 * Checks how bind components turn pointer and value events on a widget into named events of a
 * table on an object above it. The fixture puts one table on a window; tests hang widgets below
 * it, send events through the dispatcher and compare one string that the recording listeners
 * append to. That string shows order and repetition as well as arrival. A name must be among those
 * given to SetEvents before a listener or a bind can use it.
 */
#include "platform/input/events/event_dispatch.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "velmora/ui/ui_event_binds.h"
#include "widgets/controls/button.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/toggle.h"

namespace Velmora {
namespace {

class UIEventTableTest : public EngineTest {
 protected:
  // The body runs after the members below are built, so the table is already there. The doubled
  // "close" is deliberate and must act as a single event.
  UIEventTableTest() { table.SetEvents({"close", "close", "Open", "slid"}); }

  SceneObject& Child(std::string_view name, SceneObject& parent) {
    SceneObject& child = *New<SceneObject>(name);
    child.GetTransform().SetParent(&parent.GetTransform());
    return child;
  }
  // The tag is copied into the delegate, but the log belongs to the fixture, so a delegate must
  // not be called after the test object is gone.
  SignalDelegate Record(std::string tag) {
    return [this, tag](std::span<const SignalArgument> args) {
      heard += tag;
      for (const SignalArgument& arg : args) {
        // Three characters are enough for the values used here: 0.5 prints as "0.500000" and is
        // cut to "0.5".
        if (const float* value = std::get_if<float>(&arg)) heard += "=" + std::to_string(*value).substr(0, 3);
        if (const bool* isOn = std::get_if<bool>(&arg)) heard += *isOn ? "=on" : "=off";
      }
      heard += " ";
    };
  }
  // Goes through the dispatcher and not straight to a bind, so whichever handlers sit on the
  // object get the event.
  static void Send(SceneObject& object, EventKind kind) {
    PointerEvent event;
    EventDispatch::Send(&object, kind, event);
  }

  // The order of these members matters, since the table is added to the window made just before
  // it.
  SceneObject& window = *New<SceneObject>("Window");
  UIEventTable& table = *window.AddComponent<UIEventTable>();
  std::string heard;
};

TEST_F(UIEventTableTest, NamesAreExactAndARepeatedNameIsOneEvent) {
  SceneObject& first = Child("First", window);
  SceneObject& second = Child("Second", window);
  first.AddComponent<UIEventBindClick>()->eventName = "close";
  second.AddComponent<UIEventBindClick>()->eventName = "close";
  auto& capital = *Child("Third", window).AddComponent<UIEventBindClick>();
  capital.eventName = "Close";

  table.ListenEvent("close", Record("close"));
  // "Close" differs from "close" in case alone and is not in the table, yet the handle returned
  // for it must still be fit to dispose of.
  SignalHandle missing = table.ListenEvent("Close", Record("Close"));
  Send(first, EventKind::PointerClick);
  Send(second, EventKind::PointerClick);
  Send(capital.GetObject(), EventKind::PointerClick);
  missing.Dispose();
  EXPECT_EQ(heard, "close close ");

  table.ClearEvent("close");
  // Clearing a name the table does not have must do nothing.
  table.ClearEvent("nothing");
  Send(first, EventKind::PointerClick);
  EXPECT_EQ(heard, "close close ");
}

TEST_F(UIEventTableTest, AnOffControlSilencesPointerBindsButNotTheTouchBind) {
  SceneObject& control = Child("Button", window);
  control.AddComponent<Button>()->SetInteractable(false);
  control.AddComponent<UIEventBindClick>()->eventName = "close";
  control.AddComponent<UIEventBindPressDown>()->eventName = "close";
  control.AddComponent<UIEventBindPressUp>()->eventName = "close";
  auto& touch = *control.AddComponent<UIEventBindTouch>();
  touch.downEventName = "Open";
  touch.upEventName = "slid";
  table.ListenEvent("close", Record("press"));
  table.ListenEvent("Open", Record("down"));
  table.ListenEvent("slid", Record("up"));

  // The three kinds come in the order of a real click. With the button off, only the touch bind
  // answers, to the down and the up, and nothing answers to the click.
  for (const EventKind kind : {EventKind::PointerDown, EventKind::PointerUp, EventKind::PointerClick}) {
    Send(control, kind);
  }
  EXPECT_EQ(heard, "down up ");

  control.GetComponent<Button>()->SetInteractable(true);
  // The same bind speaks once the button is interactable again, which shows that the control's
  // state is asked at the time of the event.
  Send(control, EventKind::PointerClick);
  EXPECT_EQ(heard, "down up press ");
}

TEST_F(UIEventTableTest, ValueBindsCarryTheValueAndHearNothingWhileDisabled) {
  SceneObject& sliderObject = Child("Slider", window);
  Slider& slider = *sliderObject.AddComponent<Slider>();
  UIEventBindSlider& bind = *sliderObject.AddComponent<UIEventBindSlider>();
  bind.eventName = "slid";
  SceneObject& toggleObject = Child("Toggle", window);
  Toggle& toggle = *toggleObject.AddComponent<Toggle>();
  toggleObject.AddComponent<UIEventBindToggle>()->eventName = "Open";
  table.ListenEvent("slid", Record("slid"));
  table.ListenEvent("Open", Record("toggle"));

  // The change to 0.25 falls while the bind is off and must not be delivered late when it comes
  // back on; only 0.5 may reach the log.
  bind.SetEnabled(false);
  slider.SetValue(0.25f);
  bind.SetEnabled(true);
  slider.SetValue(0.5f);
  toggle.SetIsOn(!toggle.GetIsOn());
  // The expected text is built from the toggle's state after the flip, so the test does not depend
  // on how a new toggle starts.
  EXPECT_EQ(heard, std::string("slid=0.5 toggle=") + (toggle.GetIsOn() ? "on " : "off "));
}

TEST_F(UIEventTableTest, ListenersMayComeAndGoDuringTheirOwnEvent) {
  SceneObject& control = Child("Button", window);
  control.AddComponent<UIEventBindClick>()->eventName = "close";
  // Both handles are declared ahead of the listener because it captures them by reference and
  // disposes of them while the event is being raised.
  SignalHandle later;
  SignalHandle self;
  self = table.ListenEvent("close", [&](std::span<const SignalArgument>) {
    heard += "first ";
    self.Dispose();
    later.Dispose();
    table.ListenEvent("close", Record("added"));
  });
  later = table.ListenEvent("close", Record("later"));

  // One added during the walk is heard in that same walk; one removed is not.
  Send(control, EventKind::PointerClick);
  EXPECT_EQ(heard, "first added ");
  // The first listener has removed itself, so only the one it added is left and is heard once
  // more.
  Send(control, EventKind::PointerClick);
  EXPECT_EQ(heard, "first added added ");
}

TEST_F(UIEventTableTest, ABindRaisesTheEventsOfItsNearestTableAndIsSilentWithout) {
  SceneObject& inner = Child("Inner", window);
  // The control sits below both tables, and both have "close". The inner one is nearer, so the
  // outer listener must stay silent.
  inner.AddComponent<UIEventTable>()->SetEvents({"close"});
  SceneObject& control = Child("Button", inner);
  control.AddComponent<UIEventBindClick>()->eventName = "close";
  inner.GetComponent<UIEventTable>()->ListenEvent("close", Record("inner"));
  table.ListenEvent("close", Record("outer"));
  Send(control, EventKind::PointerClick);

  // This object has no table above it, and the click must pass without a word or a failure.
  SceneObject& alone = *New<SceneObject>("Alone");
  alone.AddComponent<UIEventBindClick>()->eventName = "close";
  Send(alone, EventKind::PointerClick);
  EXPECT_EQ(heard, "inner ");
}

TEST_F(UIEventTableTest, AKeyBindWarnsOfAnEventItCannotFind) {
  SceneObject& field = Child("Field", window);
  // The field is off while its keys are being set, so the names are looked up only when it is
  // switched on, with the key list complete.
  field.SetActive(false);
  auto& bind = *field.AddComponent<UIEventBindInputFieldKey>();
  bind.SetKeyEvents({{.eventName = "missing", .keyCode = 13}, {.eventName = "close", .keyCode = 27}});
  ExpectLog("Can not find event: missing");
  field.SetActive(true);
  // One warning for two keys: "close" is in the window's table and is found.
  EXPECT_EQ(CountLog("Can not find event"), 1);
  EXPECT_EQ(CountLog("[UIEventBindInputFieldKey]"), 0) << "the warning is the event's name alone";
}

}  // namespace
}  // namespace Velmora
