/*
 * Plays pointer and key input against the standard controls on a real canvas and checks their
 * values, looks and callbacks. The fixture sets up the event system, canvas and raycaster that
 * input needs to reach a control, and helpers build controls from plain rectangles. Numeric
 * changes are collected in one list, so a test sees each notification in order and also those that
 * should not have come. Layout must have run before a control's place is used, which is why most
 * tests run frames before the first click.
 */
#include "foundation/tables/bridge.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/input/events/event_system.h"
#include "tests/support/replay.h"
#include "tests/support/script_test.h"
#include "widgets/controls/button.h"
#include "widgets/controls/control_bindings.h"
#include "widgets/controls/dropdown.h"
#include "widgets/controls/joystick.h"
#include "widgets/controls/scrollbar.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/canvas/graphic_raycaster.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/text.h"

namespace Engine {
namespace {

using testing::ElementsAre;

class ControlsTest : public ScriptTest {
 protected:
  ControlsTest() {
    Canvases::Install();
    CanvasUpdateRegistry::Initialize();
    // Replayed input is handed out by this event system, and the raycaster below finds the control
    // under the pointer.
    New<SceneObject>()->AddComponent<EventSystem>();
    canvas.GetObject().AddComponent<Canvas>();
    canvas.GetObject().AddComponent<GraphicRaycaster>();
  }

  static RectTransform& AddRect(RectTransform& parent, Vector2 size, Vector2 position = {}, const char* name = "") {
    RectTransform& rect = *New<SceneObject>(name, RectTransform::kType)->GetRectTransform();
    rect.SetParent(&parent, false);
    rect.SetLayout({.anchoredPosition = position, .sizeDelta = size});
    return rect;
  }

  /// A control with an image to be hit by.
  template <class T>
  static T& Add(RectTransform& parent, Vector2 size, Vector2 position = {}, const char* name = "") {
    SceneObject& object = AddRect(parent, size, position, name).GetObject();
    object.AddComponent<Image>();
    // Asking for an Image gives back the one just added and not a second one, which lets a test
    // use this helper for a bare image too.
    return *object.GetOrAddComponent<T>();
  }

  static RectTransform& RectOf(const Component& component) { return *component.GetObject().GetRectTransform(); }

  /// 200 by 40, with a list of 200 by 300 below it whose items are 50 high.
  Dropdown& AddDropdown(Vector2 position) {
    auto& dropdown = Add<Dropdown>(canvas, {200, 40}, position);
    dropdown.captionText = AddRect(RectOf(dropdown), {}).GetObject().AddComponent<Text>();
    RectTransform& list = AddRect(RectOf(dropdown), {});
    // Anchored along the lower edge of the dropdown with the pivot at its own top, so the list
    // hangs down from that edge.
    list.SetLayout({.anchorMin = {0, 0}, .anchorMax = {1, 0}, .sizeDelta = {0, 300}, .pivot = {0.5f, 1}});
    RectTransform& content = AddRect(list, {});
    // Fixed to the top of the list and one item high.
    content.SetLayout({.anchorMin = {0, 1}, .anchorMax = {1, 1}, .sizeDelta = {0, 50}, .pivot = {0.5f, 1}});
    dropdown.itemText = AddRect(RectOf(Add<Toggle>(content, {200, 50})), {}).GetObject().AddComponent<Text>();
    dropdown.templateRect = &list;
    // The template itself must stay out of sight; the dropdown shows a list made from it.
    list.GetObject().SetActive(false);
    dropdown.AddOptions({"one", "two", "three"});
    dropdown.OnValueChanged()->Add(hear);
    RunFrames();
    return dropdown;
  }

