/*
 * Checks how trees are built from templates or copied from living objects, in one go or by jobs
 * spread over frames. Jobs advance in Update within a budget, and their trees stay lifeless until
 * TryGetAsyncInstantiateGameObject hands them over; a job can also be cancelled halfway. Destroyed
 * nodes and objects go back to pools, and Drain lets that finish, so several tests build, destroy,
 * drain and build again to see that nothing of the first life shows in the second. LiveNodes tells
 * whether any node was lost on the way.
 */
#include "entity/components/canvas_components.h"
#include "entity/components/rgui_entity.h"
#include "entity/components/rgui_name_table.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "tests/entity/probe.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

using Objects = RGUIGameObjects;

class Instantiation : public ProbeTest {
 protected:
  // The root is counted too, so Wide(70) has 69 leaves. The count must be at least 1.
  static std::string Wide(int nodeCount, std::string_view more = "") {
    return Node("wide", std::vector(nodeCount - 1, Node("leaf")), more);
  }
  // A node that waits for its release still counts as live, so tests drain before they compare.
  static int LiveNodes() { return RGUINodeTree::TotalNodeCount() - RGUINodeTree::GetPoolNodeCount(); }
  static int NodesMadeByUpdate() {
    const int before = LiveNodes();
    Objects::Update();
    return LiveNodes() - before;
  }
};

TEST_F(Instantiation, JobsShareOneBudgetByPriorityAndComeToLifeWhenTaken) {
  SceneObject& single = AddTemplate(Node("one"));
  std::vector<int> ids;
  for (int i = 0; i < 30; ++i) ids.push_back(Objects::AsyncInstantiate(single, UILayer(), LoadPriority::Normal));
  const int urgent = Objects::AsyncInstantiate(single, UILayer(), LoadPriority::RenderSync);

  // At two units a node, a budget of 50 pays for 25: the urgent one first, although it was asked
  // for last, then ids[0] to ids[23].
  EXPECT_EQ(NodesMadeByUpdate(), 25) << "with the pool empty, each costs an object and a node";
  EXPECT_EQ(Heard(), "");
  EXPECT_TRUE(Objects::TryGetAsyncInstantiateGameObject(urgent).node->IsActive());
  // The first call took the result and ended the job, so the same id is an error from then on.
  EXPECT_TRUE(Objects::TryGetAsyncInstantiateGameObject(urgent).isError);
  EXPECT_TRUE(Objects::TryGetAsyncInstantiateGameObject(ids[23]).node);
  const auto [node, isError] = Objects::TryGetAsyncInstantiateGameObject(ids[24]);
  // ids[24] is the first job that got no turn: it is not done, but it has not failed either.
  EXPECT_FALSE(node || isError);
}

TEST_F(Instantiation, PooledObjectsAreFreeAndSpeedAndUrgencyBuyMore) {
  FillPools();
  Objects::AsyncInstantiate(AddTemplate(Wide(160, R"("createSpeed": 3,)")), UILayer(), LoadPriority::Normal);
  // Pooled objects cost nothing, so 50 units buy 50 nodes, and a createSpeed of 3 makes that 150.
  // The other 10 are left for the next update.
  EXPECT_EQ(NodesMadeByUpdate(), 150);
  EXPECT_EQ(NodesMadeByUpdate(), 10);

  const int before = LiveNodes();
  // This priority starts inside the call instead of waiting for an update. The update before it
  // made 10 nodes, which leaves 50 - 10 = 40.
  Objects::AsyncInstantiate(AddTemplate(Wide(60)), UILayer(), LoadPriority::UIRenderSync);
  EXPECT_EQ(LiveNodes() - before, 40) << "what the frame had left";
}

