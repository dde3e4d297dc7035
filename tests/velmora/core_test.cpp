/*
 * Covers the core services: the scheduler, signals and their handles, singletons, transform
 * searches and asset IDs, from C++ and, for several of them, from Lua. Callbacks append single
 * letters to a shared trace and each scheduler pass closes with a bar, so one string shows what
 * ran, in which order and in which pass. Work can be queued before the scheduler's object exists,
 * but it waits until Instance makes one. Much of the rest concerns lifetime: what still runs, and
 * what an old handle does, after a clear or a destruction.
 */
#include "platform/objects/loop/application.h"
#include "tests/support/script_test.h"
#include "velmora/core/asset_id.h"
#include "velmora/core/core_bindings.h"
#include "velmora/core/extensions.h"
#include "velmora/core/scheduler.h"
#include "velmora/core/signal.h"
#include "velmora/core/singletons.h"

namespace Velmora {
namespace {

class VelmoraCoreTest : public ScriptTest {
 protected:
  // Scheduler state is static, so callbacks left over would run in a later test and write to a
  // trace that is gone.
  ~VelmoraCoreTest() override { Scheduler::Clear(); }

  auto Mark(char mark) {
    // Taking any arguments lets one marker serve tasks and listeners, which get none, and signal
    // callbacks, which get a list.
    return [this, mark](auto...) { trace += mark; };
  }

  /// Each pass ends in a "|".
  void Step(int passes = 1, float secondsEach = kFrameSeconds) {
    for (int i = 0; i < passes; ++i) {
      RunFrames(1, secondsEach);
      trace += '|';
    }
  }

  static Transform& Child(Transform* parent, std::string_view name) {
    Transform& child = New<SceneObject>(name)->GetTransform();
    child.SetParent(parent);
    return child;
  }

