/*
 * Drives scroll rects, looping lists and page views with replayed pointer input and Lua calls, and
 * checks where the content comes to rest and which callbacks were heard. Three fixtures each open
 * a list of 200 by 300 with their own components. The loop and page fixtures install a script
 * callback that names each child after its index, and PlaceOf and Page later find children by that
 * name. Tests swap the globals OnFlush and OnPage to listen or to interfere, and reading Heard
 * also empties it. One test loads a classic loop from a packed window instead and checks pixels.
 */
#include "entity/data/rgui_data.h"
#include "foundation/packs/section_table.h"
#include "tests/support/content/blob_sections.h"
#include "tests/ui/graphics/packed_window_test.h"
#include "tests/ui/scrolling/scroll_test.h"
#include "ui/controls/values/rgui_scrollbar.h"
#include "ui/scrolling/rgui_loop_scroll_view.h"
#include "ui/scrolling/rgui_page_view.h"
#include "widgets/scrolling/loop_scroll_view.h"

namespace Quorvel {
namespace {

class ScrollRectTest : public ScrollTest {
 protected:
  /// The content is as wide as the view and hangs from its top.
  void OpenContent(float height, std::string_view settings = "") {
    // The content hangs from the top, so its y is 0 at the start and height - 300 at the end,
    // while the normalized position falls from 1 to 0.
    OpenList(fmt::format(R"("ScrollRect": {{"content": "./View/Content", "viewport": "./View", "horizontal": false,
                                            "verticalScrollbar": "./Bar" {}}})",
                         settings),
             {Node("View", {0, 0, 200, 300}, "",
                   {fmt::format(R"({{"name": "Content", "components": {{"RectTransform": {{"anchorMin": [0, 1],
                                    "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, {}]}}}}}})",
                                height)}),
              Node("Bar", {90, 0, 20, 300}, R"("Image": {}, "Scrollbar": {"direction": "BottomToTop"})")});
  }
  RGUIScrollbar& Bar() { return Com<RGUIScrollbar>("List/Bar", ComType::Scrollbar); }
};

TEST_F(ScrollRectTest, FollowsTheLeftButtonOnItsAxisAndGlidesToAStop) {
  OpenContent(3300);
  ASSERT_TRUE(RunLua("scroll.onValueChanged:AddListener(function(value) last = value.y  Hear('moved')() end)"));
  // The same kind of drag with the right button must move nothing, so no change is heard.
  Replay(fmt::format("0 press {0} right\n+1 move {1}\n+1 move {2}\n+1 release {2} right", Point("List"),
                     Point("List", {0, 30}), Point("List", {0, 90})));
  EXPECT_EQ(Heard(), "");

  Hold({80, 60});
  LetGo();
  // The 80 sideways is dropped because the rect is not horizontal. 60 of a range of 3000 gives the
  // normalized position 1 - 60 / 3000 = 0.98.
  EXPECT_EQ(Content(), (Vector2{0, 60}));
  EXPECT_TRUE(RunLua("assert(math.abs(last - 0.98) < 1e-5 and last == scroll.verticalNormalizedPosition)"));

  Fling({0, 100});
  const float speed = Scroll().m_Velocity.y, start = Content().y;
  RunFrames(50);
  // Fifty frames are one second, in which the speed falls to 0.135 of what it was.
  EXPECT_NEAR(Scroll().m_Velocity.y, speed * 0.135f, 0.1f);
  Settle();
  // Speed times 0.135 to the power of t, summed over all time, is speed / -ln(0.135), which is
  // close to half the speed.
  EXPECT_NEAR(Content().y - start, speed / 2, speed / 50);
  // Empties what the glide has reported, so that the next check hears only a list at rest.
  Heard();
  RunFrames(3);
  EXPECT_EQ(Heard(), "");
}

