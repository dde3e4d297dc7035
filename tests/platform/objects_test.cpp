/*
 * Tests the life of objects: handles, hooks, activation, placement, routines, listeners and the
 * heap they lie on. Most tests put Tracer components on objects; these write their hooks to one
 * shared string, which is compared whole, so a hook that is extra, missing or out of order fails
 * the test. During arms an action inside one hook, which lets a test change the scene in the
 * middle of a walk. The heap tests use types of unusual size and compare addresses instead.
 */
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/notices.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

// Shared by the tracers, routines and listeners of a test. The fixture's constructor, Make and
// TakeTrace empty it.
std::string trace;

/// Writes its hooks to the trace as "name.hook", and runs `action` inside the one named `actionHook`.
class Tracer : public Behaviour {
  ENGINE_OBJECT(Tracer, Behaviour);

 public:
  std::string actionHook;
  std::function<void()> action;

 private:
  // Writes the hook before running the action, so that the hooks which the action sets off stand
  // after their cause. The hooks below all pass a name, so a tracer that was never armed does not
  // call its unset action. Nothing of the tracer is used after the action, which may have
  // destroyed it.
  void Note(std::string_view hook) {
    trace += fmt::format("{}.{} ", Name(), hook);
    if (hook == actionHook) action();
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnParentChanged() override { Note("moved"); }
  void OnRectSizeChanged() override { Note("resized"); }
  void OnCanvasHierarchyChanged() override { Note("canvas"); }
};

/// Larger than the object heap serves itself.
class Large : public Object {
  ENGINE_OBJECT(Large, Object);

 public:
  std::byte bytes[ObjectHeap::kLargest]{};
};

/// A size that nothing else has, so that its cells come from a run of their own.
class Padded : public Object {
  ENGINE_OBJECT(Padded, Object);

 public:
  std::byte bytes[ObjectHeap::kLargest - 40]{};
};

// Asks for more alignment than plain operator new gives by default, so the allocation has to take
// account of the type.
class alignas(64) Aligned : public Object {
  ENGINE_OBJECT(Aligned, Object);
};

class ObjectsTest : public EngineTest {
 protected:
  ObjectsTest() { trace.clear(); }

  // Sets the parent before the tracer is added, so that this tracer does not hear the move. The
  // trace is cleared at the end, which drops the tracer's own create and enable, but also whatever
  // was written before the call.
  static SceneObject& Make(std::string_view name, SceneObject* parent = nullptr, const Type& type = Transform::kType) {
    auto* object = New<SceneObject>(name, type);
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    object->AddComponent<Tracer>();
    trace.clear();
    return *object;
  }

  // Arms only the first tracer of the object; a second one on it goes on tracing without acting.
  // The action stays armed and runs each time the hook does.
  static void During(std::string hook, SceneObject& object, std::function<void()> action) {
    object.GetComponent<Tracer>()->actionHook = std::move(hook);
    object.GetComponent<Tracer>()->action = std::move(action);
  }

