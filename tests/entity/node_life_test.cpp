/*
 * Checks the order in which hooks run while trees of nodes are built, switched, moved, destroyed
 * and pooled. A test builds a tree from JSON text, acts on it and compares the trace that Heard()
 * returns, while the react callback can change the tree from inside a hook. Destruction has
 * stages: the request, the destroy hooks in UpdateDestroyNodes, the release of nodes in
 * RGUINodeTree::Update and the return of objects to the pool. Tests step through these by hand or
 * run them out with Drain.
 */
#include "entity/components/rgui_entity.h"
#include "entity/nodes/rgui_node_tree_batcher.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_pools.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/particles/particle_system.h"
#include "tests/entity/probe.h"

namespace Quorvel {
namespace {

constexpr std::string_view kInactive = R"("active": false,)";

class NodeLife : public ProbeTest {
 protected:
  // Joins the direct children's names in sibling order, so one string compares both membership and
  // order. It follows the node links.
  static std::string Children(const RGUINode& node) {
    std::string names;
    for (const RGUINode* child = node.firstChild; child; child = child->nextBrother) names += child->Name();
    return names;
  }
  static void Destroy(RGUINode& node) { RGUIGameObjects::Destroy(node.GetGameObject()); }
};

// Reading covers the whole tree before the first link, and enabling waits until the last awake.
// The inactive b and its child c are read and linked but not awoken.
TEST_F(NodeLife, ReadsAllThenLinksAndAwakesNodeByNodeThenEnables) {
  RGUINode& root = Build(Node("a", {Node("b", {Node("c")}, kInactive), Node("d")}));
  EXPECT_EQ(Heard(),
            "read:a read:b read:c read:d link:a awake:a link:b link:c link:d awake:d "
            "enable:a enable:d");

  // A later activation takes awake and enable together, node by node, while the build above kept
  // the enables for the end.
  At(root, "b").SetGoActive(true);
  EXPECT_EQ(Heard(), "awake:b enable:b awake:c enable:c");
  root.SetGoActive(false);
  EXPECT_EQ(Heard(), "disable:a disable:b disable:c disable:d");
}

TEST_F(NodeLife, ABatchKeepsItsOrderAndSeesWhatHooksChangedAhead) {
  // An earlier node's hook changes a later node before the pass reaches it.
  std::vector<std::string> children;
  std::string reads = "read:r", links = "link:r awake:r", enables = "enable:r";
  constexpr int kChildren = 20;
  for (int i = 0; i < kChildren; ++i) {
    const std::string name = fmt::format("n{}", i);
    // The added component doubles the link, awake and enable hooks of n12 but not its read, since
    // it did not come from the JSON. The links of a node precede its awakes: link:n12 link:n12
    // awake:n12 awake:n12.
    const int hooks = i == 12 ? 2 : 1;  // A component is added to n12 while n5 wakes.
    children.push_back(Node(name));
    reads += " read:" + name;
    for (std::string_view hook : {"link", "awake"}) {
      for (int each = 0; each < hooks; ++each) links += fmt::format(" {}:{}", hook, name);
    }
    for (int each = 0; each < hooks; ++each) enables += " enable:" + name;
  }
  react = [&](Probe& probe, std::string_view hook) {
    if (hook != "awake" || probe.Name() != "n5") return;
    RGUINode* ahead = probe.node->parent->firstChild;  // Not yet awake, so searches pass over it.
    for (int i = 0; i < 12; ++i) ahead = ahead->nextBrother;
    ahead->GetOrAddCom(kOther);
  };
  Build(Node("r", children));
  EXPECT_EQ(Heard(), reads + " " + links + " " + enables);
}

TEST_F(NodeLife, ADisabledComponentIsAwokenButNotEnabled) {
  Probe& probe = ProbeOf(Build(Node("a", {}, "", R"("SelfRotate": {"enabled": false})")));
  EXPECT_EQ(Heard(), "read:a link:a awake:a");
  probe.SetIsEnabled(true);
  probe.SetIsEnabled(true);
  EXPECT_EQ(Heard(), "enable:a");

  // The node's switch has already disabled the component, so turning the component off now is
  // silent, and the node coming back does not enable it.
  probe.node->SetGoActive(false);
  probe.SetIsEnabled(false);
  probe.node->SetGoActive(true);
  EXPECT_EQ(Heard(), "disable:a");
}

TEST_F(NodeLife, AKindThatNobodyHasAddedIsSteppedOverAndReportedOnce) {
  // RotateThis stands in front of SelfRotate, so the trace of b shows that a missing kind does not
  // stop the components after it.
  SceneObject& prefab = AddTemplate(Node("a", {Node("b", {}, "", R"("RotateThis": {}, "SelfRotate": {})")}));
  const std::string report = "GetCreateComAction失败！未提供对应的实例化方法： RotateThis, ";
  ComKinds::Set(kOther, {});
  for (int copy = 0; copy < 2; ++copy) {
    RGUINode& root = *Ref(RGUIGameObjects::InstantiateNode(&prefab, UILayer()));
    EXPECT_FALSE(At(root, "b").GetCom(kOther));
  }
  ComKinds::Add<Probe, ProbeItem>(kOther);
  EXPECT_EQ(Heard(),
            "read:a read:b link:a awake:a link:b awake:b enable:a enable:b read:a read:b link:a awake:a "
            "link:b awake:b enable:a enable:b");
  EXPECT_EQ(CountLog(report), 1);
  ExpectLog(report);
}

// The new component hears no link even when it is added during link, because its own node is
// already being linked. In contrast, n12 above gained its component before its turn to be linked,
// and there both components heard link.
TEST_F(NodeLife, AComponentAddedInAHookGetsEachHookOnce) {
  for (std::string_view during : {"link", "awake", "enable"}) {
    std::string heard;
    react = [&](Probe& probe, std::string_view hook) {
      if (probe.comType == kOther) heard += std::string(hook) + " ";
      // The new component asks for the first kind in turn. That one exists already, so nothing is
      // made and the chain ends.
      if (hook == during) probe.GetOrAddCom(probe.comType == kOther ? kPlain : kOther);
    };
    Build(Node("a"));
    react = nullptr;
    EXPECT_EQ(heard, "awake enable ") << "added during " << during;
  }
}

TEST_F(NodeLife, AnAwakeHookMayActivateALaterNodeOrDeactivateItsOwn) {
  react = [](Probe& probe, std::string_view hook) {
    // The link decides the call: a points at b, which is switched on, while c points at itself and
    // is switched off.
    if (hook == "awake" && probe.linked) probe.linked->SetGoActive(probe.linked != probe.node);
  };
  RGUINode& root =
      Build(Node("a", {Node("b", {}, kInactive), Node("c", {}, kInactive, R"("SelfRotate": {"link": "c"})")}, "",
                 R"("SelfRotate": {"link": "b"})"));
  EXPECT_EQ(At(root, "b").activeState, ActiveState::Enable);

  Heard();
  // c switches itself off between awake and enable, so neither enable nor disable is heard.
  At(root, "c").SetGoActive(true);
  EXPECT_EQ(Heard(), "awake:c");
  EXPECT_EQ(At(root, "c").activeState, ActiveState::Disable);
}

// The enable pass goes by the state a node has when its turn comes. In the first case c is off by
// then and is skipped; in the second it was enabled at once from a's hook, before b, and is not
// enabled again.
TEST_F(NodeLife, AnEnableHookThatSwitchesALaterNodeLeavesItAsItsObjectEnds) {
  struct Case {
    std::string_view what;
    std::vector<bool> switches;
    std::string_view heard;
    ActiveState state;
  };
  for (const auto& [what, switches, heard, state] :
       {Case{"off", {false}, "enable:a enable:b", ActiveState::Disable},
        Case{"off and on again", {false, true}, "enable:a enable:c enable:b", ActiveState::Enable}}) {
    react = [&](Probe& probe, std::string_view hook) {
      if (hook != "enable" || probe.Name() != "a") return;
      for (bool active : switches) At(*probe.node, "c").SetGoActive(active);
    };
    RGUINode& root = Build(Node("a", {Node("b"), Node("c")}));
    react = nullptr;
    EXPECT_EQ(Heard(), fmt::format("read:a read:b read:c link:a awake:a link:b awake:b link:c awake:c {}", heard))
        << what;
    EXPECT_EQ(At(root, "c").activeState, state) << what;
  }
}

TEST_F(NodeLife, ANodeWithoutHooksThatGainsAComponentMeanwhileWakesAndEnablesIt) {
  // Below the canvas renderer and the rectangle, which have no hooks of their own, the block is passed over.
  react = [](Probe& probe, std::string_view hook) {
    if (hook == "awake" && probe.Name() == "a") probe.node->firstChild->GetOrAddCom(kPlain);  // Not yet found by name.
  };
  Build(Node("a", {Node("b", {}, "", R"("CanvasRenderer": {})")}));
  // b has no read in the trace, as its JSON holds no probe and the one it gains arrives later.
  EXPECT_EQ(Heard(), "read:a link:a awake:a link:b awake:b enable:a enable:b");
}

// The tree has 19 nodes: the root, nine b and nine c. The request alone makes the object inactive;
// destroy hooks then run parent first, and release starts with the deepest nodes.
TEST_F(NodeLife, DestructionIsDeferredAndReleaseIsRationedDeepestFirst) {
  RGUINode& root = Build(Node("a", std::vector(9, Node("b", {Node("c")}))));
  const Ref<SceneObject> go = root.GetGameObject();
  const Ref<RGUICom> com = &ProbeOf(root);
  const int id = root.nodeId;
  Destroy(root);
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_THAT(Heard(), testing::Not(testing::HasSubstr("destroy")));

  RGUINodeTree::UpdateDestroyNodes();
  EXPECT_THAT(Heard(), testing::StartsWith("destroy:a destroy:b destroy:c destroy:b"));
  EXPECT_FALSE(go || com);
  // A further request must not queue the node again, or the count of 11 below would be off.
  RGUIGameObjects::Destroy(root.GetGameObject());

  // Eight nodes are released per update, so 19 leaves 11, then 3, then none. The first eight are
  // all c; the root is among the last three, hence still valid after the second update and gone
  // after the third.
  RGUINodeTree::Update();
  EXPECT_EQ(RGUINodeTree::WaitReleaseNodeCount(), 11);
  EXPECT_THAT(Heard(), testing::MatchesRegex("(release:c ?){8}"));
  RGUINodeTree::Update();
  EXPECT_TRUE(root.IsNodeValid(id));
  RGUINodeTree::Update();
  EXPECT_FALSE(root.IsNodeValid(id));

  RGUIGameObjectPool::Update();
  EXPECT_EQ(RGUIGameObjectPool::WaitBackPoolGoCount(), 19 - 5);
  Drain();
}

TEST_F(NodeLife, EachNodeOfABatchLosesItsHandlesBeforeTheNextNodesHooks) {
  RGUINode& root = Build(Node("a", {Node("b")}));
  const Ref<SceneObject> parent = root.GetGameObject(), child = At(root, "b").GetGameObject();
  const Ref<RGUICom> parentCom = &ProbeOf(root);
  // Optional, so that a hook that did not run is told apart from one that found a dead handle.
  std::optional<bool> isParentLive, isOwnLive;
  react = [&](Probe& probe, std::string_view hook) {
    if (hook != "destroy" || probe.Name() != "b") return;
    isParentLive = parent || parentCom;
    isOwnLive = static_cast<bool>(child);
  };
  Destroy(root);
  RGUINodeTree::UpdateDestroyNodes();
  react = nullptr;
  EXPECT_EQ(isParentLive, false) << "the parent went first";
  EXPECT_EQ(isOwnLive, true) << "its own end comes after its hooks";
  EXPECT_FALSE(child);
  Drain();
}

TEST_F(NodeLife, ADestroyBatchRefusesNodesThatAreDeadOrAlreadyIn) {
  RGUINode& root = Build(Node("r", {Node("a"), Node("b")}));
  RGUINode& a = At(root, "a");
  RGUINode& b = At(root, "b");
  Destroy(b);
  RGUINodeTree::UpdateDestroyNodes();
  ASSERT_TRUE(b.HasFlag(RGUINodeFlag::WaitRelease));
  a.SetGoActive(false);

  RGUINodeTreeBatcher& batcher = RGUINodeTreeBatcher::Get();
  // The first offer is taken, the second finds a already in this batch, and b is refused because
  // its object is gone.
  batcher.AddDestroyNode(a);
  ExpectLog("AddDestroyNode BigBug!!! 重复添加到同一个Batcher中 a");
  batcher.AddDestroyNode(a);
  ExpectLog("AddDestroyNode BigBug!!! Go已经被释放 b");
  batcher.AddDestroyNode(b);
  EXPECT_EQ(b.destoryBatcher, nullptr);
  // The batch is given back without being run, so the marks that tie a to it are taken off by hand
  // first.
  a.destoryBatcher = nullptr;
  a.ClearFlag(RGUINodeFlag::WaitDestroyGo);
  batcher.Release();
  Drain();
}

TEST_F(NodeLife, BrokenInvariantsOfDestructionAreLoggedAndTheNodeSkipped) {
  RGUINode& root = Build(Node("r", {Node("b", {Node("c")}), Node("e")}));
  RGUINode& b = At(root, "b");
  RGUINode& c = At(root, "b/c");
  RGUINode& e = At(root, "e");

  // While its destroy hooks run, a node is destroyed but not yet waiting for release: a second destruction is refused.
  std::optional<bool> destroyedAgain;
  react = [&](Probe& probe, std::string_view hook) {
    if (hook == "destroy" && probe.node == &b) destroyedAgain = RGUINodeTree::DestroyNodes(b.GetGameObject());
  };
  Destroy(b);
  ExpectLog("DestroyNodes BigBug!!!, 该obj已被删除: b");
  RGUINodeTree::UpdateDestroyNodes();
  react = nullptr;
  EXPECT_EQ(destroyedAgain, false);
  ASSERT_TRUE(b.HasFlag(RGUINodeFlag::WaitRelease) && c.HasFlag(RGUINodeFlag::WaitRelease));

  // An object put under one whose node waits for release hangs at the top, and both faults are named.
  ExpectLog("将go挂载到了一个已被释放的物体上: e");
  ExpectLog("将go挂载到了一个已待清理的Node上: e");
  e.SetTransformParent(b, false);
  EXPECT_EQ(e.parent, &RGUINode::RootNode());
  e.SetTransformParent(root, false);  // Else the pool would wait for ever to take b back.
  Drain();
}

TEST_F(NodeLife, ANodeThatLeavesADyingSubtreeAndComesBackIsDestroyedOnce) {
  RGUINode& root = Build(Node("r", {Node("a", {Node("b"), Node("c")})}));
  RGUINode& a = At(root, "a");
  RGUINode& b = At(root, "a/b");
  RGUINode& c = At(root, "a/c");
  Destroy(a);
  b.SetTransformParent(root, false);
  // b comes back at another place, below c. It is still heard before c, in the order of the
  // request and not of the tree as it now stands.
  b.SetTransformParent(c, false);

  Heard();
  RGUINodeTree::UpdateDestroyNodes();
  EXPECT_EQ(Heard(), "destroy:a destroy:b destroy:c");
  Drain();
}

TEST_F(NodeLife, DestroyingTwiceOrMovingADestroyedObjectLeavesItsSiblingsAlone) {
  RGUINode& root = Build(Node("r", {Node("a"), Node("b"), Node("c"), Node("d")}));
  RGUINode& b = At(root, "b");
  RGUINode& c = At(root, "c");
  // While b merely waits for its destroy hooks, a repeated request counts as success, unlike the
  // one made from inside such a hook above.
  EXPECT_TRUE(RGUINodeTree::DestroyNodes(b.GetGameObject()));
  Destroy(c);
  EXPECT_TRUE(RGUINodeTree::DestroyNodes(b.GetGameObject()));
  c.SetTransformParent(At(root, "a"), false);
  EXPECT_EQ(Children(root), "ad");

  Heard();
  RGUINodeTree::UpdateDestroyNodes();
  EXPECT_EQ(Heard(), "destroy:b destroy:c");
  EXPECT_EQ(Children(root) + "/" + Children(At(root, "a")), "ad/");
}

// What counts is where a node hangs when the pass runs, not when the request was made: b takes c
// along and survives, while d and the newly built late go down with a.
TEST_F(NodeLife, WhatLeavesADyingSubtreeLivesAndWhatJoinsItDies) {
  RGUINode& root = Build(Node("r", {Node("a", {Node("b", {Node("c")}), Node("s", {}, kInactive)}), Node("d")}));
  RGUINode& a = At(root, "a");
  RGUINode& b = At(root, "a/b");
  RGUINode& neverActive = At(root, "a/s");
  Destroy(a);
  b.SetTransformParent(root, false);
  neverActive.SetTransformParent(root, false);
  At(root, "d").SetTransformParent(a, false);
  Build(Node("late"), a.transform.Get());

  Heard();
  RGUINodeTree::UpdateDestroyNodes();
  EXPECT_EQ(Heard(), "destroy:a destroy:d destroy:late");
  EXPECT_EQ(Children(root), "bs");
  EXPECT_TRUE(At(root, "b/c").IsActive());
  // c rises from three levels below the root to two, so a move must update depths further down as
  // well.
  EXPECT_EQ(At(root, "b/c").depth, root.depth + 2);
}

TEST_F(NodeLife, AnObjectThatTheEngineDestroysOnItsWayToThePoolHoldsUpNothing) {
  RGUINode& root = Build(Node("a", {Node("b", {Node("c")}), Node("d")}));
  SceneObject* b = At(root, "b").GetGameObject();
  Destroy(root);
  RGUINodeTree::UpdateDestroyNodes();
  while (RGUINodeTree::WaitReleaseNodeCount() > 0) RGUINodeTree::Update();
  ASSERT_EQ(RGUIGameObjectPool::WaitBackPoolGoCount(), 4);

  // Pooled objects outlive their destruction as nodes, under a new handle.
  const Ref<SceneObject> waiting = b;
  // b is destroyed while it waits to be taken back. The pool must report and drop its entry, or
  // the count would stay above zero.
  DestroyImmediate(waiting.Get());
  ExpectLog("在回收过程中被非法释放");
  Drain();
  EXPECT_EQ(RGUIGameObjectPool::WaitBackPoolGoCount(), 0);
}

TEST_F(NodeLife, InDebugModeAnObjectReturnedTwiceIsReportedAndStoredOnce) {
  RGUIEngine::SetIsOpenDebug(true);
  FillPools();
  const int group = RGUICore::CalcComponentGroupId({ComType::Transform});
  SceneObject& go = RGUIGameObjects::CreateSimpleGo("twice", group);
  const int idle = RGUIGameObjectPool::InPoolGoCount();
  RGUIGameObjectPool::AddGoBackPoolGo(go, group, false, 3);
  RGUIGameObjectPool::AddGoBackPoolGo(go, group, false, 3);
  Drain();
  ExpectLog("UpdateGoBackPool, BigBug!!! 重复添加go进池： twice");
  EXPECT_EQ(RGUIGameObjectPool::InPoolGoCount(), idle + 1);

  // Taken, it may come back once more without a report. The pool hands out its lowest addresses first.
  SceneObject* taken = nullptr;
  while ((taken = RGUIGameObjectPool::TryGetGoInPool(group)) && taken != &go) {
  }
  ASSERT_EQ(taken, &go);
  // Counted afresh because the loop has emptied part of the pool. Taking go must also clear the
  // record of its first return, or this one would be refused.
  const int left = RGUIGameObjectPool::InPoolGoCount();
  RGUIGameObjectPool::AddGoBackPoolGo(go, group, false, 3);
  Drain();
  EXPECT_EQ(RGUIGameObjectPool::InPoolGoCount(), left + 1);
}

TEST_F(NodeLife, AnObjectThatTheEngineDestroysTakesItsNodesAlong) {
  const int coms = RGUIPools::UsingComCount();
  RGUINode& root = Build(Node("r", {Node("a", {Node("b"), Node("c", {}, kInactive)})}));
  const Ref<RGUINode> neverActive = &At(root, "a/c");
  Heard();
  // All of this happens inside the one call, without the deferral of Destroy: disable and destroy
  // run parent first, release children first. c was never active, so it is released without the
  // other two hooks.
  DestroyImmediate(At(root, "a").GetGameObject());
  EXPECT_EQ(Heard(), "disable:a disable:b destroy:a destroy:b release:b release:c release:a");
  EXPECT_FALSE(neverActive || root.firstChild);

  Destroy(root);
  Drain();
  EXPECT_EQ(RGUIPools::UsingComCount(), coms);
}

TEST_F(NodeLife, ForeignChildrenAndComponentsStayOutOfThePool) {
  RGUINode& root = Build(Node("a", {Node("b")}));
  const Ref<SceneObject> foreign = New<SceneObject>("foreign");
  foreign->GetTransform().SetParent(root.transform.Get());
  At(root, "b").GetGameObject()->AddComponent<Behaviour>();
  const int objects = RGUIGameObjects::TotalGoCount() + RGUIGameObjectPool::WaitCreateGoCount();

  Destroy(root);
  Drain();
  EXPECT_FALSE(foreign);
  EXPECT_EQ(RGUIGameObjects::TotalGoCount() + RGUIGameObjectPool::WaitCreateGoCount(), objects - 1);
}

TEST_F(NodeLife, SearchesTreatInactiveAndDyingNodesAsDocumented) {
  const std::string other = R"("RotateThis": {})";
  // Two nodes named x carry the wanted kind, one below an inactive node and one below an active
  // node. dying has it too, but is already marked for destruction and must not be found.
  RGUINode& root = Build(Node("r", {Node("off", {Node("x", {}, "", other)}, kInactive), Node("dying", {}, "", other),
                                    Node("on", {Node("x", {}, "", other)})}));
  Destroy(At(root, "dying"));
  RGUINode& hidden = At(root, "off/x");
  RGUINode& shown = At(root, "on/x");

  // The third argument lets inactive nodes in, which makes hidden win as the earlier one. With the
  // fourth off, the search does not get down to either x.
  EXPECT_EQ(root.GetComInChildrenNodes(kOther, true, false, true)->node, &shown);
  EXPECT_EQ(root.GetComInChildrenNodes(kOther, true, true, true)->node, &hidden);
  EXPECT_FALSE(root.GetComInChildrenNodes(kOther, true, true, false));
  // Upwards, the last argument does the same: without it the inactive parent is passed over and
  // the root answers.
  EXPECT_EQ(hidden.GetComInParentNodes(kPlain, true, false)->node, &root);
  EXPECT_EQ(hidden.GetComInParentNodes(kPlain, true, true)->node, hidden.parent);
  std::vector<RGUICom*> coms;
  root.GetComsInChildrenNodes(kOther, coms, true, true, true);
  EXPECT_THAT(coms, testing::ElementsAre(hidden.GetCom(kOther), shown.GetCom(kOther)));

  EXPECT_EQ(root.FindChildNodeByName("x", true), &hidden);
  // A path must spell out its steps: an empty last step, a name without its parent and a dying
  // node find nothing.
  EXPECT_FALSE(root.FindChildNodeByPath("on/") || root.FindChildNodeByPath("x") || root.FindChildNodeByPath("dying"));
  shown.parent->SetTransformSiblingIndex(0);
  std::vector<RGUINode*> ordered;
  root.GetOrderlyNodeList(ordered);
  EXPECT_THAT(ordered, testing::ElementsAre(shown.parent, hidden.parent));
}

TEST_F(NodeLife, ThePassThroughsFindTheScenesOwnPlayersUnderTheNode) {
  RGUINode& root = Build(Node("r", {Node("off", {}, kInactive), Node("on")}));
  SceneObject& off = *At(root, "off").GetGameObject();
  SceneObject& on = *At(root, "on").GetGameObject();
  ParticleSystem* hiddenParticles = off.AddComponent<ParticleSystem>();
  ParticleSystem* shownParticles = on.AddComponent<ParticleSystem>();
  Animator* animator = on.AddComponent<Animator>();
  Animation* animation = off.AddComponent<Animation>();
  SkinnedMeshRenderer* skin = off.AddComponent<SkinnedMeshRenderer>();

  EXPECT_THAT(root.GetParticleSystemsInChildren(false), testing::ElementsAre(shownParticles));
  EXPECT_THAT(root.GetParticleSystemsInChildren(true), testing::ElementsAre(hiddenParticles, shownParticles));
  EXPECT_THAT(root.GetAnimatorsInChildren(false), testing::ElementsAre(animator));
  EXPECT_TRUE(root.GetAnimationsInChildren(false).empty());
  EXPECT_THAT(root.GetAnimationsInChildren(true), testing::ElementsAre(animation));
  // Starts with a stale entry, as the call must replace the contents of the list and not append to
  // them.
  std::vector<SkinnedMeshRenderer*> skins{nullptr};
  root.GetSkinnedMeshRenderersInChildren(skins, true);
  EXPECT_THAT(skins, testing::ElementsAre(skin));
  At(root, "on").GetSkinnedMeshRenderersInChildren(skins, true);
  EXPECT_TRUE(skins.empty());
}

TEST_F(NodeLife, SearchesPassOverTheEmptyNameAndNodesNotYetMade) {
  RGUINode& root = Build(Node("r", {Node("a", {Node("x")})}));
  RGUINode& a = At(root, "a");
  RGUINode& x = At(root, "a/x");
  // The path a/ ends in an empty step, which would match x now if names were merely compared.
  x.GetGameObject()->SetName("");
  EXPECT_FALSE(root.FindChildNodeByPath("a/")) << "the empty name matches no object";
  EXPECT_FALSE(a.FindChildNodeByPath(""));
  x.GetGameObject()->SetName("x");

  // As a list's cell is while its contents are still being made.
  const ActiveState state = std::exchange(x.activeState, ActiveState::None);
  x.SetFlag(RGUINodeFlag::ForceLayoutElement);
  std::vector<RGUINode*> ordered{&root};
  a.GetOrderlyNodeList(ordered);
  EXPECT_TRUE(ordered.empty());
  x.ClearFlag(RGUINodeFlag::ForceLayoutElement);
  x.activeState = state;
}

// Stopping goes from the children up, whereas switching a node off starts at the parent. c was
// never active and is not heard.
TEST_F(NodeLife, StoppingDisablesAndDestroysChildrenFirstAndEndsAllHandles) {
  RGUINode& root = Build(Node("a", {Node("b"), Node("c", {}, kInactive)}));
  const Ref<RGUICom> com = &ProbeOf(root);
  const Ref<RGUINode> node = &root;
  const Ref<SceneObject> go = root.GetGameObject();
  Heard();
  RGUIEngine::OnGameStop();
  EXPECT_EQ(Heard(), "disable:b disable:a destroy:b destroy:a");
  EXPECT_FALSE(com || node);
  EXPECT_FALSE(RGUINodeTree::GetNodeInGo(go.Get()));
  EXPECT_TRUE(RGUIEngine::IsOpen());
}

}  // namespace
}  // namespace Quorvel