// An elastic end gives way less the further it is pulled: for 100 past the end of a view of 300 it
// yields 300 * (1 - 1 / (100 * 0.55 / 300 + 1)) = 46.48. Content shorter than the view behaves the
// same. The unrestricted list stays at -100, since Hold rests long enough to leave no speed.
TEST_F(ScrollRectTest, TheEndsStretchOrHoldOrAreOpen) {
  for (const auto& [movement, height, pulled, rest] :
       std::initializer_list<std::tuple<const char*, float, float, float>>{{"Elastic", 1000, -46.48f, 0},
                                                                           {"Elastic", 100, -46.48f, 0},
                                                                           {"Clamped", 1000, 0, 0},
                                                                           {"Unrestricted", 1000, -100, -100}}) {
    OpenContent(height, fmt::format(R"(, "movementType": "{}")", movement));
    Hold({0, -100});
    EXPECT_NEAR(Content().y, pulled, 0.01f) << movement << height;
    LetGo();
    Settle();
    EXPECT_NEAR(Content().y, rest, 0.01f) << movement << height;
  }
  OpenContent(400, R"(, "movementType": "Clamped")");
  Fling({0, 100});
  // Looks at every frame, as a fling that overshot the end at 400 - 300 = 100 and came back would
  // pass a check made only at rest.
  for (int frame = 0; frame < 50; ++frame, RunFrames()) ASSERT_LE(Content().y, 100.01f);
}

TEST_F(ScrollRectTest, KeepsAScrollbarInStepAndMakesRoomForItOnlyWhenNeeded) {
  OpenContent(1200, R"(, "verticalScrollbarVisibility": "AutoHideAndExpandViewport")");
  // The bar takes 20 of the width of 200. Its handle covers 300 / 1200 = 0.25, and half way along
  // the range of 900 is 450.
  EXPECT_EQ(RectAt("List/View").Size(), (Vector2{180, 300}));
  EXPECT_EQ(std::pair(Bar().GetSize(), Bar().GetValue()), std::pair(0.25f, 1.f));
  Bar().SetValue(0.5f);
  EXPECT_EQ(Content().y, 450);

  // Content exactly as high as the view does not need the bar, so the view gets the full width
  // back.
  OpenContent(300, R"(, "verticalScrollbarVisibility": "AutoHideAndExpandViewport")");
  EXPECT_EQ(RectAt("List/View").Size(), (Vector2{200, 300}));
  EXPECT_FALSE(Bar().GetGameObject()->ActiveSelf());

  // Near 1 a float moves in steps of about 6e-8, which over this range is some 0.06 units. A
  // position read back from the bar would therefore differ slightly from the content's own.
  OpenContent(1e6);
  Fling({0, 100});
  RunFrames(20);
  EXPECT_GT(Scroll().m_Velocity.y, 100) << "the scrollbar's rounding must not end a glide";
}

// What the lists built on it use: the linked content node, the per-axis need and setters, and the listener list.
TEST_F(ScrollRectTest, ShowsItsListsTheContentTheNeedToScrollAndItsMoves) {
  OpenContent(1200);
  RGUIScrollRect& scroll = Scroll();
  ASSERT_TRUE(scroll.GetContentNode());
  EXPECT_EQ(scroll.GetContentNode()->rectTransform.Get(), scroll.GetContent());
  EXPECT_TRUE(scroll.vScrollingNeeded());
  EXPECT_FALSE(scroll.hScrollingNeeded()) << "as wide as the view";

  std::vector<float> heard;
  const ListenerId listener = scroll.AddListener([&](Vector2 value) { heard.push_back(value.y); });
  scroll.SetVelocity({0, 40});
  scroll.SetVerticalNormalizedPosition(0.5f);
  // Setting the position also stops the movement. If the speed of 40 lived on, the frame below
  // would carry the content past 450 and the listener would not hear exactly 0.5.
  EXPECT_EQ(std::pair(Content().y, scroll.GetVelocity().y), std::pair(450.f, 0.f));
  RunFrames();
  EXPECT_THAT(heard, testing::ElementsAre(0.5f));
  scroll.RemoveListener(listener);
  scroll.SetVerticalNormalizedPosition(0);
  RunFrames();
  EXPECT_EQ(heard.size(), 1u);

  // After a release the link to the content node must be empty.
  scroll.Release();
  EXPECT_FALSE(scroll.GetContentNode());
}