TEST_F(Instantiation, ATreeTakesItsPooledRecordsInAddressOrderWhateverOrderTheyCameBackIn) {
  FillPools();
  SceneObject& wide = AddTemplate(Wide(300));
  const auto leaves = [](const RGUINode& root, auto record) {
    std::vector<const void*> records;
    for (const RGUINode* leaf = root.firstChild; leaf; leaf = leaf->nextBrother) records.push_back(record(*leaf));
    return records;
  };
  const auto objects = [](const RGUINode& leaf) -> const void* { return leaf.GetGameObject(); };
  const auto blocks = [](const RGUINode& leaf) -> const void* { return leaf.comBlock; };
  // The pool's first objects are made in turn, but a stack would hand them out last first. (Blocks that the pool
  // lacks are new, wherever the heap has room.)
  RGUINode* first = Objects::InstantiateNode(&wide, UILayer());
  ASSERT_TRUE(first);
  // The comparison used by the ranges algorithms gives a total order even for pointers to
  // unrelated objects.
  EXPECT_TRUE(std::ranges::is_sorted(leaves(*first, objects)));

  // Returned deepest first and a few a frame, in another order than they were taken.
  RGUINode* other = Objects::InstantiateNode(&wide, UILayer());
  Objects::Destroy(first->GetGameObject());
  Drain();
  Objects::Destroy(other->GetGameObject());
  Drain();
  RGUINode* again = Objects::InstantiateNode(&wide, UILayer());
  ASSERT_TRUE(again);
  EXPECT_TRUE(std::ranges::is_sorted(leaves(*again, objects)));
  // Blocks can be compared now, because the two earlier trees have put enough of them into the
  // pool.
  EXPECT_TRUE(std::ranges::is_sorted(leaves(*again, blocks)));
}

TEST_F(Instantiation, AJobFailsWhenItsParentDiesAndCancellingSparesTheParentsNextLife) {
  FillPools();
  SceneObject& wide = AddTemplate(Wide(70));
  // By the time the parent is destroyed, the job has made 0, 50 or all 70 of its nodes.
  for (int updates : {0, 1, 2}) {
    const int before = LiveNodes();
    RGUINode& parent = Build(Node("parent"));
    const int id = Objects::AsyncInstantiate(wide, parent.transform.Get(), LoadPriority::Normal);
    for (int i = 0; i < updates; ++i) Objects::Update();
    Objects::Destroy(parent.GetGameObject());
    Drain();
    RGUINode& next = Build(Node("next", {Node("child")}));
    // The pool hands out the dead parent's node again, so a job that compared bare pointers would
    // take the new node for its parent. Without this reuse the test would prove nothing.
    ASSERT_EQ(&next, &parent);

    EXPECT_TRUE(Objects::TryGetAsyncInstantiateGameObject(id).isError) << updates;
    Objects::TryCancelAsyncInstantiateGameObject(id, true);
    Drain();
    EXPECT_EQ(next.firstChild, &At(next, "child"));
    // The two extra nodes are "next" and its child; none of the job's own nodes may remain.
    EXPECT_EQ(LiveNodes(), before + 2) << updates;
  }
}

TEST_F(Instantiation, AHalfBuiltTreeGoesBackWhetherItIsReleasedOrDestroyed) {
  FillPools();
  SceneObject& wide = AddTemplate(Wide(70));
  const int before = LiveNodes();
  for (bool isReleaseNode : {true, false}) {
    const auto [id, root] = Objects::AsyncInstantiateAndGetRootNode(wide, UILayer(), LoadPriority::Normal);
    Objects::Update();
    // The call itself makes the root and the update adds 50, so 19 of the 70 nodes are still to
    // come.
    ASSERT_EQ(LiveNodes(), before + 51);
    Objects::TryCancelAsyncInstantiateGameObject(id, isReleaseNode);
    // Without the release, the cancel ends only the job, and the half-built tree is left for the
    // caller to destroy.
    if (!isReleaseNode) Objects::Destroy(root->GetGameObject());
    Drain();
    EXPECT_EQ(LiveNodes(), before);
    EXPECT_EQ(UILayer()->ChildCount(), 0);
  }
  EXPECT_EQ(Heard(), "");
}

