/*
 * Replays pointer input on windows of buttons and related components, and compares what the
 * listeners wrote to the script log with what should have been reached. Com also makes a component
 * a global under the given name, which lets the Lua snippets add listeners to it. Heard empties
 * the log, so each check covers only the input since the one before. Several listeners change or
 * close what is calling them, to show that a click in progress survives it.
 */
#include "foundation/tables/bridge.h"
#include "foundation/tables/system_infos.h"
#include "platform/input/events/event_dispatch.h"
#include "tests/ui/controls/control_test.h"
#include "ui/controls/pointer/rgui_button.h"
#include "ui/controls/pointer/rgui_click_sounds.h"
#include "ui/controls/pointer/rgui_clickable.h"
#include "ui/controls/pointer/rgui_event_trigger.h"

namespace Quorvel {
namespace {

using Buttons = ControlTest;

// Siblings with this box cover one another exactly, so a click at the centre meets the last of
// them first.
constexpr Rect kBox{0, 0, 100, 100};
constexpr std::string_view kButton = R"("Image": {}, "Button": {})";

TEST_F(Buttons, AClickReachesTheNearestEnabledHandlerAndOnlyAnInteractableButtonFires) {
  Open({Node("outer", {0, 0, 300, 300}, kButton,
             {Node("inner", kBox, kButton, {Node("icon", kBox, R"("Image": {})")})})});
  Com<RGUIButton>("outer", ComType::Button, "outer");
  Com<RGUIButton>("outer/inner", ComType::Button, "inner");
  // The inner button gets two listeners, and only the second is expected to be heard: adding one
  // replaces the one before.
  ASSERT_TRUE(
      RunLua("outer:AddClickListener(Hear('outer')) inner:AddClickListener(Hear('old')) "
             "inner:AddClickListener(Hear('inner'))"));

  // The cases share one window and their changes add up. A button that isn't interactable still
  // takes the click and keeps it from the outer one; a disabled button lets it through.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"", "", "inner "},
      {"", " right", ""},
      {"inner.interactable = false", "", ""},
      {"inner.enabled = false", "", "outer "},
  };
  for (const auto& [change, button, expected] : cases) {
    ASSERT_TRUE(RunLua(change));
    Replay("0 click " + Point("outer/inner/icon") + button);
    EXPECT_EQ(Heard(), expected) << change << button;
  }
}

TEST_F(Buttons, AListenerMayFailClearItselfOrCloseItsWindowAndNoneOfItsChainsIsLeftForTheNextLife) {
  Open({Node("ok", kBox, R"("Image": {}, "Button": {}, "EventTriggerListener": {})")});
  const RGUIButton* firstLife = &Com<RGUIButton>("ok", ComType::Button, "ok");
  auto& trigger = Com<RGUIEventTriggerListener>("ok", ComType::EventTriggerListener, "trigger");
  trigger.Triggers()->items.push_back(std::make_shared<RGUIEventTrigger::Entry>());
  // Destroys the window at once, while the button's click is still being handled.
  globals.Function("Close", [](RGUICom& com) { RGUIGameObjects::DestroyImmediate(com.node->parent->GetGameObject()); });
  // The first click puts a new listener in place of the running one and then fails. The second
  // click runs that new listener, which closes the window.
  ASSERT_TRUE(RunLua(R"(
    trigger:AddPointerClickListener(function() Hear("trigger")() end)
    ok:AddClickListener(function()
      ok:AddClickListener(function() ok.interactable = false Close(ok) Hear("closed")() end)
      error("first click")
    end))"));
  ExpectLog("first click");
  const std::string click = "0 click " + Point("ok");

  Replay(click);
  // The error in the button's listener must not keep the trigger on the same node from hearing the
  // click.
  EXPECT_EQ(Heard(), "trigger ");
  Replay(click);
  EXPECT_EQ(Heard(), "closed trigger ");

  Reopen();
  auto& button = Com<RGUIButton>("ok", ComType::Button);
  // The rest proves something only if the pool handed back the very object that was used before.
  ASSERT_EQ(&button, firstLife);
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  Replay(click);
  // The first life ended with `interactable` false, so a click that counts shows that this was
  // reset too.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Heard(), "");
  EXPECT_EQ(trigger.Triggers()->items.size(), 1u) << "the entries are not the listener's own, and stay";
}

TEST_F(Buttons, ScriptsAddToATriggersOwnEntriesAndMayDropThemWithNil) {
  Open({Node("ok", kBox, R"("Image": {}, "EventTriggerListener": {})")});
  auto& trigger = Com<RGUIEventTriggerListener>("ok", ComType::EventTriggerListener, "trigger");
  // rawequal asks that each read of `triggers` gives the same script object, so that an entry
  // added through `entries` reaches the component's own list.
  ASSERT_TRUE(RunLua(R"(
    local entries = trigger.triggers
    assert(rawequal(entries, trigger.triggers) and entries.Count == 0)
    local entry = Engine.Events.EventTrigger.Entry()
    entry.eventID = Engine.Events.EventKind.Submit
    entry.callback:AddListener(function() Hear("submit")() end)
    entries:Add(entry))"));
  BaseEvent submit;
  EventDispatch::Send(trigger.GetGameObject(), EventKind::Submit, submit);
  EXPECT_EQ(Heard(), "submit ");
  // Assigning nil empties the list, and reading it afterwards gives a list with no entries instead
  // of nil.
  ASSERT_TRUE(RunLua("trigger.triggers = nil assert(trigger.triggers.Count == 0)"));
  EventDispatch::Send(trigger.GetGameObject(), EventKind::Submit, submit);
  EXPECT_EQ(Heard(), "");
}

TEST_F(Buttons, AListenerMayReleaseItsLiveButtonAndLaterPressesDoNothing) {
  Open({Node("ok", kBox, R"("Button": {}, "ButtonClickScale": {"clickDownScale": 0.5})")});
  Com<RGUIButton>("ok", ComType::Button, "ok");
  // The button is released from inside its own click, and the listener must still run to its end.
  ASSERT_TRUE(RunLua("ok:AddClickListener(function() ok:Release() Hear('released')() end)"));
  const std::string click = "0 click " + Point("ok");
  Replay(click);
  EXPECT_EQ(Heard(), "released ");
  Replay(click + "\n+1 click " + Point("ok"));
  RunFrames(5);
  EXPECT_EQ(Heard(), "");
}

TEST_F(Buttons, APassedClickSubmitsAndClicksOnlyTheNextObjectDown) {
  constexpr std::string_view kPass = R"("UIBlock": {}, "PassPointerClickEvent": {})";
  Open({Node("bottom", kBox, kButton), Node("middle", kBox, kButton), Node("top", kBox, kPass)});
  Com<RGUIButton>("bottom", ComType::Button, "bottom");
  Com<RGUIButton>("middle", ComType::Button, "middle");
  ASSERT_TRUE(RunLua("bottom:AddClickListener(Hear('bottom')) middle:AddClickListener(Hear('middle'))"));
  Click(RectAt("top"));
  // The passer sends both a submit and a click, and the button answers each, hence "middle" twice.
  // The bottom button hears neither.
  EXPECT_EQ(Heard(), "middle middle ");

  // The second passer finds itself to be the next object down, and must stop there.
  NodeAt("middle").GetOrAddCom(ComType::PassPointerClickEvent);
  Click(RectAt("top"));
  EXPECT_THAT(Heard(), testing::Not(testing::HasSubstr("bottom")));
}

TEST_F(Buttons, ThePressScaleNeedsAnInteractableControlAndDisablingEndsItsTween) {
  Open({Node("ok", kBox, R"("Button": {}, "ButtonClickScale": {"clickDownScale": 0.5})")});
  // Steps a few frames first, since the scale is reached by a tween and not at once.
  const auto scale = [&] {
    RunFrames(5);
    return RectAt("ok").LocalScale().x;
  };

  Replay("0 press " + Point("ok"));
  EXPECT_EQ(scale(), 0.5f) << "a node without a graphic gets a block to be hit by";
  Replay("0 release " + Point("ok"));
  EXPECT_EQ(scale(), 1);

  Replay("0 press " + Point("ok"));
  NodeAt("ok").SetGoActive(false);
  // The node was hidden while pressed, so its scale must return to 1 and not stay on the way to
  // 0.5.
  EXPECT_EQ(scale(), 1);

  NodeAt("ok").SetGoActive(true);
  Com<RGUIButton>("ok", ComType::Button).interactable = false;
  // Lets go of the pointer still held from the press above, so that the one at 2 is a new press.
  Replay("0 release 0 0\n2 press " + Point("ok"));
  EXPECT_EQ(scale(), 1);
}

TEST_F(Buttons, ASoundPlaysOnlyFromBundles) {
  Open({Node("ok", kBox, R"("Image": {}, "ButtonClickSound": {"audioPath": "ui/tick.mp3"}, "ClickSound": {})")});
  std::string played;
  // The comma operator notes the path and then returns null as the clip.
  WebGLBridge::PlayAudioClip = [&](const std::string& path, bool, auto) { return played += path, nullptr; };
  // The ClickSound component was given no path, so this must not be called in either round.
  RGUIClickSound::OnClick = [&](auto, auto) { played += "a sound with no name"; };

  // The round without bundles must add nothing, which leaves the path in `played` just once.
  for (bool isAssetBundle : {true, false}) {
    SystemInfos::s_isAssetBundle = isAssetBundle;
    Click(RectAt("ok"));
  }
  // Both callbacks are static and refer to the local `played`, so they must be gone before it is.
  WebGLBridge::PlayAudioClip = nullptr;
  RGUIClickSound::OnClick = nullptr;
  EXPECT_EQ(played, "ui/tick.mp3");
}

TEST_F(Buttons, AClickableFindsItsOwner) {
  Open({Node("npc", kBox, R"("ClickableObject": {})",
             {Node("body", kBox, R"("Clickable": {"owner": "npc"})"), Node("stray", kBox, R"("Clickable": {})")})});
  Com<RGUIClickableObject>("npc", ComType::ClickableObject, "npc");
  ASSERT_TRUE(RunLua("npc:SetClickListener(Hear('npc'))"));

  Com<RGUIClickable>("npc/body", ComType::Clickable).GetOwner()->TriggerClick();
  EXPECT_EQ(Heard(), "npc ");
  // Lying under the npc isn't enough: stray names no owner and so has none.
  EXPECT_EQ(Com<RGUIClickable>("npc/stray", ComType::Clickable).GetOwner(), nullptr);
}

}  // namespace
}  // namespace Quorvel