TEST_F(ScrollRectTest, AScriptsTweenEndsOnItsTarget) {
  OpenContent(1300);
  ASSERT_TRUE(RunLua("scroll:DoVerticalPosition(1, 0.25, 0.2, Hear('done'))"));
  // Five frames are half of the 0.2 seconds, so the content must be on its way. The target is (1 -
  // 0.25) * 1000 = 750.
  RunFrames(5);
  EXPECT_THAT(Content().y, testing::AllOf(testing::Gt(100), testing::Lt(700)));
  RunFrames(10);
  EXPECT_EQ(std::pair(Content().y, Heard()), std::pair(750.f, std::string("done ")));
}

TEST_F(ScrollRectTest, ItsRecordHasTheViewportAfterTheFloats) {
  std::vector<Bytes> sections = EmptyBlobSections(13);
  sections[1] = Bytes(16);
  sections[2] = Bytes(12);
  // clang-format off
  sections[10] = {1, 0, 0, 0, 35, 1, 0, 0, 0, 30, 0, 0, 0, 26, 0, 0, 0,
                  3, 0, 2, 1, 2,  0, 0, 0, 0x3f,  1,  0, 0, 0x80, 0x3e,  0, 0, 0, 0x40,  4, 0, 0xff, 0xff, 5, 0, 1, 2};
  // clang-format on
  const auto data = *RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections));
  const auto& [s, content, viewport, across, down] =
      RGUIComDataPool<RGUIScrollRectItem>::GetItem(data->GetPool(ComType::ScrollRect), 0);
  // The links and the floats all differ from one another, so two fields read in the wrong order
  // would show. An absent scrollbar reads as kNoLink.
  EXPECT_EQ(std::tuple(content, viewport, across, down), std::tuple(3, 4, kNoLink, 5));
  EXPECT_EQ(std::tuple(s.horizontal, s.vertical, s.movementType, s.elasticity, s.decelerationRate, s.scrollSensitivity),
            std::tuple(false, true, MovementType::Clamped, 0.5f, 0.25f, 2.f));
  EXPECT_EQ(s.verticalScrollbarVisibility, ScrollbarVisibility::AutoHideAndExpandViewport);
}

class LoopScrollTest : public ScrollTest {
 protected:
  void OpenLoop(std::string_view settings) {
    OpenList(fmt::format(R"("ScrollRect": {{}}, "LoopScrollView": {{"cell": "Cell", "isPage": true, {}}})", settings));
    Com<RGUILoopScrollView>("List", ComType::LoopScrollView, "loop");
    // The listener has to be there before the flush, which gives the children the names that
    // PlaceOf looks for.
    ASSERT_TRUE(RunLua(R"(loop:AddFlushListener(function(child, index)
                            child.name = tostring(index)
                            if OnFlush then OnFlush(index) end
                          end)
                          loop:FlushAllChild())"));
  }
  /// Where the child that shows an item begins, from the view's left edge.
  float PlaceOf(int index) {
    // Corner 0 is the lower left one. In the list's own space x counts from its middle, so half
    // the width of 200 is added.
    return RectAt("List")
               .InverseTransformPoint(RectAt(fmt::format("List/content/loopRoot(auto)/{}", index)).WorldCorners()[0])
               .x +
           100;
  }
};