// Made over several frames, a tree stays lifeless until it is taken; it then counts each node's descendants and leaves
// off what its record stores off, with what lies below.
TEST_F(Instantiation, ATreeMadeOverFramesComesToLifeWhenTakenAndLeavesOffWhatIsStoredOff) {
  FillPools();
  std::vector<std::string> children{Node("deep", {Node("mid", {Node("low")})}),
                                    Node("off", {Node("under")}, R"("active": false,)")};
  // The root, the three nodes from "deep" down, the two from "off" down and 60 leaves make 66
  // nodes, more than the 51 that exist after one update.
  children.resize(children.size() + 60, Node("leaf"));
  const auto [id, root] =
      Objects::AsyncInstantiateAndGetRootNode(AddTemplate(Node("top", children)), UILayer(), LoadPriority::Normal);
  Objects::Update();
  // Asking too early gives no node and leaves the job running, so it can be asked again below.
  ASSERT_EQ(Objects::TryGetAsyncInstantiateGameObject(id).node, nullptr) << "made in one frame";
  // Nothing in the record of "deep" switches it off; it is inactive because the tree has not been
  // handed over yet.
  EXPECT_FALSE(root->GetGameObject()->GetTransform().GetChild(0)->GetObject().ActiveInHierarchy());
  EXPECT_EQ(Heard(), "");

  RGUINode* top = nullptr;
  for (int frame = 0; frame < 5 && !top; ++frame) {
    Objects::Update();
    top = Objects::TryGetAsyncInstantiateGameObject(id).node;
  }
  ASSERT_EQ(top, root);
  for (const auto& [path, descendants, active] :
       {std::tuple{"", 65, true}, {"deep", 2, true}, {"deep/mid/low", 0, true}, {"off", 1, false}, {"leaf", 0, true}}) {
    // The empty path stands for the top node itself.
    const RGUINode& node = path[0] != '\0' ? At(*top, path) : *top;
    EXPECT_EQ(node.linkChildrenCount, descendants) << path;
    EXPECT_EQ(node.GetGameObject()->ActiveInHierarchy(), active) << path;
    EXPECT_EQ(node.activeState, active ? ActiveState::Enable : ActiveState::UnAwake) << path;
  }
  // The node's own switch is still on; it is inactive only through its parent, so the stored
  // setting is not copied down the tree.
  const SceneObject& under = *At(*top, "off/under").GetGameObject();
  EXPECT_TRUE(under.ActiveSelf() && !under.ActiveInHierarchy());
}

// A node destroyed mid-build already waits in the release queue; the cancel leaves it there.
TEST_F(Instantiation, CancellingLeavesANodeThatWaitsForReleaseToTheQueue) {
  FillPools();
  const int before = LiveNodes();
  const auto [id, root] =
      Objects::AsyncInstantiateAndGetRootNode(AddTemplate(Wide(70)), UILayer(), LoadPriority::Normal);
  Objects::Update();
  RGUINode& leaf = *root->lastChild;
  Objects::Destroy(leaf.GetGameObject());
  RGUINodeTree::UpdateDestroyNodes();
  // These flags show that the leaf is past the destruction of its object and only waits to be
  // released. If the cancel pooled it as well, it would go back twice and the count at the end
  // would be off.
  ASSERT_TRUE(leaf.HasFlag(RGUINodeFlag::WaitRelease) && !leaf.HasFlag(RGUINodeFlag::WaitDestroyGo));
  Objects::TryCancelAsyncInstantiateGameObject(id, true);
  ExpectLog("TryCancelAsyncCreate, BigBug!!!, node已经在等待释放，不能回池!! leaf, leaf");
  Drain();
  EXPECT_EQ(LiveNodes(), before);
}

// Nothing in the client makes use of a node before its tree is done; should something do, the cancel leaves it alone.
TEST_F(Instantiation, CancellingLeavesANodeInUseWhereItIs) {
  FillPools();
  const auto [id, root] =
      Objects::AsyncInstantiateAndGetRootNode(AddTemplate(Wide(70)), UILayer(), LoadPriority::Normal);
  Objects::Update();
  RGUINode& leaf = *root->lastChild;
  // Sets by hand what a node in use would show, as the job alone never gets it there before the
  // tree is taken.
  leaf.activeState = ActiveState::Awake;
  Objects::TryCancelAsyncInstantiateGameObject(id, true);
  ExpectLog("TryCancelAsyncCreate, BigBug!!!, node已经被使用，不能回池!! leaf, leaf");
  EXPECT_EQ(leaf.activeState, ActiveState::Awake) << "not released";
  // Takes back the state set by hand before the node is released, so that it returns to the pool
  // like any other.
  leaf.activeState = ActiveState::None;
  RGUINodeTree::ReleaseNode(leaf, true);
  Drain();
}

