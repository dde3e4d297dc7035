/*
 * Checks what a frame does with dirty nodes, through the trace of the calc, control and render
 * hooks. Most tests let a tree settle, change something and compare what the next frame runs. Calc
 * goes from the children up, while control and render go from the parent down. Clips, layout sizes
 * and the update runners are covered as well.
 */
#include "entity/nodes/rgui_runners.h"
#include "platform/canvas/canvas_renderer.h"
#include "tests/entity/probe.h"

namespace Quorvel {
namespace {

constexpr std::string_view kGroup = R"("GridLayoutGroup": {})";

class Passes : public ProbeTest {
 protected:
  // Two frames run off the work that building queues and the trace is thrown away, so a later
  // Frame() shows what the test itself caused.
  RGUINode& BuildAndSettle(const std::string& json) {
    RGUINode& root = Build(json);
    RunFrames(2);
    Heard();
    return root;
  }
  std::string Frame() {
    RunFrames();
    return Heard();
  }
};

TEST_F(Passes, AChangeLaysOutOnlyTheChainOfGroupsAboveIt) {
  RGUINode& root = BuildAndSettle(Node(
      "top", {Node("plain", {Node("g", {Node("h", {Node("x"), Node("y")}, "", kGroup)}, "", kGroup)})}, "", kGroup));
  EXPECT_EQ(Frame(), "");

  RGUINode& x = At(root, "plain/g/h/x");
  // A new size climbs through the groups h and g and stops at plain, which is no group, so top is
  // left alone. SetDirty further down marks x by itself.
  x.rectTransform->SetSizeDelta({5, 5});
  EXPECT_EQ(Frame(), "calc:x calc:h calc:g control:g control:h control:x render:g render:h render:x");

  RGUINodeTree::SetDirty(&x);
  EXPECT_EQ(Frame(), "calc:x control:x render:x");

  // The groups are laid out without x, which gets no calc or control any more but is still
  // rendered once.
  x.SetGoActive(false);
  EXPECT_EQ(Frame(), "disable:x calc:h calc:g control:g control:h render:g render:h render:x");
  RGUINodeTree::SetDirty(&x);
  EXPECT_EQ(Frame(), "");
}

TEST_F(Passes, AGroupClosesTheGapOfADestroyedChild) {
  RGUINode& root = BuildAndSettle(Node("g", {Node("x")}, "", kGroup));
  At(root, "x").SetFlag(RGUINodeFlag::LayoutGroupChild);
  RGUIGameObjects::Destroy(At(root, "x").GetGameObject());
  EXPECT_THAT(Frame(), testing::EndsWith("calc:g control:g render:g"));
}

TEST_F(Passes, ANodeMadeDirtyDuringThePassesWaitsForTheNextFrameAndAFailureCostsOnlyItsNode) {
  RGUINode& root = BuildAndSettle(Node("a", {Node("b"), Node("c")}));
  react = [&](Probe& probe, std::string_view hook) {
    if (hook != "render" || probe.node != &root) return;
    // Both marks are made while the frame is at work, so b waits for the next one and runs there
    // once. The throw must not keep c from rendering.
    RGUINodeTree::SetDirty(&At(root, "b"));
    RGUINodeTree::SetDirty(&At(root, "b"));
    throw std::runtime_error("no ink");
  };
  ExpectLog("no ink");
  RGUINodeTree::SetDirty(&root);
  RGUINodeTree::SetDirty(&At(root, "c"));
  EXPECT_EQ(Frame(), "calc:c calc:a control:a control:c render:a render:c");
  EXPECT_EQ(Frame(), "calc:b control:b render:b");
}

TEST_F(Passes, ImmediateLayoutVisitsDirtyNodesAndTheFitterGoesFirst) {
  RGUINode& root =
      BuildAndSettle(Node("g", {Node("x"), Node("y")}, "", R"("GridLayoutGroup": {}, "ContentSizeFitter": {})"));
  RGUINodeTree::ForceRebuildLayoutImmediate(root.GetGameObject());
  EXPECT_EQ(Heard(), "");

  std::vector<ComType> controllers;
  react = [&](Probe& probe, std::string_view hook) {
    if (hook == "control") controllers.push_back(probe.comType);
  };
  RGUINodeTree::OnLayoutChange(&At(root, "x"));
  RGUINodeTree::ForceRebuildLayoutImmediate(root.GetGameObject());
  // g is listed twice because the fitter and the group both sit on it; y is not dirty and is not
  // visited.
  EXPECT_EQ(Heard(), "calc:x calc:g calc:g control:g control:g control:x");
  EXPECT_THAT(controllers, testing::ElementsAre(ComType::ContentSizeFitter, ComType::GridLayoutGroup, kPlain));
  react = nullptr;
}

TEST_F(Passes, ALogicRootThatIsOffParksItsNodesUntilItIsOnAgain) {
  RGUINode& root = BuildAndSettle(Node("r", {Node("v", {Node("a"), Node("b"), Node("c")}, R"("logicRoot": true,)")}));
  SceneObject* view = At(root, "v").GetGameObject();
  RGUINodeTree::SetIsOffLoigcInLogicRoot(view, true);
  for (const char* path : {"v/a", "v/a", "v/b"}) RGUINodeTree::SetDirty(&At(root, path));
  EXPECT_EQ(Frame(), "");

  At(root, "v/b").SetTransformParent(root, false);
  EXPECT_EQ(Frame(), "calc:b control:b render:b");
  Frame();  // Taking its new parent's clip has queued it once more.
  RGUINodeTree::SetIsOffLoigcInLogicRoot(view, false);
  // a was set dirty twice but runs once; b has moved out and is no longer among the parked nodes.
  EXPECT_EQ(Frame(), "calc:a calc:v control:v control:a render:v render:a");
  EXPECT_FALSE(At(root, "v/a").IsOffUILogic());
}

TEST_F(Passes, ANewOrMovedNodeTakesItsParentsClip) {
  RGUINode& root = BuildAndSettle(Node("r", {Node("window"), Node("shut")}));
  const Rect clip{0, 0, 10, 10};
  At(root, "window").KeepClipRect(true, true, clip);
  At(root, "shut").KeepClipRect(true, false, {});
  RGUINode& drawn = Build(Node("x", {}, "", R"("CanvasRenderer": {})"), At(root, "window").transform.Get());
  RunFrames();
  EXPECT_EQ(drawn.canvasRenderer->ClipRect(), clip);
  EXPECT_TRUE(drawn.RaycastInParentMask({5, 5}) && !drawn.RaycastInParentMask({15, 5}));
  EXPECT_FALSE(drawn.IsOutOfRectClip());
  drawn.rectTransform->SetAnchoredPosition({200, 0});
  EXPECT_TRUE(drawn.IsOutOfRectClip());

  drawn.SetTransformParent(At(root, "shut"), false);
  RunFrames();
  EXPECT_TRUE(drawn.HasFlag(RGUINodeFlag::RectMask2DCull) && drawn.canvasRenderer->Cull());
}

TEST_F(Passes, LayoutSizesComeFromTheHighestPriorityThatHasAWish) {
  RGUINode& node = Build(Node("a", {}, "", R"("SelfRotate": {}, "RotateThis": {})"));
  Probe& low = ProbeOf(node);
  Probe& high = *node.GetCom<Probe>(kOther);
  const auto sizes = [&] {
    const LayoutRequest size = node.comBlock->GetBlockLayoutElementSize(0);
    return std::array{size.min, size.preferred, size.flexible};
  };
  low.size = {10, 50, 2};
  // At equal priority the larger value of each size wins. Once high ranks first, its preferred 30
  // is raised to its minimum 40, and its flexible -1 counts as no wish, so the 2 of low is taken.
  high.size = {40, 30, -1};
  EXPECT_THAT(sizes(), testing::ElementsAre(40, 50, 2));
  high.priority = 1;
  EXPECT_THAT(sizes(), testing::ElementsAre(40, 40, 2));
  high.SetIsEnabled(false);
  EXPECT_THAT(sizes(), testing::ElementsAre(10, 50, 2));
}

TEST_F(Passes, RunnersTakeChangesSafelyDuringARun) {
  RGUINode& root = BuildAndSettle(Node("a", {Node("b"), Node("c")}));
  Probe* a = &ProbeOf(root);
  Probe* b = &ProbeOf(At(root, "b"));
  Probe* c = &ProbeOf(At(root, "c"));
  RGUIRunners::AddUpdate(a);
  RGUIRunners::AddUpdate(b);
  RGUIRunners::AddUpdate(a);
  // b is removed before its turn and is not called; c joins during the run and is first called in
  // the next.
  react = [&](Probe&, std::string_view) {
    RGUIRunners::RemoveUpdate(b);
    RGUIRunners::AddUpdate(c);
  };
  EXPECT_EQ(Frame(), "update:a");
  react = nullptr;
  EXPECT_EQ(Frame(), "update:a update:c");

  RGUIRunners::RemoveUpdate(a);
  RGUIRunners::AddLateUpdate(a, 5);
  // Lower numbers run first, so b with -3 goes before a with 5. Once its node is off, c gets no
  // update, yet its pre hook still runs.
  RGUIRunners::AddLateUpdate(b, -3);
  RGUIRunners::AddPreRenderCanvasesUpdate(c);
  c->node->SetGoActive(false);
  RunFrames();
  Heard();
  EXPECT_EQ(Frame(), "late:b late:a pre:c");

  // The new tree may take the same components from the pool, so destruction must end their
  // registrations.
  RGUIGameObjects::Destroy(root.GetGameObject());
  Drain();
  BuildAndSettle(Node("a", {Node("b"), Node("c")}));
  EXPECT_EQ(Frame(), "") << "a reused component is still registered";
}

}  // namespace
}  // namespace Quorvel