TEST_F(LoopScrollTest, HandsItsChildrenRoundAndSnapsToThem) {
  OpenLoop(R"("prefabWidth": 50)");
  // Four children of 50 fill the view and four are spare. They start at item -2, two places left
  // of the edge.
  EXPECT_EQ(RectAt("List/content/loopRoot(auto)").ChildCount(), 8);
  EXPECT_EQ(PlaceOf(0), 0);
  EXPECT_EQ(PlaceOf(-2), -100);

  ASSERT_TRUE(RunLua("OnFlush = Hear('item')"));
  Hold({-160, 0});
  // Moving 160 to the left takes three children from the left end to the right, where they become
  // items 6 to 8. Item 3 then stands at 150 - 160 = -10, the nearest to the edge, and snaps there.
  EXPECT_EQ(Heard(), "item6 item7 item8 ");
  EXPECT_NEAR(PlaceOf(3), -10, 0.01f);
  LetGo();
  Settle();
  EXPECT_NEAR(PlaceOf(3), 0, 0.01f);

  ASSERT_TRUE(RunLua("OnFlush = nil  loop:Move(-20, 0.2, Hear('moved'))"));
  Settle();
  EXPECT_EQ(Heard(), "moved ");
  // Twenty children back from item 3 is item -17. The many refills on the way go unheard because
  // OnFlush was cleared.
  EXPECT_NEAR(PlaceOf(-17), 0, 0.01f);
}

TEST_F(LoopScrollTest, AScriptMovesItByAPartOfAChild) {
  OpenLoop(R"("prefabWidth": 50, "startSnapSpeed": 0)");  // never slow enough to snap
  ASSERT_TRUE(RunLua("loop:Move(0.5, 0.2, Hear('moved'))"));
  Settle();
  EXPECT_EQ(Heard(), "moved ");
  // Half a child is 25, and a positive move carries the children to the left.
  EXPECT_NEAR(PlaceOf(0), -25, 0.01f);
}

// The first refill closes the window in the middle of a move. Sixty frames outlast the move's one
// second, so its callback would have been heard, while a snap of 5 seconds would still count as
// active.
TEST_F(LoopScrollTest, ItsTweensEndWithItsWindow) {
  OpenLoop(R"("prefabHeight": 50, "isVertical": true, "snapTweenTime": 5)");
  ASSERT_TRUE(
      RunLua("loop:Snap()  loop:Move(30, 1, Hear('moved'))  OnFlush = function() Hear('item')() Close(window) end"));
  RunFrames(60);
  EXPECT_EQ(Heard(), "item ");
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(LoopScrollTest, BuildsNothingOfChildrenWithoutASize) {
  // The log is announced before the list opens, since opening it is what writes the line. The
  // fling, snap and move afterwards must cope with a list that has no children.
  ExpectLog("needs a child size above 0");
  OpenLoop(R"("prefabWidth": 0)");
  Fling({-100, 0});
  ASSERT_TRUE(RunLua("loop:Snap()  loop:Move(1, 0.3)"));
  Settle();
  EXPECT_EQ(RectAt("List/content/loopRoot(auto)").ChildCount(), 0);
}

using PackedClassicLoop = PackedWindowTest;

// A classic window names the loop's template in its source, and keeps the template hidden: the copies start hidden
// too, and the scripts show each as they fill it.
TEST_F(PackedClassicLoop, CopiesTheTemplateThatItsSourceNamesWhichStaysHidden) {
  Boot({{"content/ui/loop.prefab.json",
         WindowOf({Box("Loop", {}, {200, 50},
                       R"("ScrollRect": {"content": "./Content", "horizontal": true, "vertical": false},
                          "LoopScrollView": {"childItemPrefab": "./Cell", "loopRoot": "./Content/Row"})",
                       {R"({"name": "Content", "components": {"RectTransform": {"anchorMin": [0, 1],
                             "anchorMax": [0, 1]}}, "children": [{"name": "Row", "components": {
                             "RectTransform": {}, "HorizontalLayoutGroup": {"spacing": 10}}}]})",
                        R"({"name": "Cell", "active": false, "components": {
                             "RectTransform": {"anchoredPosition": [0, 200], "sizeDelta": [40, 50]},
                             "Image": {"color": "#FF0000"}}})"})})}});
  SceneObject& window = *Instantiate(*Fetch("ui").bundle->Load<ObjectTemplate>("loop.prefab")->Root());
  auto& loop = *window.GetTransform().Find("Loop")->GetObject().GetComponent<LoopScrollView>();
  ASSERT_TRUE(loop.childItemPrefab);
  EXPECT_EQ(loop.childItemPrefab->Name(), "Cell");
  const std::vector<SceneObject*> children = loop.GoLinkedList();
  ASSERT_EQ(children.size(), 9u) << "five fit, and four spare";
  EXPECT_TRUE(std::ranges::none_of(children, &SceneObject::ActiveSelf));
  Expect({{"nothing shown yet", {0, 0}, Color::Black()}, {"nor the template", {0, 200}, Color::Black()}});

  // The copies become visible only through this listener. The point at -80 is 20 inside the left
  // edge, the middle of a copy 40 wide that begins there.
  loop.AddFlushListener([](SceneObject* child, int) { child->SetActive(true); });
  loop.FlushAllChild();
  Expect({{"a copy, shown", {-80, 0}, Color::Red()}, {"the template, still hidden", {0, 200}, Color::Black()}});
}