TEST_F(Instantiation, ACopyOfAPartFindsTheWindowsNodesThroughTheLinkCache) {
  const std::string cell =
      Node("cell", {Node("in", {}, "", R"("SelfRotate": {"link": ".."})")}, "", R"("SelfRotate": {"link": "title"})");
  RGUINode& window = Build(Node("w", {Node("list", {cell}), Node("title"), Node("spare")}));
  RGUINode& list = At(window, "list");
  SceneObject* pattern = At(list, "cell").GetGameObject();
  Objects::Destroy(Objects::CreateRectTransformNode("adopted", UILayer(), false)->GetGameObject());
  RunFrames();

  RGUINode& copy = *Objects::InstantiateNode(pattern, list.transform.Get());
  // The link of "cell" leads out of the copied part, to a node of the window around it. The link
  // of "in" stays inside the part and must therefore lead to the copy, not to the pattern.
  EXPECT_EQ(ProbeOf(copy).linked, &At(window, "title"));
  EXPECT_EQ(ProbeOf(At(copy, "in")).linked, &copy);
  EXPECT_EQ(Objects::InstantiateNode(list.GetGameObject(), UILayer())->linkChildrenCount, 2);
  // The list holds four descendants by now, because the copy of "cell" brought its own "in", yet
  // the count stays at the two it was built with.
  EXPECT_EQ(list.linkChildrenCount, 2);

  Objects::Destroy(At(window, "spare").GetGameObject());
  RunFrames();
  ExpectLog("GetLinkEntityNode失败！cell, 4, 2, 2");
  // With "spare" destroyed and the copy put on the layer instead of into the list, "title" is no
  // longer found. The link then stays empty and the failure is logged, rather than leading to some
  // other node.
  EXPECT_FALSE(ProbeOf(*Objects::InstantiateNode(pattern, UILayer())).linked);
}

TEST_F(Instantiation, ALinkOutOfACopiedScenePartNeverGivesANodeOfAnEarlierTree) {
  RGUINode& root = Build(R"({"name": "r", "children": [
      {"name": "a"}, {"name": "b", "components": {"SelfRotate": {"link": "a"}}}]})");
  ASSERT_EQ(ProbeOf(At(root, "b")).linked, &At(root, "a"));
  // The copy does not include "a" and has no parent to search, so an empty link is the only right
  // answer.
  EXPECT_FALSE(ProbeOf(*Objects::InstantiateNode(At(root, "b").GetGameObject(), nullptr)).linked);
}

TEST_F(Instantiation, AnEngineCopyKeepsRunTimeChildrenAndReadsItsRecordsAgain) {
  RGUINode& root = Build(Node("a", {Node("b")}, "", R"("SelfRotate": {"link": "b"})"));
  // Added at run time, so it is in no template; a copy made from the template's tree would not
  // have it.
  Objects::CreateCanvasRendererNode("extra", root.transform.Get(), false);
  RGUINode& copy = *Objects::InstantiateNodeWithoutTreeInfo(root.GetGameObject(), UILayer());
  // The link is resolved again within the copy instead of still pointing at the original's "b".
  EXPECT_EQ(ProbeOf(copy).linked, &At(copy, "b"));
  EXPECT_TRUE(At(copy, "extra").GetCom(ComType::CanvasRenderer));
}