  RectTransform& canvas = *New<SceneObject>("Canvas", RectTransform::kType)->GetRectTransform();
  std::vector<float> heard;
  // A std::function and not a method, so that one listener can be handed to controls of different
  // kinds.
  std::function<void(float)> hear = [this](float value) { heard.push_back(value); };
};

TEST_F(ControlsTest, AButtonClicksOnlyForTheLeftButtonAndWhileItsGroupsAllow) {
  auto& button = Add<Button>(canvas, {100, 100});
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  RunFrames();

  Click(RectOf(button));
  // The right button on the same spot must leave the count at one.
  Replay("0 click " + At(RectOf(button)) + " right");
  EXPECT_EQ(clicks, 1);
  Replay("0 key Return");
  EXPECT_EQ(clicks, 2) << "the click selected it";

  // The group sits on the canvas above the button, so the button itself is still marked
  // interactable and only its surroundings forbid the click.
  canvas.GetObject().AddComponent<CanvasGroup>()->SetInteractable(false);
  Click(RectOf(button));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, TheTintFollowsTheStateAndIsUndoneByDisabling) {
  using State = Selectable::State;
  auto& button = Add<Button>(canvas, {100, 100});
  // Ten frames let a fade between two colours finish before the colour is read.
  const auto tint = [&] {
    RunFrames(10);
    return button.TargetGraphic()->GetCanvasRenderer().GetColor();
  };
  button.SetLook(State::Highlighted, {Color::Red()});
  button.SetLook(State::Pressed, {Color::Green()});
  button.SetLook(State::Disabled, {Color::Blue()});
  EXPECT_EQ(tint(), Color::White());

  Replay("0 move " + At(RectOf(button)));
  EXPECT_EQ(tint(), Color::Red());
  Replay("0 press " + At(RectOf(button)));
  EXPECT_EQ(tint(), Color::Green());
  // The pointer is still down on the button here, so the disabled look has to win over the pressed
  // one.
  canvas.GetObject().AddComponent<CanvasGroup>()->SetInteractable(false);
  EXPECT_EQ(tint(), Color::Blue());
  // Disabling the component must take its tint off the graphic, or the last colour would stay
  // behind.
  button.SetEnabled(false);
  EXPECT_EQ(tint(), Color::White());
}

TEST_F(ControlsTest, ASliderJumpsToAPressOnItsTrackAndKeepsTheGrabPointOfItsHandle) {
  auto& slider = Add<Slider>(canvas, {200, 40});
  slider.maxValue = 100;
  slider.fillRect = &AddRect(RectOf(slider), {});
  slider.handleRect = &AddRect(RectOf(slider), {40, 0});
  slider.OnValueChanged().Add(hear);
  slider.Refresh();
  RunFrames();

  // The track is 200 wide and the click lands 50 left of its centre, so 50 from the start: a
  // quarter, or 25 of 100.
  Click(RectOf(slider), {-50, 0});
  // The handle is grabbed 10 off its centre and moved 100 in two steps. Each step of 50 is a
  // quarter of the track, giving 50 and 75; taking the handle's centre to the pointer would add
  // the 10 to the value.
  Drag(*slider.handleRect, {10, 0}, {110, 0}, 2);
  EXPECT_THAT(heard, ElementsAre(25, 50, 75));
  EXPECT_EQ(slider.fillRect->Size(), (Vector2{150, 40}));

  slider.direction = SlideDirection::TopToBottom;
  slider.handleRect = nullptr;
  // Now the 40 of height count. A point 10 above the centre is 10 below the top, again a quarter,
  // and the fill covers the upper quarter from 0.75.
  Click(RectOf(slider), {0, 10});
  EXPECT_EQ(slider.GetValue(), 25);
  EXPECT_EQ(slider.fillRect->AnchorMin(), (Vector2{0, 0.75f}));
}

TEST_F(ControlsTest, AWholeNumberSliderRoundsToEvenAndFillsAFilledImage) {
  auto& slider = Add<Slider>(canvas, {200, 40});
  auto& fill = Add<Image>(RectOf(slider), {});
  fill.SetImageType(ImageType::Filled);
  slider.fillRect = &RectOf(fill);
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.OnValueChanged().Add(hear);

  // 2.5 goes to the even 2, and 1.6 also gives 2, so nothing is told. 99 is held at the maximum of
  // 10, the NaN changes nothing, and 3.5 goes to the even 4.
  for (float input : {2.5f, 1.6f, 99.f, std::nanf(""), 3.5f}) slider.SetValue(input);
  EXPECT_THAT(heard, ElementsAre(2, 10, 4));
  EXPECT_EQ(fill.FillAmount(), 0.4f);
  // A filled image shows the value by its fill amount, 4 of 10, and keeps the full size of the
  // track.
  EXPECT_EQ(RectOf(fill).Size(), (Vector2{200, 40}));
}

TEST_F(ControlsTest, AScrollbarPagesWhileHeldDragsAndSteps) {
  auto& bar = Add<Scrollbar>(canvas, {400, 40});
  // The handle is 20 less than the bar in height, so it is 20 high and leaves room above and below
  // it for a press on the track.
  bar.handleRect = &AddRect(RectOf(bar), {0, -20});
  bar.SetSize(0.25f);
  bar.numberOfSteps = 5;
  bar.GetOnValueChanged().Add(hear);
  RunFrames();

  // Beside the thin handle, which still has to come to rest.
  Replay(fmt::format("0 press {0}\n20 release {0}", At(RectOf(bar), {80, 15})));
  EXPECT_THAT(heard, ElementsAre(0.25f, 0.5f, 0.75f));
  // 150 to the left is half of the 300 the handle can travel, taking 0.75 down to 0.25.
  Drag(*bar.handleRect, {20, 0}, {-130, 0}, 1);
  EXPECT_EQ(bar.GetValue(), 0.25f);
  // The up arrow lies across a horizontal bar and must not change it. Five steps have four gaps,
  // so the right arrow adds 0.25.
  Replay("0 key UpArrow\n1 key RightArrow");
  EXPECT_EQ(bar.GetValue(), 0.5f);
}

TEST_F(ControlsTest, AGroupKeepsExactlyOneToggleOn) {
  auto& group = *canvas.GetObject().AddComponent<ToggleGroup>();
  std::string log;
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    toggles.push_back(&Add<Toggle>(canvas, {50, 50}, {i * 100.f, 0}));
    toggles[i]->SetToggleGroup(&group);
    toggles[i]->OnValueChanged().Add([&log, i](bool isOn) { log += fmt::format("{}{} ", i, isOn ? '+' : '-'); });
  }
  // The log is emptied first, so the returned text holds only what this click caused.
  const auto click = [&](int i) {
    log.clear();
    Click(RectOf(*toggles[i]));
    return log;
  };