class PageViewTest : public ScrollTest {
 protected:
  /// Five pages of 160 by 240, named after their indexes.
  void OpenPages(std::string_view settings, bool highSensitivity = false) {
    OpenList(fmt::format(R"("ScrollRect": {{"content": "./Content"}}, "PageView": {{"pageSize": [160, 240], {}}},
                            "PageViewSimpleDelegate": {{"cell": "Cell", "highSensitivity": {}}})",
                         settings, highSensitivity),
             {Node("Content", {400, 0, 1000, 300}, "")});
    Com<RGUIPageView>("List", ComType::PageView, "view");
    Com<RGUIPageViewSimpleDelegate>("List", ComType::PageViewSimpleDelegate, "source");
    // Sets both globals anew, so a hook left by an earlier window in the same test does not run on
    // these pages. The delegates must be in place before the reload, which asks them for the count
    // and the pages.
    ASSERT_TRUE(RunLua(R"(count, OnPage = 5, nil
                          source.NumberOfCellsDel = function() return count end
                          source.CellRefreshDel = function(index, page)
                            page.name = tostring(index)
                            if OnPage then OnPage(index) end
                          end
                          view:Reload()
                          view:JumpToIndex(0, 0, -1))"));
    RunFrames(3);
  }

  RGUIPageView& View() { return Com<RGUIPageView>("List", ComType::PageView); }
  RectTransform& Page(int index) { return RectAt(fmt::format("List/Content/{}", index)); }
  int PageCount() { return RectAt("List/Content").ChildCount(); }
};

TEST_F(PageViewTest, KeepsThePagesInViewSnapsAndScalesThem) {
  OpenPages(R"("snapping": true, "snapSpeed": 10, "scaleRange": 100, "pageScale": 0.8)");
  // Five pages of 160 make 800, and 20 at both ends lets the first and last page stand in the
  // middle of the view. With page 0 centred, a strip of 20 of page 1 shows, hence two pages.
  EXPECT_EQ(std::tuple(PageCount(), Scroll().m_Content->Size()), std::tuple(2, Vector2{840, 300}));
  ASSERT_TRUE(RunLua("OnPage = Hear('made')  source.CellRecycleDel = function(index) Hear('gone')(index) end"));
  Hold({-270, 0});
  LetGo();
  Settle();
  // After 270 the middle of the view is at 370, nearer to page 2 at 420 than to page 1 at 260.
  // Centring page 2 shows 320 to 520, which still touches pages 1 and 3, so only page 0 is given
  // back.
  EXPECT_EQ(Heard(), "gone0 made2 made3 ");
  EXPECT_EQ(std::pair(PageCount(), View().ActiveCellsMiddleIndex()), std::pair(3, 2));
  EXPECT_NEAR(Page(2).Position().x, RectAt("List").Position().x, 0.01f);
  // Page 3 is 160 from the middle, beyond the scale range of 100, and so has the full page scale
  // of 0.8.
  EXPECT_EQ(std::pair(Page(2).LocalScale().x, Page(3).LocalScale().x), std::pair(1.f, 0.8f));

  ASSERT_TRUE(RunLua("view:Reload(Hear('reloaded'))"));
  RunFrames(3);
  // A reload gives back the pages it has before it makes new ones, and reports its end last.
  EXPECT_EQ(Heard(), "gone1 gone2 gone3 made1 made2 made3 reloaded ");
}

