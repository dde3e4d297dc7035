/*
 * Drives the shared scheduler and job runner by hand and compares the order of their work with a
 * trace string. Callbacks append a letter, and Step moves the clock, samples the frame time,
 * updates the scheduler and closes the update with a bar, so "L|Lp|" reads as two updates. These
 * singletons outlive a test, which is why the destructor disposes them.
 */
#include <thread>

#include "foundation/log/logs.h"
#include "foundation/time/jobs.h"
#include "foundation/time/srp_scheduler.h"
#include "foundation/time/srp_time.h"
#include "platform/objects/loop/time.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

class SRPSchedulerTest : public EngineTest {
 protected:
  SRPSchedulerTest() {
    scheduler.Initialize();
    scheduler.SetHasEngineObject(true);  // in place of the engine object
    SRPTime::Update();
  }
  ~SRPSchedulerTest() override {
    WebGLJobs::Instance().Dispose();
    scheduler.Dispose();
    scheduler.SetHasEngineObject(false);
    WebGLLogs::OnGameStop();
  }

  Task Mark(char mark) {
    return [this, mark] { trace += mark; };
  }

  /// Each update ends in a "|".
  void Step(int updates = 1, float secondsEach = 0) {
    for (int i = 0; i < updates; ++i) {
      Time::AdvanceClock(secondsEach);
      SRPTime::Update();
      scheduler.Update();
      trace += '|';
    }
  }

  SRPScheduler& scheduler = SRPScheduler::Instance();
  std::string trace;
};

TEST_F(SRPSchedulerTest, FrameTimeStandsStillWithinAFrame) {
  const float start = SRPTime::GetFrameTime();
  Time::AdvanceClock(2);
  EXPECT_EQ(SRPTime::GetFrameTime(), start);
  SRPTime::Update();
  EXPECT_FLOAT_EQ(SRPTime::GetFrameTime(), start + 2);

  // Milliseconds are not padded, so 42 stays 42, and the last number counts whole thousands: 1000
  // gives 1 and 999 gives 0.
  EXPECT_EQ(SRPTime::FormatLogPrefix({.hour = 9, .minute = 5, .second = 7, .millisecond = 42}, 1000),
            "【09:05:07.42-1】");
  EXPECT_EQ(SRPTime::FormatLogPrefix({.millisecond = 250}, 999), "【00:00:00.250-0】");
}

TEST_F(SRPSchedulerTest, RunsListenersThenPostedThenDelayedThenTimedTasks) {
  // Updates fall at 1 s and 2 s, so both timed tasks become due in the second. They run in
  // scheduling order, t before u, although u was due first.
  scheduler.Delay(Mark('t'), 1.5f);
  scheduler.Delay(Mark('u'), 1.25f);
  scheduler.Delay(Mark('d'));
  scheduler.AddFrameListener(Mark('L'));
  Step(1, 1);
  scheduler.PostTask(Mark('p'));
  Step(2, 1);
  EXPECT_EQ(trace, "L|Lpdtu|L|");
}

TEST_F(SRPSchedulerTest, ADelayTakesOneUpdateFromAListenerAndTwoFromATask) {
  // A delay of 0 asked for by a listener still runs in that update. Asked for inside the delayed
  // task of update 2, b waits until update 4.
  ListenerId id = scheduler.AddFrameListener([&] {
    scheduler.RemoveFrameListener(id);
    scheduler.Delay(Mark('0'), 0);
    scheduler.Delay([&] {
      trace += 'a';
      scheduler.Delay(Mark('b'));
    });
  });
  Step(4);
  EXPECT_EQ(trace, "0|a||b|");
}

TEST_F(SRPSchedulerTest, ListenersMayChangeTheListWhileItIsWalked) {
  ListenerId second = 0;
  // The ids are captured by reference because they are assigned after this lambda is made. The
  // removed x is skipped in the same walk, and the added n is reached in it.
  ListenerId first = scheduler.AddFrameListener([&] {
    scheduler.RemoveFrameListener(first);
    scheduler.RemoveFrameListener(second);
    scheduler.AddFrameListener(Mark('n'));
  });
  second = scheduler.AddFrameListener(Mark('x'));
  scheduler.AddFrameListener(Mark('c'));
  Step(2);
  EXPECT_EQ(trace, "cn|cn|");
}

TEST_F(SRPSchedulerTest, AnExceptionEndsOnlyItsOwnCallback) {
  ExpectLog("bad listener");
  ExpectLog("bad task");
  scheduler.AddFrameListener([] { throw std::runtime_error("bad listener"); });
  scheduler.AddFrameListener(Mark('L'));
  scheduler.PostTask([] { throw std::runtime_error("bad task"); });
  scheduler.PostTask(Mark('p'));
  Step(2);
  EXPECT_EQ(trace, "Lp|L|");
  EXPECT_EQ(CountLog("bad listener"), 2);
}

Routine MarkEachFrame(std::string* trace) {
  for (;;) {
    *trace += 'r';
    co_await NextFrame{};
  }
}

TEST_F(SRPSchedulerTest, ARestartFromInsideATaskDropsAllOtherWork) {
  scheduler.RunCoroutine(MarkEachFrame(&trace));
  // RunCoroutine has already written r. Disposing inside the task must drop the coroutine, the
  // queued x tasks and the two added after the disposal.
  scheduler.PostTask([&] {
    scheduler.Dispose();
    scheduler.Delay(Mark('x'));
    scheduler.PostTask(Mark('x'));
  });
  scheduler.PostTask(Mark('x'));
  scheduler.Delay(Mark('x'));
  Step();
  scheduler.Initialize();
  Step(2);
  RunFrames(2);
  EXPECT_EQ(trace, "r|||");
}

TEST_F(SRPSchedulerTest, ARoutineStartsOnlyWhileThereIsAnEngineObject) {
  scheduler.SetHasEngineObject(false);
  EXPECT_EQ(scheduler.RunCoroutine(MarkEachFrame(&trace)), 0);
  Step();
  EXPECT_EQ(trace, "|");
  scheduler.SetHasEngineObject(true);
  EXPECT_NE(scheduler.RunCoroutine(MarkEachFrame(&trace)), 0);
  EXPECT_EQ(trace, "|r");
}

TEST_F(SRPSchedulerTest, TasksFromAnotherThreadArriveInOrder) {
  constexpr size_t kTasks = 5000;
  std::vector<size_t> arrived;
  // Declared after arrived, the thread is joined before the vector goes. The vector itself is
  // filled on the test's thread, inside Update.
  std::jthread poster([&] {
    for (size_t i = 0; i < kTasks; ++i) scheduler.PostTask([&, i] { arrived.push_back(i); });
  });
  ASSERT_TRUE(RunUntil([&] {
    scheduler.Update();
    return arrived.size() == kTasks;
  }));
  EXPECT_TRUE(std::ranges::is_sorted(arrived));
}

TEST_F(SRPSchedulerTest, JobsRunInSlicesAndAreDroppedWhenDone) {
  struct Digits : IWebGLJobParallelFor {
    void Execute(int index) override { *trace += std::to_string(index); }
    std::string* trace;
  };
  const auto job = std::make_shared<Digits>();
  job->trace = &trace;
  WebGLJobs::Instance().Initialize();
  // Ten indices in slices of three take four updates, the last with one index.
  WebGLJobs::Instance().Schedule({job, 0, 10, 3});
  Step(4);
  EXPECT_EQ(trace, "012|345|678|9|");
  EXPECT_EQ(job.use_count(), 1);
}

}  // namespace
}  // namespace Quorvel