TEST_F(Instantiation, MirrorsApplyTheirRecordsAndLeaveNothingForTheNextLife) {
  FillPools();
  Screen::SetSize(1440, 1280);
  const auto window = [](std::string_view canvas, std::string_view rect, std::string_view group) {
    return fmt::format(R"({{"name": "w", "layer": "UI", "components": {{"RectTransform": {{}}, {}}}, "children": [
        {{"name": "x", "components": {{"RectTransform": {{{}}}, "CanvasRenderer": {{}}, "CanvasGroup": {{{}}}}}}},
        {{"name": "eye", "components": {{"Camera": {{"depth": 3, "clearFlags": "Depth"}}}}}}]}})",
                       canvas, rect, group);
  };
  RGUINode& first = Build(window(R"("Canvas": {"sortingOrder": 7, "camera": "eye"},
                                    "CanvasScaler": {"referenceResolution": [720, 1280]})",
                                 R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40], "z": 5)",
                                 R"("alpha": 0.5, "blocksRaycasts": false)"));
  RunFrames();
  RGUINode& x = At(first, "x");
  // The width decides: 1440 / 720 = 2, where the height would give 1. The canvas then measures 720
  // by 640 units, and "x", stretched over it and smaller by 20 and 40, comes to 700 by 600.
  EXPECT_EQ(first.canvas->ScaleFactor(), 2);
  EXPECT_EQ(first.canvas->SortingOrder(), 7);
  EXPECT_EQ(first.canvas->WorldCamera()->depth, 3);
  EXPECT_EQ(x.rectTransform->Size(), (Vector2{700, 600}));
  EXPECT_EQ(x.transform->LocalPosition().z, 5);
  EXPECT_FALSE(x.GetCom<RGUICanvasGroup>(ComType::CanvasGroup)->IsBlocksRaycasts());
  // Set at run time and not by a record, so only the clean-up on release can undo it for the next
  // life.
  x.canvasRenderer->SetCull(true);
  const SceneObject* reused = x.GetGameObject();
  Objects::Destroy(first.GetGameObject());
  Drain();

  RGUINode& second = Build(window(R"("Canvas": {})", "", ""));
  RGUINode& y = At(second, "x");
  // The checks below say something about leftovers only if the pool gives out the same object
  // again.
  ASSERT_EQ(y.GetGameObject(), reused);
  EXPECT_EQ(second.canvas->ScaleFactor(), 1);
  EXPECT_FALSE(second.canvas->WorldCamera() || y.canvasRenderer->Cull());
  EXPECT_EQ(y.rectTransform->Size(), (Vector2{100, 100}));
  EXPECT_EQ(y.transform->LocalPosition().z, 0);
  EXPECT_EQ(reused->GetComponent<CanvasGroup>()->Alpha(), 1);
  // The screen size is shared by the whole program, so it is put back for the tests that follow.
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(Instantiation, ACanvasAddedToALiveNodeNeverWritesToTheCanvasAbove) {
  RGUINode& root = Build(Node("w", {Node("x"), Node("y")}, "", R"("Canvas": {"sortingOrder": 7})"));
  RGUINode& x = At(root, "x");
  auto& added = *x.GetOrAddCom<RGUICanvas>(ComType::Canvas);
  // After the move the nearest canvas of "x" must still be its own, so the 9 set below goes there
  // and the 7 of the root survives.
  x.SetTransformParent(At(root, "y"), false);
  added.SetOverrideSorting(true);
  added.SetSortingOrder(9);
  EXPECT_EQ(x.canvas->SortingOrder(), 9);
  Objects::Destroy(x.GetGameObject());
  Drain();
  EXPECT_EQ(root.canvas->SortingOrder(), 7);
}