  // Returns the trace and empties it in one step, so each expectation covers only what happened
  // since the one before.
  static std::string TakeTrace() { return std::exchange(trace, {}); }
};

TEST_F(ObjectsTest, AStaleHandleIsNullButStillAKey) {
  const Ref<SceneObject> old = New<SceneObject>();
  std::unordered_map<Ref<SceneObject>, int> map{{old, 1}};
  Destroy(old);
  // Destroy waits for the frame to run, so the handle is still valid here.
  EXPECT_TRUE(old);
  RunFrames();

  // The successor may move into the place that the old object had. Its handle must still differ as
  // a key, while the old one, now null, must still find its own entry.
  const Ref<SceneObject> successor = New<SceneObject>();
  EXPECT_FALSE(old);
  EXPECT_FALSE(map.contains(successor));
  EXPECT_EQ(map.erase(old), 1u);
  EXPECT_THROW(old->Name(), std::logic_error);
}

TEST_F(ObjectsTest, HooksFollowTheLifeCycle) {
  SceneObject& parent = Make("p");
  auto* child = New<SceneObject>("c");
  // Made inactive before the tracer is added, so that its creation hook waits too: the trace stays
  // empty until the object is first switched on.
  child->SetActive(false);
  child->GetTransform().SetParent(&parent.GetTransform());
  child->AddComponent<Tracer>();
  EXPECT_EQ(TakeTrace(), "");

  // The child wakes in the middle of the parent's update. It is created, enabled and started at
  // once and takes part in the late walk of this frame, but gets its first update only in the
  // next.
  During("update", parent, [&] { child->SetActive(true); });
  RunFrames();
  EXPECT_EQ(TakeTrace(), "p.start p.update c.create c.enable c.start p.late c.late ");

  parent.SetActive(false);
  RunFrames();
  // Moving reaches the whole subtree, even while it is switched off.
  parent.GetTransform().SetParent(&New<SceneObject>()->GetTransform());
  parent.SetActive(true);
  EXPECT_EQ(TakeTrace(), "p.disable c.disable p.moved c.moved p.enable c.enable ");

  RunFrames();
  // The whole subtree is disabled before any of it is destroyed, so a disable hook can still reach
  // its relatives. In both passes the parent comes first.
  DestroyImmediate(&parent);
  EXPECT_EQ(TakeTrace(), "p.update c.update p.late c.late p.disable c.disable p.destroy c.destroy ");
}

TEST_F(ObjectsTest, AHookMayDestroyItsAncestorsOrThrow) {
  // The action runs from a different walk each time: "moved" from SetParent, "update" from the
  // frame, and the other two from DestroyImmediate below.
  for (const char* hook : {"update", "disable", "destroy", "moved"}) {
    SceneObject& root = Make("root");
    SceneObject& first = Make("first", &root);
    Make("second", &root);
    During(hook, first, [&] { DestroyImmediate(&root); });
    root.GetTransform().SetParent(&New<SceneObject>()->GetTransform());
    // In the update case the object is already gone when DestroyImmediate is reached. The handle
    // is null by then, where a plain pointer would dangle.
    const Ref<SceneObject> watched = &first;
    RunFrames();
    DestroyImmediate(watched);
    // No tracer may remain, whichever walk was cut short, neither that of the second child nor
    // those of the root and the first.
    EXPECT_EQ(ObjectTable::Count(Tracer::kType), 0u) << hook;
  }

  ExpectLog("hook fails");
  // The exception ends only the hook that threw it: b still updates, and a itself goes on to its
  // late update.
  During("update", Make("a"), [] { throw std::runtime_error("hook fails"); });
  Make("b");
  RunFrames();
  EXPECT_THAT(trace, testing::HasSubstr("a.update b.update a.late"));
}

TEST_F(ObjectsTest, ABroadcastFromAnActivatingHookReachesTheSubtreeAsItIsThen) {
  using Step = std::function<void(SceneObject&, SceneObject&)>;
  // Each step gets both children and uses one or neither. The cases below hold references to
  // these, so they have to live as long as the table.
  const Step none = [](SceneObject&, SceneObject&) {};
  const Step stayInactive = [](SceneObject&, SceneObject& b) { b.SetActive(false); };
  const Step swap = [](SceneObject&, SceneObject& b) { b.GetTransform().SetSiblingIndex(0); };
  const Step addToA = [](SceneObject& a, SceneObject&) { a.AddComponent<Tracer>(); };
  const Step moveBOut = [](SceneObject&, SceneObject& b) { b.GetTransform().SetParent(nullptr); };
  const Step recycleA = [](SceneObject& a, SceneObject&) { a.GetComponent<Tracer>()->Recycle(); };
  struct Case {
    const char* why;
    const Step& before;
    const Step& during;
    const char* heard;
  };
  // The notice follows the tree as it is when sent, the enabling follows what was gathered before.
  // So swapped children hear in their new order but wake in the old one; a child that left hears
  // nothing and still wakes; a component in a new life hears the notice but is not enabled by this
  // walk. One added meanwhile is enabled at once, and then both on that object hear the notice.
  for (const auto& [why, before, during, heard] : {
           Case{"nothing changes", none, none, "r.enable r.canvas a.canvas a.enable b.canvas b.enable "},
           Case{"a child stays inactive", stayInactive, none, "r.enable r.canvas a.canvas b.canvas a.enable "},
           Case{"the children change places", none, swap, "r.enable r.canvas b.canvas a.canvas a.enable b.enable "},
           Case{"a child gains a component", none, addToA,
                "r.enable a.create a.enable r.canvas a.canvas a.canvas b.canvas a.enable b.enable "},
           Case{"a child leaves", none, moveBOut, "r.enable b.moved r.canvas a.canvas a.enable b.enable "},
           Case{"a component starts a new life", none, recycleA, "r.enable r.canvas a.canvas b.canvas b.enable "},
       }) {
    SceneObject& root = Make("r");
    SceneObject& a = Make("a", &root);
    SceneObject& b = Make("b", &root);
    before(a, b);
    root.SetActive(false);
    // Armed after the root is switched off, so that the first enable to run the action is the one
    // measured below.
    During("enable", root, [&] {
      during(a, b);
      root.Broadcast(&Component::OnCanvasHierarchyChanged);
    });
    TakeTrace();
    root.SetActive(true);
    EXPECT_EQ(TakeTrace(), heard) << why;
  }
}

TEST_F(ObjectsTest, ANoticeToTheSubtreeBeingSwitchedOnReachesEachComponentJustBeforeItsHook) {
  // The components after the one that broadcasts hear it in the walk that enables them, so what an earlier hook does
  // to them first holds: one destroyed hears nothing, one switched off still hears it.
  struct Case {
    const char* why;
    std::function<void(SceneObject&)> onEnableOfA;
    const char* heard;
  };
  // The destroyed sibling had not been enabled in this walk, so it shows a destroy without a
  // disable before it. The one switched off hears the notice and gets no enable.
  for (const auto& [why, onEnableOfA, heard] : {
           Case{"a sibling is destroyed", [](SceneObject& b) { DestroyImmediate(&b); },
                "r.enable r.canvas a.canvas a.enable b.destroy "},
           Case{"a sibling is switched off", [](SceneObject& b) { b.SetActive(false); },
                "r.enable r.canvas a.canvas a.enable b.canvas "},
       }) {
    SceneObject& root = Make("r");
    SceneObject& a = Make("a", &root);
    SceneObject& b = Make("b", &root);
    root.SetActive(false);
    During("enable", root, [&] { root.Broadcast(&Component::OnCanvasHierarchyChanged); });
    During("enable", a, [&] { onEnableOfA(b); });
    TakeTrace();
    root.SetActive(true);
    EXPECT_EQ(TakeTrace(), heard) << why;
  }
}

TEST_F(ObjectsTest, AComponentInANewLifeStillHearsItsObject) {
  // An activation gathers the handles that the object keeps with its components, which must follow a new life.
  SceneObject& object = Make("x");
  auto& first = *object.GetComponent<Tracer>();
  auto& second = *object.AddComponent<Tracer>();
  object.SetActive(false);
  // The component stays where it is but gets a new handle, so an entry that kept the old one would
  // point at nothing.
  first.Recycle();
  DestroyImmediate(&second);
  TakeTrace();

  object.SetActive(true);
  object.Broadcast(&Component::OnCanvasHierarchyChanged);
  EXPECT_EQ(TakeTrace(), "x.enable x.canvas ");
  // The two left are the object's Transform and the first tracer, which is why the tracer is
  // looked up at index 1.
  ASSERT_EQ(object.Components().size(), 2u);
  EXPECT_EQ(object.ComponentEntries().HandleAt(1), first.GetHandle());
}

TEST_F(ObjectsTest, AnActivationKeepsItsOrderAndPassesOverWhatAHookDestroysAhead) {
  // A hook destroys an object whose components the activation gathered before any hook ran.
  constexpr int kChildren = 20;
  SceneObject& root = Make("r");
  std::vector<Ref<SceneObject>> children;
  for (int i = 0; i < kChildren; ++i) {
    SceneObject& child = Make(fmt::format("n{}", i), &root);
    // Two tracers on each child show that an object's components stay together in the walk.
    child.AddComponent<Tracer>();
    children.emplace_back(&child);
  }
  root.SetActive(false);
  // Armed on child 10, so that child 12 is still ahead in the walk when it goes. The handle is
  // captured by copy.
  During("enable", *children[10], [doomed = children[12]] { DestroyImmediate(doomed.Get()); });
  TakeTrace();
  root.SetActive(true);

  std::string expected = "r.enable ";
  for (int i = 0; i < kChildren; ++i) {
    // Child 12 appears only through its two destroys, which stand between the two enables of child
    // 10, since only that child's first tracer is armed.
    if (i != 12) expected += fmt::format("n{0}.enable {1}n{0}.enable ", i, i == 10 ? "n12.destroy n12.destroy " : "");
  }
  EXPECT_EQ(TakeTrace(), expected);
}

TEST_F(ObjectsTest, SiblingsKeepTheirOrderAndLoopsAreRefused) {
  Transform& root = Make("root").GetTransform();
  for (const char* name : {"a", "b", "c", "d"}) Make(name, &root.GetObject());
  // Lists the children by name and checks on the way that each one's own index agrees with its
  // place in the parent.
  const auto order = [&] {
    std::string names;
    for (int i = 0; i < root.ChildCount(); ++i) {
      EXPECT_EQ(root.GetChild(i)->SiblingIndex(), i);
      names += root.GetChild(i)->Name();
    }
    return names;
  };
  // The index counts after the child is taken out: without a the row is b, c, d, and place 2 puts
  // it between c and d.
  root.Find("a")->SetSiblingIndex(2);
  EXPECT_EQ(order(), "bcad");
  root.Find("d")->SetSiblingIndex(1);
  root.Find("c")->SetParent(root.Find("b"));
  // The new component takes over from the plain Transform, and has to keep the object's place
  // among its siblings as well as its child c.
  root.Find("b")->GetObject().AddComponent<RectTransform>();
  EXPECT_EQ(order(), "bda");
  EXPECT_EQ(SceneObject::Find("b/c"), SceneObject::Find("/root/b/c"));

  ExpectLog("child of itself");
  // Root would become a child of its own grandchild. The call is logged and refused, which the
  // paths below rely on.
  root.SetParent(root.Find("b/c"));
  root.Find("b")->GetObject().SetActive(false);
  // A lookup by path from the top does not pass through an inactive object.
  EXPECT_EQ(SceneObject::Find("root/b/c"), nullptr);
}

TEST_F(ObjectsTest, ReparentingKeepsTheWorldPlacement) {
  Transform& parent = Make("parent").GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("child").GetTransform();
  // Four units from the parent along x, which is the parent's forward after its turn of 90
  // degrees. With its scale of 2 that makes a local z of 4 / 2 = 2.
  child.SetPosition({14, 0, 0});
  child.SetParent(&parent);
  EXPECT_TRUE(Near(child.LocalPosition(), {0, 0, 2}));
  EXPECT_TRUE(Near(child.Forward(), {0, 0, 1}) && Near(child.WorldScale(), {1, 1, 1}));

  const uint32_t world = child.WorldVersion();
  const uint32_t subtree = parent.SubtreeVersion();
  const uint32_t structure = parent.StructureVersion();
  // Writing the value that is already there must not count as a change, or those who watch the
  // version would redo their work for nothing.
  child.SetLocalPosition(child.LocalPosition());
  EXPECT_EQ(parent.SubtreeVersion(), subtree);
  child.Translate({0, 1, 0});
  EXPECT_TRUE(child.WorldVersion() != world && parent.SubtreeVersion() != subtree);
  // A move leaves the structure version alone, whereas switching an object off changes it.
  EXPECT_EQ(parent.StructureVersion(), structure);
  child.GetObject().SetActive(false);
  EXPECT_NE(parent.StructureVersion(), structure);
}

TEST_F(ObjectsTest, RectanglesStretchAndTellOnlyOfRealChanges) {
  SceneObject& panel = Make("panel", nullptr, RectTransform::kType);
  RectTransform& bar = *Make("bar", &panel, RectTransform::kType).GetRectTransform();
  RectTransform& icon = *Make("icon", &bar.GetObject(), RectTransform::kType).GetRectTransform();
  bar.SetLayout({.anchorMin = {0, 1}, .anchorMax = {1, 1}, .sizeDelta = {-20, 30}, .pivot = {0.5f, 1}});
  icon.SetInsetAndSize(RectTransform::Edge::Right, 5, 10);
  trace.clear();

  panel.GetRectTransform()->SetSizeDelta({200, 400});
  // The icon has a fixed size and only moves along with the bar, so it is not told of a resize.
  EXPECT_EQ(TakeTrace(), "panel.resized bar.resized ");
  // The bar is 200 - 20 = 180 wide and 30 high. Measured from a pivot at the middle of its top
  // edge, it starts at -90 and -30.
  EXPECT_EQ(bar.GetRect(), (Rect{-90, -30, 180, 30}));
  // The bar's right edge is at 90, less the inset of 5. Its middle is at 185, and the icon reaches
  // 50 above that.
  EXPECT_EQ(icon.WorldCorners()[2], (Vector3{85, 235, 0}));

  // The anchors are at the panel's top, at 200, so a pivot at 190 means an offset of -10. The size
  // stays the same, so no resize is reported.
  bar.SetLocalPosition({0, 190, 0});
  EXPECT_EQ(bar.OffsetMax(), (Vector2{-10, -10}));
  EXPECT_EQ(TakeTrace(), "");
}

// A caller that saw the same count twice takes every transform to be as it was, so each kind of change must move it,
// even one that leaves the rectangle where it was; switching objects on and off moves nothing.
TEST_F(ObjectsTest, EveryChangeOfPlacementOrLayoutCountsAndActivityDoesNot) {
  SceneObject& panel = Make("panel", nullptr, RectTransform::kType);
  RectTransform& bar = *Make("bar", &panel, RectTransform::kType).GetRectTransform();
  bar.SetLayout({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  SceneObject& empty = Make("empty", nullptr, RectTransform::kType);
  empty.GetRectTransform()->SetSizeDelta({0, 0});
  RectTransform& dot = *Make("dot", &empty, RectTransform::kType).GetRectTransform();
  dot.SetSizeDelta({0, 0});
  // Tells only whether the count moved, not by how much, so one change may count several times.
  const auto counts = [](const std::function<void()>& change) {
    const uint64_t before = Transform::Changes();
    change();
    return Transform::Changes() != before;
  };
  EXPECT_FALSE(counts([&] { bar.SetLocalPosition(bar.LocalPosition()); })) << "the same position";
  EXPECT_FALSE(counts([&] { bar.SetLayout(bar.GetLayout()); })) << "the same layout";
  EXPECT_FALSE(counts([&] { bar.GetObject().SetActive(false), bar.GetObject().SetActive(true); }))
      << "switched off and on";
  EXPECT_TRUE(counts([&] { bar.Translate({0, 1, 0}); })) << "a move";
  EXPECT_TRUE(counts([&] { bar.SetLocalEulerAngles({0, 0, 30}); })) << "a turn";
  EXPECT_TRUE(counts([&] { bar.SetLocalScale({2, 2, 2}); })) << "a scale";
  EXPECT_TRUE(counts([&] { dot.SetPivot({0, 0}); })) << "a pivot that moves nothing, of an empty rectangle";
  EXPECT_TRUE(counts([&] { bar.TakeLayout({.sizeDelta = {5, 5}}); })) << "a layout taken for a move";
  EXPECT_TRUE(counts([&] { panel.GetRectTransform()->SetSizeDelta({300, 50}); })) << "the parent's size";
  EXPECT_TRUE(counts([&] { bar.SetParent(empty.GetRectTransform(), false); })) << "a parent of another size";
}

Routine Inner() {
  // With frames of 0.02 seconds, 0.03 are over in the second frame.
  co_await Seconds{0.03f};
  trace += "inner ";
}

// The unused parameter is copied into the coroutine's frame, so its use count tells the test when
// that frame is destroyed.
Routine Outer(std::shared_ptr<int> /*local*/) {
  trace += "begin ";
  co_await Inner();
  co_await EndOfFrame{};
  trace += "end ";
  // Never comes true, so that only the end of its host can end this routine.
  co_await Until([] { return false; });
}

Routine StopsItself(RoutineHost* host) {
  co_await NextFrame{};
  // Stops the very routine that makes the call. It still runs on to its next wait, and is not
  // resumed after that.
  host->StopAll();
  trace += "stopping ";
  co_await NextFrame{};
  trace += "never ";
}

TEST_F(ObjectsTest, RoutinesNestWaitAndEndWithTheirHost) {
  auto* object = New<SceneObject>();
  const auto local = std::make_shared<int>();
  RoutineHost host;
  object->AddComponent<Behaviour>()->StartRoutine(Outer(local));
  host.Start(StopsItself(&host));
  // A routine runs at once up to its first wait, before any frame. The other one waits first and
  // so has written nothing yet.
  EXPECT_EQ(TakeTrace(), "begin ");
  RunFrames();
  EXPECT_EQ(TakeTrace(), "stopping ");
  RunFrames();
  // The nested routine ends and the outer one reaches the end of the same frame, so both words
  // come from one frame.
  EXPECT_EQ(TakeTrace(), "inner end ");
  // Switching the object off ends the routines of its components and frees their frames; the
  // test's own pointer is then the last.
  object->SetActive(false);
  EXPECT_EQ(local.use_count(), 1);
}

Routine Waits(auto wait, const char* name) {
  co_await wait;
  trace += name;
}

TEST_F(ObjectsTest, ARealTimeWaitGoesOnWhileTheGameIsPaused) {
  RoutineHost host;
  host.Start(Waits(RealSeconds{0.05f}, "real "));
  host.Start(Waits(Seconds{0.05f}, "game "));
  // The pause begins before any frame has run, so the game wait makes no progress in the first
  // five frames, while the real one needs only 0.05 of their 0.1 seconds.
  Time::SetTimeScale(0);
  RunFrames(5);
  Time::SetTimeScale(1);
  EXPECT_EQ(TakeTrace(), "real ");
  RunFrames(5);
  EXPECT_EQ(TakeTrace(), "game ");
}

TEST_F(ObjectsTest, ListenersSurviveChangesFromInside) {
  auto listeners = std::make_unique<Listeners<>>();
  // Captured by reference below, because the id is known only once the second listener has been
  // added.
  ListenerId second = 0;
  // On the first call this removes the second listener before its turn, and those it adds wait for
  // the next call. On the second call it runs again, and then the first of the added ones destroys
  // the list, so "added" is never written.
  listeners->Add([&] {
    listeners->Remove(second);
    listeners->Add([&] { listeners.reset(); });
    listeners->Add([] { trace += "added "; });
    trace += "first ";
  });
  second = listeners->Add([] { trace += "second "; });
  listeners->Invoke();
  listeners->Invoke();
  EXPECT_EQ(trace, "first first ");

  // A listener that removes itself still has what it holds until it returns, and lets go of it then.
  struct Held {
    ~Held() { trace += "let go"; }
  };
  TakeTrace();
  Listeners<> selfRemoving;
  auto held = std::make_shared<Held>();
  selfRemoving.Add([&selfRemoving, held] {
    selfRemoving.Clear();
    trace += held ? "still held, " : "";
  });
  // Drops the test's own share, so that the listener holds the last one and its release shows in
  // the trace.
  held.reset();
  selfRemoving.Invoke();
  EXPECT_EQ(trace, "still held, let go");

  // The same when it destroys the whole list.
  TakeTrace();
  auto owned = std::make_unique<Listeners<>>();
  held = std::make_shared<Held>();
  owned->Add([&owned, held] {
    owned.reset();
    trace += held ? "still held, " : "";
  });
  held.reset();
  Listeners<>& destroyed = *owned;
  destroyed.Invoke();
  EXPECT_EQ(trace, "still held, let go");
}

TEST_F(ObjectsTest, ASteadyFrameAllocatesNothing) {
  Transform& parent = New<SceneObject>()->GetTransform();
  SceneObject& object = New<SceneObject>()->AddComponent<Behaviour>()->GetObject();
  const auto churn = [&] {
    object.GetTransform().SetParent(object.GetTransform().Parent() ? nullptr : &parent);
    object.SetActive(!object.ActiveSelf());
    RunFrames();
  };
  // One round beforehand lets buffers grow to the size they need, as the counter below must see
  // only the steady state.
  churn();
  const AllocationCounter allocations;
  // Ten rounds go through both directions five times: attached and detached, switched on and off.
  for (int frame = 0; frame < 10; ++frame) churn();
  EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(ObjectsTest, ObjectsOfOneSizeLieTogetherAndTakeBackWhatIsFreed) {
  if (!ObjectHeap::kGroups) GTEST_SKIP() << "the address sanitizer sees every object through the global heap";
  // Made in turn with other memory allocated in between, as a scene is built.
  std::vector<Padded*> made;
  std::vector<std::string> between;
  for (int i = 0; i < 16; ++i) {
    made.push_back(New<Padded>());
    // Strings of the same size as the objects, which would lie between them if both came from one
    // allocator.
    between.emplace_back(sizeof(Padded), 'x');
  }
  const auto address = [](const void* memory) { return reinterpret_cast<uintptr_t>(memory); };
  const auto [lowest, highest] = std::ranges::minmax(made, {}, address);
  // Sixteen neighbouring cells have fifteen cell sizes between the start of the first and the
  // start of the last.
  EXPECT_EQ(address(highest) - address(lowest), 15 * sizeof(Padded));

  void* const freed = made[5];
  DestroyImmediate(made[5]);
  // Runs before the next New, so that the destroyed object's cell is on offer again by then.
  ObjectTable::Collect();
  made[5] = New<Padded>();
  EXPECT_EQ(made[5], freed);
  for (Padded* each : made) DestroyImmediate(each);
}

TEST_F(ObjectsTest, WhatObjectsOwnCanLieTogetherOnTheObjectHeap) {
  if (!ObjectHeap::kGroups) GTEST_SKIP() << "the address sanitizer sees every object through the global heap";
  // Sizes that nothing else has, made in turn with other memory allocated in between.
  struct State : ObjectHeap::Placed {
    std::byte bytes[944]{};
  };
  struct Shared {
    std::byte bytes[912]{};
  };
  std::vector<std::unique_ptr<State>> states;
  std::vector<std::shared_ptr<Shared>> shared;
  std::vector<std::string> between;
  const int64_t served = ObjectHeap::Allocations();
  for (int i = 0; i < 16; ++i) {
    states.push_back(std::make_unique<State>());
    shared.push_back(std::allocate_shared<Shared>(ObjectHeap::Allocator<Shared>{}));
    between.emplace_back(sizeof(State), 'x');
  }
  // One allocation for each of the 16 states and 16 shared objects: allocate_shared puts the
  // object and its counts into a single block.
  EXPECT_EQ(ObjectHeap::Allocations() - served, 32);
  // Each kind lies in one run of its own, next to each other, and not among the strings.
  const auto spread = [](const auto& made) {
    std::vector<uintptr_t> addresses;
    for (const auto& each : made) addresses.push_back(reinterpret_cast<uintptr_t>(each.get()));
    return std::ranges::max(addresses) - std::ranges::min(addresses);
  };
  EXPECT_EQ(spread(states), 15 * sizeof(State));
  // Only a bound, because a shared cell also holds the counts, whose size depends on the library;
  // 64 bytes a cell are allowed for them.
  EXPECT_LT(spread(shared), 16 * (sizeof(Shared) + 64));

  // What is freed is taken again.
  const void* freed = states[5].get();
  // These are not engine objects, so the cell is free as soon as the pointer lets go, with no
  // Collect in between.
  states[5].reset();
  states[5] = std::make_unique<State>();
  EXPECT_EQ(states[5].get(), freed);
}

TEST_F(ObjectsTest, RunsOfCellsFourLinesLongStartALineFurtherOnInTurn) {
  if (!ObjectHeap::kGroups) GTEST_SKIP() << "the address sanitizer sees every object through the global heap";
  // The largest size, 64 cells a run: enough of them fill several runs, whose cells must not all start at the same
  // line of four, or the same field of each would fall in one place of the cache's four.
  struct State : ObjectHeap::Placed {
    alignas(64) std::byte bytes[ObjectHeap::kLargest]{};
  };
  std::vector<std::unique_ptr<State>> states;
  std::set<uintptr_t> lines;
  for (int i = 0; i < 64 * 6; ++i) {
    const auto address = reinterpret_cast<uintptr_t>(states.emplace_back(std::make_unique<State>()).get());
    EXPECT_EQ(address % 64, 0u);
    // The place of the cell's first line within a group of four. Cells whose size is a multiple of
    // four lines all give the same value within a run, so meeting all four values takes runs that
    // start at different lines.
    lines.insert(address / 64 % 4);
  }
  EXPECT_EQ(lines.size(), 4u);
}

TEST_F(ObjectsTest, TidyingMakesTheNextObjectsInTheOrderOfTheirMemory) {
  if (!ObjectHeap::kGroups) GTEST_SKIP() << "the address sanitizer sees every object through the global heap";
  const auto address = [](const void* memory) { return reinterpret_cast<uintptr_t>(memory); };
  const auto made = [] {
    std::vector<Padded*> objects;
    for (int i = 0; i < 16; ++i) objects.push_back(New<Padded>());
    return objects;
  };
  // Freed out of their order, the cells would come back in the order they were freed, and handles likewise.
  const std::vector<Padded*> first = made();
  // Each of the 16 once, in a scattered order that a plain list of free cells would hand out
  // again.
  for (const int i : {3, 12, 0, 7, 15, 9, 1, 14, 5, 10, 2, 13, 6, 8, 4, 11}) DestroyImmediate(first[i]);
  ObjectTable::Collect();
  // Comes after Collect, since only cells that have been given back can be put in order.
  ObjectTable::Tidy();
  const std::vector<Padded*> again = made();
  EXPECT_TRUE(std::ranges::is_sorted(again, {}, address));
  // Sorted is not enough: the sixteen must also be neighbours again, with no cell skipped.
  EXPECT_EQ(address(again.back()) - address(again.front()), 15 * sizeof(Padded));
  EXPECT_TRUE(std::ranges::is_sorted(again, {}, [](const Padded* each) { return each->GetHandle().index; }));
  for (Padded* each : again) DestroyImmediate(each);
  ObjectTable::Collect();
}

TEST_F(ObjectsTest, EveryObjectIsCountedAndLargeOrAlignedOnesKeepTheirForm) {
  const AllocationCounter allocations;
  auto* padded = New<Padded>();
  // An object served from the heap's own cells counts as one allocation too, so the test of the
  // steady frame cannot miss it.
  EXPECT_EQ(allocations.Count(), 1);
  auto* large = New<Large>();
  auto* aligned = New<Aligned>();
  EXPECT_EQ(allocations.Count(), 3);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
  // Writes to the last byte of the large object, so that a block cut too small would show under a
  // memory checker.
  large->bytes[ObjectHeap::kLargest - 1] = std::byte{1};
  padded->bytes[0] = std::byte{1};
  for (Object* each : std::initializer_list<Object*>{padded, large, aligned}) DestroyImmediate(each);
  ObjectTable::Collect();
}

}  // namespace
}  // namespace Engine