  RunFrames();
  EXPECT_TRUE(toggles[0]->GetIsOn());
  // The group has chosen the first toggle by itself, and that choice is not announced.
  EXPECT_EQ(log, "");
  // The old toggle is heard going off before the new one is heard coming on.
  EXPECT_EQ(click(1), "0- 1+ ");
  // Clicking the toggle that is on cannot switch it off, yet its listeners are told again that it
  // is on.
  EXPECT_EQ(click(1), "1+ ");

  // This runs while the group is still busy with another click: turning on 0 turns off 1, whose
  // listener then turns on 2.
  toggles[1]->OnValueChanged().Add([&](bool) { toggles[2]->SetIsOn(true); });
  click(0);
  EXPECT_TRUE(toggles[2]->GetIsOn() && !toggles[0]->GetIsOn()) << "a listener's choice is the later one";

  group.allowSwitchOff = true;
  // With switching off allowed, the group may be left with no toggle on.
  EXPECT_EQ(click(2), "2- ");
}

TEST_F(ControlsTest, ADropdownListsItsOptionsTopDownAndClosesOnAChoiceOrAClickElsewhere) {
  Dropdown& dropdown = AddDropdown({});
  auto& covered = Add<Button>(canvas, {100, 100}, {0, 300});
  covered.onClick.Add([] { ADD_FAILURE() << "the blocker let a click through"; });
  // Points are measured from the dropdown's centre, also when they fall on the open list or beyond
  // it.
  const auto choose = [&](Vector2 point) {
    Click(RectOf(dropdown));
    EXPECT_TRUE(dropdown.IsOpen());
    Click(RectOf(dropdown), point);
    RunFrames(10);
    EXPECT_FALSE(dropdown.IsOpen());
  };

  // The list starts 20 below the centre and its items are 50 high, so the third spans 120 to 170
  // below and 145 is its middle.
  choose({0, -145});
  EXPECT_EQ(dropdown.captionText->GetText(), "three");
  // Choosing the current option again closes the list and tells nobody, so the value 2 is heard
  // once.
  choose({0, -145});
  // This point is on the covered button; the click must close the list and go no further.
  choose({0, 300});
  choose({0, -45});
  EXPECT_THAT(heard, ElementsAre(2, 0));
  // Inactive objects are searched too. Only the screen's own canvas may remain, so nothing brought
  // in by an open list was left behind.
  EXPECT_EQ(canvas.GetObject().GetComponentsInChildren<Canvas>(true).size(), 1u);
}

TEST_F(ControlsTest, ADropdownNearTheBottomOpensUpwardsAndRefusesABadTemplate) {
  Dropdown& dropdown = AddDropdown({0, -560});
  dropdown.Show();
  // The open list is the dropdown's last child, so the inactive template's texts are not among
  // these.
  const auto texts = RectOf(dropdown).LastChild()->GetObject().GetComponentsInChildren<Text>();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->GetText(), "one");
  // The dropdown's centre is at 80 and its top 20 higher. Three items of 50 make a list of 150
  // above that, with the first item's middle 125 up.
  EXPECT_EQ(texts[0]->GetTransform().Position().y, 80 + 20 + 125);

  Dropdown& broken = AddDropdown({});
  // The caption lies outside the template's item, so no copy of an item could show its text
  // through it.
  broken.itemText = broken.captionText;
  ExpectLog("the item text must be on the item");
  broken.Show();
  EXPECT_FALSE(broken.IsOpen());
}