TEST_F(Instantiation, ScriptsReachNamedNodesAndTheirHandlesEndWithTheNode) {
  const std::string json = Node("w", {Node("p", {Node("close", {}, "", R"("NodePrefabList": {})")})}, "",
                                R"("NameTable": {"entries": [{"name": "Close", "node": "p/close"}]})");
  RGUINode& first = Build(json);
  globals.Constant("names", first.GetCom(ComType::NameTable));
  globals.Constant("list", At(first, "p/close").GetCom(ComType::NodePrefabList));
  // The enable callback unregisters the pair from inside itself. Switching off and on is therefore
  // heard as "-+", and the last switch off is not heard. Indices 1 and -1 lie outside the
  // one-entry table and give nil.
  EXPECT_TRUE(RunLua(R"(
      assert(names:GetCount() == 1 and names:GetLinkNodeName(0) == "Close")
      assert(names:GetLinkNodeName(1) == nil and names:GetLinkNodeGo(-1) == nil)
      close = names:GetLinkNodeGo(0)
      assert(close == list.gameObject and list.transform.parent.name == "p")
      local heard = ""
      list:RegisterEnableCallback(function() heard = heard .. "+" list:UnRegisterEnableCallback() end,
                                  function() heard = heard .. "-" end)
      close:SetActive(false) close:SetActive(true) list.enabled = false
      assert(heard == "-+", heard))"));

  Objects::Destroy(first.GetGameObject());
  Drain();
  RGUINode& second = Build(json);
  // The script still holds handles from the first tree, whose pooled objects may be living again
  // in the second. Using them has to raise an error instead of switching off the new node.
  EXPECT_NE(LuaError("close:SetActive(false)"), "");
  EXPECT_NE(LuaError("list.enabled = false"), "");
  EXPECT_TRUE(At(second, "p/close").GetCom(ComType::NodePrefabList)->IsActiveAndEnabled());
}

// A pooled object takes its record's rectangle within its new parent's, whatever it had before, and the node's first
// render pass counts the rectangle as changed.
TEST_F(Instantiation, ARebuiltRectangleIsItsRecordsAndItsFirstFrameKnowsWhetherItChanged) {
  FillPools();
  std::string changed;
  react = [&](Probe& probe, std::string_view hook) {
    if (hook == "render" && probe.node->HasFlag(RGUINodeFlag::RectTransformDimensionsChange)) {
      changed += fmt::format("{}{}", changed.empty() ? "" : " ", probe.Name());
    }
  };
  const auto rectNode = [](std::string_view name, std::string_view rect, std::string_view children) {
    return fmt::format(R"({{"name": "{}", "components": {{"RectTransform": {{{}}}, "SelfRotate": {{}}}},
                           "children": [{}]}})",
                       name, rect, children);
  };
  const auto window = [&](std::string_view size) {
    return rectNode("p", fmt::format(R"("sizeDelta": {})", size),
                    rectNode("fill", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])", ""));
  };
  struct Case {
    const char* size;
    Vector2 fill;
    const char* changed;
  };
  // The third case repeats the size of the second, so the pooled rectangles may already have it,
  // and still both must count as changed. Each name appears once, the parent's first, and "fill"
  // is stretched to exactly its parent's size.
  for (const auto& [size, fill, expected] :
       {Case{"[300, 200]", {300, 200}, "p fill"}, Case{"[100, 100]", {100, 100}, "p fill"},
        Case{"[100, 100]", {100, 100}, "p fill"}}) {
    changed.clear();
    RGUINode& root = Build(window(size));
    RunFrames();
    EXPECT_EQ(At(root, "fill").rectTransform->Size(), fill) << size;
    EXPECT_EQ(changed, expected) << size;
    Objects::Destroy(root.GetGameObject());
    Drain();
  }
}

// A tree made in one go does not read its rectangles' records a second time, unless a transform moved after its
// objects took them: the records then win, as on a tree made over several frames.
TEST_F(Instantiation, ARectangleMovedBeforeItsRecordIsReadEndsAsItsRecordSays) {
  const std::string b = R"({"name": "b", "components": {"RectTransform": {"anchoredPosition": [5, 7]}}})";
  for (const bool move : {false, true}) {
    react = [&](Probe& probe, std::string_view hook) {
      // "b" has no probe of its own, so this runs for "a" alone, at a moment when the object of
      // "b" already exists and can be moved away from (5, 7).
      if (move && hook == "read") probe.node->transform->GetChild(0)->AsRect()->SetAnchoredPosition({90, 90});
    };
    RGUINode& root = Build(Node("a", {b}));
    EXPECT_EQ(At(root, "b").rectTransform->AnchoredPosition(), (Vector2{5, 7})) << move;
    Objects::Destroy(root.GetGameObject());
    Drain();
  }
}

TEST_F(Instantiation, AWarmBuildAllocatesNothing) {
  // Listening to hooks gathers text, and that would be counted as allocations of the build.
  Probe::onHook = nullptr;
  FillPools();
  SceneObject& wide = AddTemplate(Node("w", {Wide(100), Node("a", {}, "", R"("SelfRotate": {"link": "wide"})")}));
  // Two rounds let the pools and their lists grow to what a tree of 102 nodes needs, so the
  // counted build finds everything in place.
  for (int warm = 0; warm < 2; ++warm) {
    Objects::Destroy(Objects::Instantiate(&wide, UILayer()));
    Drain();
    RunFrames();
  }
  const AllocationCounter allocations;
  Objects::Instantiate(&wide, UILayer());
  EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace Quorvel
