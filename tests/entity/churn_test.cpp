/*
 * Plays random games on the node tree, checks the tree after each frame and at the end compares
 * the pools with what they held at the start. Begin adds the templates and takes the baseline;
 * Play then calls Act four times a frame, and CheckTree inspects the result. OnHook follows the
 * life of each probe and sometimes calls Act itself, so objects are made, moved and destroyed
 * while others are halfway through the same steps. The draws come from one generator seeded by the
 * test parameter, so a run can be played again.
 */
#include <random>

#include "entity/components/rgui_entity.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_pools.h"
#include "tests/entity/probe.h"

namespace Quorvel {
namespace {

/// Does at random whatever a game may do to its objects, from the frame and from inside hooks.
class Churn : public ProbeTest, public testing::WithParamInterface<unsigned> {
 protected:
  // A probe goes from new to stopped on awake, then back and forth between stopped and running.
  // Destroy is accepted only while stopped, so a running one must hear disable first.
  enum Life { kNew, kStopped, kRunning, kDestroyed };

  void Begin() {
    RGUIEngine::SetIsOpenDebug(true);
    const std::string twoProbes = R"("SelfRotate": {"link": "."}, "RotateThis": {}, "CanvasGroup": {})";
    prefabs = {&AddTemplate(Node("single")),
               &AddTemplate(Node("view", {Node("a", {Node("b")}, R"("active": false,)"), Node("c", {}, "", twoProbes)},
                                 R"("logicRoot": true,)", R"("SelfRotate": {}, "GridLayoutGroup": {})")),
               &AddTemplate(Node("big", std::vector(20, Node("row", {Node("x"), Node("y", {}, "", twoProbes)}))))};
    // The baseline is taken after the templates are added, so that what they use up is not
    // mistaken for a leak.
    nodesAtStart = RGUINodeTree::GetPoolNodeCount();
    comsAtStart = RGUIPools::UsingComCount();
    strayObjectsAtStart = StrayObjects();
  }

  static int StrayObjects() { return RGUIGameObjects::TotalGoCount() - RGUIGameObjectPool::InPoolGoCount(); }
  // The limit must be above zero, as a remainder by zero is undefined.
  size_t Below(size_t limit) { return random() % limit; }

  /// Any node that a script could still hold, dying or not.
  RGUINode* AnyNode() {
    while (!known.empty()) {
      // Moves the drawn entry to the back, where one that no longer has a node can be dropped in a
      // single step. An object is listed again on each link hook, so it may be drawn more often
      // than others.
      std::swap(known[Below(known.size())], known.back());
      if (RGUINode* node = RGUINodeTree::GetNodeInGo(known.back().Get())) return node;
      known.pop_back();
    }
    return nullptr;
  }

  void OnHook(Probe& probe, std::string_view hook) {
    const auto move = [&](Life from, Life to) {
      EXPECT_EQ(std::exchange(probe.state, to), from) << hook << " of " << probe.Name();
    };
    if (hook == "link") known.push_back(probe.GetGameObject());
    if (hook == "awake") move(kNew, kStopped);
    if (hook == "enable") move(kStopped, kRunning);
    if (hook == "disable") move(kRunning, kStopped);
    if (hook == "destroy") move(kStopped, kDestroyed);
    if (hook == "release") {
      // A component that was never awake is released while still new; otherwise destroy must have
      // come before.
      EXPECT_THAT(probe.state, testing::AnyOf(kNew, kDestroyed));
    }
    // The draw comes last, so no random number is used up where acting is ruled out. Depths 0 to 2
    // may act, which allows three such acts inside one another, and about one hook in thirty does.
    if (hook == "read" || hook == "release" || !mayActInHooks || hookDepth > 2 || Below(30) != 0) return;
    ++hookDepth;
    Act(Below(2) ? probe.node : AnyNode());
    --hookDepth;
  }

  void Act(RGUINode* node) {
    RGUINode* other = AnyNode();
    Transform* parent = other && Below(3) ? other->transform.Get() : UILayer();
    SceneObject* go = node ? node->GetGameObject() : nullptr;
    SceneObject* prefab = go && Below(4) == 0 ? go : prefabs[Below(prefabs.size())].Get();
    const int liveNodes = nodesAtStart - RGUINodeTree::GetPoolNodeCount() - RGUINodeTree::WaitReleaseNodeCount();
    // When crowded, the draw gives 2 to 9 instead of 0 to 9 and so leaves out cases 0 and 1, the
    // two that make objects. The largest template alone has 61 nodes.
    const bool isCrowded = liveNodes > 300 || jobs.size() > 20;
    switch (isCrowded ? 2 + Below(8) : Below(10)) {
      case 0: RGUIGameObjects::Instantiate(prefab, parent); break;
      case 1:
        jobs.push_back(RGUIGameObjects::AsyncInstantiate(*prefab, parent, static_cast<LoadPriority>(Below(17))));
        break;
      case 2: EndJob(Below(3) == 0); break;
      case 3:
      case 4:
        // A parent inside the object's own subtree would close a loop, so such a move is left out.
        if (go && !parent->IsChildOf(go->GetTransform())) node->SetTransformParent(parent, false);
        break;
      case 5:
        if (go && !node->IsDie() && !node->HasFlag(RGUINodeFlag::WaitDestroyGoRoot)) go->SetActive(Below(2));
        break;
      case 6:
        if (RGUICom* com = node ? node->GetOrAddCom(kOther) : nullptr) com->SetIsEnabled(Below(2));
        break;
      case 7: RGUINodeTree::SetIsOffLoigcInLogicRoot(go, Below(2)); break;
      default:
        // Half the time the same object is destroyed twice in a row. It is null when there was no
        // node to act on.
        for (size_t times = 1 + Below(2); times > 0; --times) RGUIGameObjects::Destroy(go);
    }
  }