TEST_F(PageViewTest, JumpsAndFlicksLandOnTheirPage) {
  OpenPages(R"("pageDirection": "Vertical")");
  // An index past the end goes to the last page, 4.
  for (const auto& [asked, page] : {std::pair(1, 1), std::pair(99, 4)}) {
    ASSERT_TRUE(RunLua(fmt::format("view:JumpToIndex({}, 0, -1)", asked)));
    RunFrames(2);
    EXPECT_NEAR(Page(page).Position().y, RectAt("List").Position().y, 0.01f);
  }

  OpenPages(R"("spacing": 10)", true);
  // A drag of 40 is well under half the step of 160 + 10, yet with high sensitivity the flick goes
  // on to the next page.
  Fling({-40, 0});
  EXPECT_TRUE(View().IsJumping());
  Settle();
  EXPECT_NEAR(Page(1).Position().x, RectAt("List").Position().x, 0.01f);
}

// The late update ends an instant jump even with no pages, so it does not wait for pages that come later.
TEST_F(PageViewTest, AnInstantJumpWithoutPagesEndsWhereTheViewIs) {
  OpenPages(R"("spacing": 0)");
  ASSERT_TRUE(RunLua("count = 0  view:Reload()"));
  RunFrames(2);
  ASSERT_EQ(View().CellCount(), 0);
  ASSERT_TRUE(RunLua("view:JumpToIndex(3, 0, -1)"));
  RunFrames();
  EXPECT_FALSE(View().IsJumping());

  ASSERT_TRUE(RunLua("count = 5  view:Reload()"));
  RunFrames(3);
  EXPECT_FALSE(View().IsJumping());
  EXPECT_NE(View().ActiveCellsMiddleIndex(), 3) << "the jump asked for before the pages came is gone";
}

TEST_F(PageViewTest, APageCallbackMayReloadFailReleaseOrClose) {
  OpenPages(R"("spacing": 0)");
  ExpectLog("bad page");
  // The callback clears itself and sets the count to 1 before it reloads, or the reload inside
  // would call it again. The view must end with the one page of that inner reload, despite the
  // update and the error that follow.
  ASSERT_TRUE(
      RunLua(R"(OnPage = function() OnPage, count = nil, 1  view:Reload()  view:OnUpdate()  error("bad page") end
                        view:Reload())"));
  RunFrames(3);
  EXPECT_EQ(std::pair(PageCount(), View().CellCount()), std::pair(1, 1));

  for (const char* action : {"view:Release()", "Close(window)", "DestroyNow(window)"}) {
    OpenPages(R"("spacing": 0)");
    // Two of the actions destroy the view, so it is held by a Ref that can be tested afterwards
    // instead of a plain reference.
    const Ref<RGUIPageView> view = &View();
    ASSERT_TRUE(RunLua(fmt::format("OnPage = function() Hear('made')() {} end  view:Reload()", action)));
    RunFrames(3);
    // Heard once: after the action no further page may be made, although a second one would be in
    // view.
    EXPECT_EQ(Heard(), "made ") << action;
    EXPECT_EQ(view ? view->CellCount() : 0, 0) << action;
    // The page is named before OnPage runs, so one left behind at the top level would be found as
    // 0.
    EXPECT_EQ(SceneObject::Find("/0"), nullptr) << "no page is left outside the window";
  }
}

}  // namespace
}  // namespace Quorvel
