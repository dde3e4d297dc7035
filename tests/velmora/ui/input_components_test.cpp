/*
 * Sends input events to one object and checks what its components do, mostly through Lua listeners
 * that add to a string, so both the order and the number of calls can be compared. It also covers
 * the object helpers that scripts can call, and an image filled from a local test server, where
 * answers come later and frames must run until they do.
 */
#include "velmora/ui/input_components.h"

#include "foundation/objects/object_extensions.h"
#include "platform/graphics/resources/picture.h"
#include "platform/graphics/resources/texture.h"
#include "platform/input/events/event_dispatch.h"
#include "tests/support/script_test.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"
#include "velmora/ui/input_bindings.h"
#include "velmora/ui/url_image.h"
#include "widgets/controls/control_bindings.h"
#include "widgets/graphics/raw_image.h"

namespace Velmora {
namespace {

class InputComponentsTest : public ScriptTest {
 protected:
  InputComponentsTest() {
    BindInput(globals);
    BindControls(globals);
    BindInputComponents(globals);
    Quorvel::BindObjectExtensions(globals);
  }

  // The scripts find this object by its name, "A".
  SceneObject& object = *New<SceneObject>("A");
};

TEST_F(InputComponentsTest, AListenerCallsItsChainsInOrderAndItsEntriesOnlyForUnchainedKinds) {
  // The same function is added twice to the click chain and must run twice. The down listener
  // calls OnDrag itself, so the drag chain runs inside the handling of another event.
  ASSERT_TRUE(RunLua(R"(
    local Events = Engine.Events
    listener = Engine.SceneObject.Find("A"):GetOrAddComponent(EventTriggerListener)
    heard = ""
    local function click(event) heard = heard .. "click" .. event.position.x .. " " end
    listener:AddPointerClickListener(click)
    listener:AddPointerClickListener(click)
    listener:AddPointerDownListener(function(event) listener:OnDrag(event) end)
    listener:AddDragListener(function(event) heard = heard .. "drag" .. event.position.x .. " " end)

    local entries = {}
    for i, kind in ipairs{Events.EventKind.PointerClick, Events.EventKind.Submit} do
      entries[i] = Events.EventTrigger.Entry()
      entries[i].eventID = kind
      entries[i].callback:AddListener(function() heard = heard .. "entry" .. i .. " " end)
    end
    listener.triggers = entries)"));

  // The 7 appears in the drag text as well, which shows that the down event was passed on whole.
  PointerEvent pointer;
  pointer.position.x = 7;
  BaseEvent submit;
  EventDispatch::Send(&object, EventKind::PointerClick, pointer);
  EventDispatch::Send(&object, EventKind::PointerDown, pointer);
  EventDispatch::Send(&object, EventKind::Submit, submit);
  // Entry 1 is for clicks, which have a chain, so it stays silent. Submit has no chain, so entry 2
  // runs.
  EXPECT_TRUE(RunLua("assert(heard == 'click7 click7 drag7 entry2 ', heard)"));
}

TEST_F(InputComponentsTest, AClickSoundNeedsBothNamesAndTheHook) {
  auto& sound = *object.AddComponent<ClickSound>();
  std::string played;
  PointerEvent event;
  sound.audioAsset = {"sounds", "tick"};
  // No hook is set yet, so this click must pass without a call and leave no text.
  EventDispatch::Send(&object, EventKind::PointerClick, event);

  ClickSound::OnClick = [&](const std::string& bundle, const std::string& asset) { played += bundle + "/" + asset; };
  EventDispatch::Send(&object, EventKind::PointerClick, event);
  sound.audioAsset = {"sounds", ""};
  EventDispatch::Send(&object, EventKind::PointerClick, event);
  // The hook is static and refers to a local string, so it has to be cleared before the test
  // returns.
  ClickSound::OnClick = nullptr;
  EXPECT_EQ(played, "sounds/tick");
}

TEST_F(InputComponentsTest, ObjectHelpersWalkOnlyTheirOwnBranch) {
  // A holds B and the unnamed object, and B holds C. Setting the layer on B must reach C but
  // neither the parent nor the sibling.
  EXPECT_TRUE(RunLua(R"(
    local a, b, c, aside = Engine.SceneObject.Find("A"), Engine.SceneObject("B"), Engine.SceneObject("C"), Engine.SceneObject()
    b.transform:SetParent(a.transform)
    c.transform:SetParent(b.transform)
    aside.transform:SetParent(a.transform)
    b:SetLayerRecursively(5)
    assert(a.layer == 0 and b.layer == 5 and c.layer == 5 and aside.layer == 0)
    assert(c.transform:GetHierarchyName() == "A/B/C" and a.transform:GetHierarchyName() == "A"))"));
}

TEST_F(InputComponentsTest, ARawImageTakesADownloadedPictureAndKeepsItThroughFailures) {
  const TempFolder folder;
  Quorvel::TestServer server(folder.Path());
  // Answers are registered by a bare name and fetched under /cdn/. "missing" is never registered,
  // which gives the 404.
  server.Answer("face", std::string(AsText(EncodePng(Picture::Filled(3, 2, Color32::White())))));
  server.Answer("words", "no picture");
  auto& image = *object.AddComponent<RawImage>();
  // Starts disabled, so that the download can be seen to switch it on.
  image.SetEnabled(false);
  std::vector<Texture2D*> loaded;
  const auto load = [&](const char* path) {
    // The callback runs for a usable picture and not for a failure, so the length of the list
    // counts the successes.
    LoadUrlImg(image, server.Url(path), [&](Texture2D* texture) { loaded.push_back(texture); });
  };

  load("/cdn/face");
  ASSERT_TRUE(RunUntil([&] { return !loaded.empty(); }));
  EXPECT_EQ(loaded[0]->Width(), 3);
  EXPECT_TRUE(image.Enabled());

  ExpectLog("words for RawIamge is not a image.");
  ExpectLog("404");
  load("/cdn/words");
  load("/cdn/missing");
  // Failures bring no callback, so the two log messages are what shows that both requests are
  // over.
  ASSERT_TRUE(RunUntil([&] { return CountLog("RawIamge") && CountLog("404"); }));
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(image.MainTexture(), loaded[0]);
}

}  // namespace
}  // namespace Velmora