TEST_F(ControlsTest, ScriptListenersMayFailOrDestroyTheirControl) {
  BindInput(globals);
  BindTweens(globals);
  BindControls(globals);
  auto& button = Add<Button>(canvas, {100, 100}, {}, "Button");
  Add<Slider>(canvas, {100, 100}, {0, 200}, "Slider");
  ASSERT_TRUE(RunLua(R"(
    slider = Engine.SceneObject.Find("Slider"):GetComponent(Engine.UI.Slider)
    slider.maxValue = 8
    slider:AddValueChangedListener(function(value) heard = value end)
    local object = Engine.SceneObject.Find("Button")
    local button = object:GetComponent(Engine.UI.Button)
    button:AddClickListener(function() error("first click") end)
    button.onClick:AddListener(function()
      button:AddClickListener(function()
        Engine.Object.DestroyImmediate(object)
        slider:DoValueLiner(0, 8, 0.1, function() done = true end)
      end)
    end))"));
  RunFrames();

  ExpectLog("first click");
  // Kept as text because a listener destroys the button, after which neither it nor its rectangle
  // may be touched.
  const std::string place = At(RectOf(button));
  Replay(fmt::format("0 click {0}\n+1 click {0}\n+9 click {0}", place));
  // The slider's run is started by the very listener that destroys the button, and must still
  // reach 8 and call its end function.
  EXPECT_TRUE(RunLua("assert(done and heard == 8 and slider.value == 8)"));
}

// Where the host page sends touches, the stick hears those and not the gestures, and a touch on the interface is not
// the stick's; elsewhere it hears the gestures and asks the interface nothing.
TEST_F(ControlsTest, AJoystickHearsTheHostsTouchesWhereTheHostSendsThem) {
  using Quorvel::WebGLBridge;
  RectTransform& button = RectOf(Add<Button>(canvas, {100, 100}));
  RunFrames();
  const Vector2 onButton = button.TransformPoint(Vector3{}).XY();
  const Vector2 elsewhere = onButton + Vector2{0, 200};
  const auto openStick = [&](bool hostTouches) {
    WebGLBridge::isUseWebGLTouch = hostTouches;
    RectTransform& holder = AddRect(canvas, {400, 400}, {}, "stick");
    // Kept off until the fields are filled in, so the stick comes on with its mode, thumb and root
    // in place.
    holder.GetObject().SetActive(false);
    RectTransform& root = AddRect(holder, {100, 100}, {}, "root");
    RectTransform& thumb = AddRect(root, {40, 40}, {}, "thumb");
    auto& stick = *holder.GetObject().AddComponent<UIJoystick>();
    stick.thumb = &thumb;
    stick.settings.mode = JoystickMode::Dynamic;
    stick.visibleRoot = &root;
    holder.GetObject().SetActive(true);
    stick.OnDragBegin.Add([this](float, float) { heard.push_back(1); });
    RunFrames();
    return &stick;
  };
  // Ends the finger on both channels, so it works whichever one the stick listens to.
  const auto lift = [](int finger) {
    WebGLBridge::On_WebGLTouchUp.Invoke(finger, {});
    WebGLBridge::On_TouchUp.Invoke(finger, {});
  };

  UIJoystick* stick = openStick(true);
  WebGLBridge::On_TouchStart.Invoke(0, elsewhere);
  EXPECT_TRUE(heard.empty()) << "a gesture, where the host's touches count";
  WebGLBridge::On_WebGLTouchStart.Invoke(1, onButton);
  EXPECT_TRUE(heard.empty()) << "on the button";
  lift(1);
  WebGLBridge::On_WebGLTouchStart.Invoke(2, elsewhere);
  EXPECT_EQ(heard.size(), 1u);
  lift(2);
  DestroyImmediate(&stick->GetObject());

  heard.clear();
  stick = openStick(false);
  WebGLBridge::On_WebGLTouchStart.Invoke(0, elsewhere);
  EXPECT_TRUE(heard.empty()) << "a host touch, where the gestures count";
  WebGLBridge::On_TouchStart.Invoke(1, onButton);
  EXPECT_EQ(heard.size(), 1u) << "the gestures leave the interface out of it";
  DestroyImmediate(&stick->GetObject());
  // These signals are static and outlive the test. A listener left by a destroyed stick would be
  // called by a later touch.
  EXPECT_TRUE(WebGLBridge::On_TouchStart.Empty() && WebGLBridge::On_WebGLTouchStart.Empty());
}

}  // namespace
}  // namespace Engine