  std::string trace;
};

TEST_F(VelmoraCoreTest, TasksWaitForTheSchedulerAndRunInOrderOfKind) {
  // Due at 1.5 s, counted from this call and not from the scheduler's creation. The passes end at
  // 1 s and 2 s, so it runs in the second pass, the first one that has a scheduler.
  Scheduler::Delay(Mark('t'), 1.5f);
  Scheduler::Delay([&] {
    trace += 'd';
    // Queued by a running task, so it waits for the next pass, whereas the delay queued by the
    // frame listener below still runs in the same one. That gives "pdlt" and then "nl".
    Scheduler::Delay(Mark('n'));
  });
  Scheduler::PostTask(Mark('p'));
  Scheduler::AddFrameListener([&] { Scheduler::Delay(Mark('l')); });
  // No scheduler object exists yet, so this pass adds nothing but its bar.
  Step(1, 1);
  Scheduler::Instance();
  Step(2, 1);
  EXPECT_EQ(trace, "|pdlt|nl|");
}

Routine MarkEachFrame(std::string* trace) {
  for (;;) {
    *trace += 'r';
    co_await NextFrame{};
  }
}

TEST_F(VelmoraCoreTest, TheSchedulersWorkEndsWithItsObject) {
  Scheduler::RunCoroutine(MarkEachFrame(&trace));
  EXPECT_EQ(Scheduler::Instance().GetObject().Scene(), SceneId::Kept);
  const ListenerId listener = Scheduler::AddFrameListener(Mark('x'));
  Scheduler::Delay(Mark('x'));
  // The single "r" was written before any frame ran. Destroying the object ends the coroutine, the
  // listener and the delayed task together, and the new instance starts with empty lists.
  DestroyImmediate(&Scheduler::Instance().GetObject());
  EXPECT_THROW(Scheduler::RemoveFrameListener(listener), std::logic_error) << "the lists went with the object";
  Scheduler::Instance();
  Step(2);
  EXPECT_EQ(trace, "r||");
}

TEST_F(VelmoraCoreTest, ScriptsDelayAndClear) {
  BindScheduler(globals);
  Scheduler::Instance();
  ExpectLog("bad task");
  ASSERT_TRUE(RunLua(R"(
    trace = ""
    Velmora.Scheduler.Delay(function() trace = trace .. "t"; Scheduler.Clear() end, 1)
    Scheduler.Delay(function() trace = trace .. "dropped" end, 1)
    Scheduler.Delay(function() error("bad task") end)
    Scheduler.Delay(function() trace = trace .. "n" end)
    assert(not pcall(Scheduler.Delay) and not pcall(Scheduler.Delay, print, 1, 2)))"));
  // The frames end at 0.6, 1.2 and 1.8 s. In the first, the failing task is logged and the one
  // after it still writes "n". In the second, both one-second tasks are due, but the first clears
  // the scheduler, so its neighbour is dropped.
  RunFrames(3, 0.6f);
  EXPECT_TRUE(RunLua("assert(trace == 'nt', trace)"));
}

TEST_F(VelmoraCoreTest, ASignalCallsWhatIsAddedInTheRoundUnlessTheLastAddedIt) {
  Signal signal;
  // The callback reads the handle by reference, because the handle is assigned after Add returns.
  // It then disposes itself while running, and the rest of the round must still go on.
  SignalHandle first = signal.Add([&](auto args) {
    trace += std::get<std::string>(args[0]);
    first.Dispose();
    signal.Add([&](auto) {
      trace += 'c';
      // Added by the last callback in the list, so the round ends without it and no "d" appears.
      signal.Add(Mark('d'));
    });
  });
  signal.Add(Mark('b'));
  const SignalArgument args[] = {std::string("a")};
  signal.Invoke(args);
  EXPECT_EQ(trace, "abc");
}

TEST_F(VelmoraCoreTest, ACallbackMayDestroyItsSignalAndHandlesOutliveIt) {
  auto signal = std::make_unique<Signal>();
  // The signal dies in the middle of its own round: the next callback must not run, and the later
  // Dispose finds no signal and does nothing.
  SignalHandle handle = signal->Add([&](auto) { signal.reset(); });
  signal->Add(Mark('x'));
  signal->Invoke();
  handle.Dispose();
  EXPECT_EQ(trace, "");

  Signal scripted;
  BindSignalHandle(globals);
  globals.Constant("handle", scripted.Add(Mark('x')));
  scripted.Add([](auto) { throw std::runtime_error("stop"); });
  // Never reached, since the exception before it leaves Invoke and ends the round. The first
  // marker is silent for another reason: the script disposed its handle.
  scripted.Add(Mark('x'));
  ASSERT_TRUE(RunLua("handle:Dispose() handle:Dispose()"));
  EXPECT_THROW(scripted.Invoke(), std::runtime_error);
  EXPECT_EQ(trace, "");
}

// A subscription that a Clear has already ended cannot be ended again: the scripts hear it, every time they try.
TEST_F(VelmoraCoreTest, EndingWhatAClearHasEndedIsAnError) {
  const ListenerId kept = Scheduler::AddFrameListener(Mark('k'));
  const ListenerId removed = Scheduler::AddFrameListener(Mark('r'));
  Scheduler::RemoveFrameListener(removed);
  EXPECT_THROW(Scheduler::RemoveFrameListener(removed), std::logic_error);
  Scheduler::Instance();
  Step();
  EXPECT_EQ(trace, "k|") << "the failed removal changed nothing";
  Scheduler::Clear();
  EXPECT_THROW(Scheduler::RemoveFrameListener(kept), std::logic_error);

  Signal signal;
  BindSignalHandle(globals);
  globals.Constant("handle", signal.Add(Mark('x')));
  SignalHandle ended = signal.Add(Mark('x'));
  SignalHandle disposed = signal.Add(Mark('x'));
  // Disposed before the Clear, so disposing it again stays quiet. The handle that the Clear ended
  // throws each time it is tried.
  disposed.Dispose();
  signal.Clear();
  EXPECT_THROW(ended.Dispose(), std::logic_error);
  EXPECT_THROW(ended.Dispose(), std::logic_error);
  disposed.Dispose();
  SignalHandle().Dispose();
  EXPECT_TRUE(RunLua(R"(
    for i = 1, 2 do
      local ok, why = pcall(handle.Dispose, handle)
      assert(not ok and why:find("cleared"), why)
    end)"));
}

class Jukebox : public EngineSingleton<Jukebox> {
  ENGINE_OBJECT(Jukebox, Behaviour);

  // The instance must be registered before OnCreate runs, so that code called during creation gets
  // this object from Instance.
  void OnCreate() override { EXPECT_EQ(&Instance(), this); }
};

TEST_F(VelmoraCoreTest, AComponentSingletonIsRemadeOnceDestroyed) {
  EXPECT_FALSE(Jukebox::InstanceExisted());
  const Ref<Jukebox> first = &Jukebox::Instance();
  EXPECT_EQ(first->Name(), "Jukebox");
  EXPECT_EQ(first->GetObject().Scene(), SceneId::Kept);
  DestroyImmediate(&first->GetObject());
  EXPECT_FALSE(Jukebox::InstanceExisted());
  EXPECT_TRUE(Jukebox::Instance().IsActiveAndEnabled());
  Application::Shutdown();
  EXPECT_FALSE(Jukebox::InstanceExisted());
}

TEST_F(VelmoraCoreTest, TransformsAreFoundByPathAndByName) {
  Transform& root = Child(nullptr, "root");
  Transform& first = Child(&root, "twin");
  Transform& deep = Child(&first, "hand");
  // The second "twin" holds the "foot". FindHard follows the first child that matches each step
  // and does not go back, so "twin/foot" finds nothing although such a path exists.
  Child(&Child(&root, "twin"), "foot");
  Child(&root, "hand");
  // Switched off so that the searches below have to pass through an inactive object.
  first.GetObject().SetActive(false);

  BindTransformExtensions(globals);
  globals.Constant("root", &root).Constant("deep", &deep);
  // FindByName starts with the transform itself and goes depth first, taking the first object that
  // bears any of the names. "foot", "x", "hand" therefore gives the hand under the first twin,
  // ahead of the foot and of root's own hand; the order of the names does not matter.
  EXPECT_TRUE(RunLua(R"(
    assert(root:FindHard("") == root and root:FindHard("twin/hand") == deep)
    assert(root:FindHard("twin/foot") == nil and root:FindHard("twin/") == nil)
    assert(root:FindByName("root") == root and root:FindByName("foot", "x", "hand") == deep)
    assert(deep:FindByName("foot") == nil and root:FindByName("Hand", "x") == nil)
    root:SetLocalScale(2, 2, 2)
    deep:SetPosition(2, 4, 6))"));
  // The position set by the script is in world space. Under a parent scale of 2, (2, 4, 6) becomes
  // the local (1, 2, 3).
  EXPECT_EQ(deep.LocalPosition(), (Vector3{1, 2, 3}));

  // The component sits on the inactive twin, which the lookup has to accept.
  const auto* above = first.GetObject().AddComponent<Behaviour>();
  EXPECT_EQ(GetComponentInParentHard<Behaviour>(&deep), above);
}

TEST(AssetID, NeedsBothNames) {
  EXPECT_TRUE(AssetID("bundle", "").IsEmpty());
  EXPECT_TRUE(AssetID("", "asset").IsEmpty());
  EXPECT_FALSE(AssetID("bundle", "asset").IsEmpty());
}

}  // namespace
}  // namespace Velmora