  void EndJob(bool cancel) {
    if (jobs.empty()) return;
    std::swap(jobs[Below(jobs.size())], jobs.back());
    const int id = jobs.back();
    jobs.pop_back();
    if (!cancel) {
      const auto [node, isError] = RGUIGameObjects::TryGetAsyncInstantiateGameObject(id);
      // Neither a node nor an error means that the job is still running, so its id goes back on
      // the list. A finished job ends here, and a failed one goes on to the cancel below.
      if (!node && !isError) jobs.push_back(id);
      if (!isError) return;
    }
    RGUIGameObjects::TryCancelAsyncInstantiateGameObject(id, true);
  }

  /// Returns the size of the subtree.
  static int CheckSubtree(const RGUINode& node) {
    int size = 1;
    const RGUINode* previous = nullptr;
    for (const RGUINode* child = node.firstChild; child; previous = std::exchange(child, child->nextBrother)) {
      EXPECT_TRUE(child->parent == &node && child->prevBrother == previous && child->depth == node.depth + 1);
      EXPECT_EQ(child->transform->Parent(), node.transform.Get());
      EXPECT_TRUE(child->logicRootNode == child || child->logicRootNode == node.logicRootNode);
      EXPECT_EQ(child->IsActive(), child->GetGameObject()->ActiveInHierarchy()) << child->Name();
      EXPECT_FALSE(child->IsDie());
      size += CheckSubtree(*child);
    }
    // The loop leaves the last child visited in previous, or null if there was none.
    EXPECT_EQ(node.lastChild, previous);
    return size;
  }

  void CheckTree() {
    // Hooks must not act from here on: the destroy queue is worked off next, and the tree has to
    // hold still while it is counted.
    mayActInHooks = false;
    RGUINodeTree::UpdateDestroyNodes();
    // The root is not part of the total, so it is taken off again.
    const int inTree = CheckSubtree(RGUINode::RootNode()) - 1;
    EXPECT_EQ(inTree + RGUINodeTree::WaitReleaseNodeCount() + RGUINodeTree::GetPoolNodeCount(),
              RGUINodeTree::TotalNodeCount());
  }

  void Play(int frames) {
    for (int frame = 0; frame < frames && !HasFailure(); ++frame) {
      mayActInHooks = true;
      for (int i = 0; i < 4; ++i) Act(AnyNode());
      RunFrames();
      CheckTree();
      Heard();
    }
  }

  std::mt19937 random{GetParam()};
  std::vector<Ref<SceneObject>> prefabs, known;
  std::vector<int> jobs;
  bool mayActInHooks = false;
  int hookDepth = 0;
  int nodesAtStart = 0, comsAtStart = 0, strayObjectsAtStart = 0;
};

TEST_P(Churn, KeepsTheTreeSoundAndGivesEverythingBack) {
  AllowLog("当前正在进行BatcherDestroy");
  AllowLog("GetLinkEntityNode失败");
  // Hooks here destroy what is being destroyed, as careless scripts do.
  AllowLog("该obj已被删除");
  // A part destroyed while its tree is still being built waits for release, which a cancel then reports.
  AllowLog("node已经在等待释放，不能回池");
  react = [this](Probe& probe, std::string_view hook) { OnHook(probe, hook); };
  Begin();
  Play(150);
  // These ids belong to the run that ends here, so the second run must not ask about them.
  jobs.clear();
  Restart();
  Begin();
  Play(600);

  while (!jobs.empty()) EndJob(true);
  // The loop ends because Destroy takes a window out of the layer's children at once. Hooks no
  // longer act by now, so no new windows appear meanwhile.
  while (RGUINode* window = RGUINodeTree::NodeOrRoot(UILayer()).firstChild) {
    RGUIGameObjects::Destroy(window->GetGameObject());
  }
  Drain();
  react = nullptr;
  EXPECT_EQ(RGUINodeTree::GetPoolNodeCount(), nodesAtStart);
  EXPECT_EQ(RGUIPools::UsingComCount(), comsAtStart);
  EXPECT_EQ(StrayObjects(), strayObjectsAtStart);
  // The pool's root must hold the pooled objects and nothing else.
  EXPECT_EQ(RGUIGameObjectPool::GetRootTransform()->ChildCount(), RGUIGameObjectPool::InPoolGoCount());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Churn, testing::Values(1u, 8u, 13u));

}  // namespace
}  // namespace Quorvel
