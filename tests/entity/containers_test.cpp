/*
 * Tests a signal and a small list in their awkward situations. The signal has to cope with
 * callbacks that dispose and add handles while it is calling them, and with a script that puts its
 * own function into a live handle. The list keeps its order as it grows and answers a bad index
 * with zero.
 */
#include <gtest/gtest.h>

#include "entity/entity_bindings.h"
#include "entity/nodes/rgui_signal.h"
#include "entity/runtime/rgui_small_list.h"
#include "platform/animation/animation_bindings.h"
#include "platform/animation/animator.h"
#include "tests/support/script_test.h"

namespace Quorvel {
namespace {

TEST(RGUISignal, CallbacksMayDisposeAndAddHandlesDuringACall) {
  RGUISignal signal;
  std::string heard;
  const auto listener = [&](char name) { return [&heard, name](std::string_view, auto*) { heard += name; }; };
  std::shared_ptr<RGUISignalHandle> first, second;
  first = signal.Add(
      [&](std::string_view param, auto*) {
        // The callback goes on using what it captured after disposing its own handle, so the
        // function must live until it returns. The second handle is skipped within the same call,
        // while 'n' is still reached, which gives "fkn".
        first->Dispose();
        second->Dispose();
        signal.Add(listener('n'), true);
        heard += param;
      },
      true);
  second = signal.Add(listener('s'), false);
  signal.Add(listener('k'), false);

  for (int round = 0; round < 3; ++round) {
    signal.Invoke("f", nullptr);
    // The callback has already disposed this handle, so disposing it again must change nothing.
    first->Dispose();
    heard += ' ';
  }
  EXPECT_EQ(heard, "fkn k k ");
}

TEST(RGUISignal, AHandleAddedDuringACallIsReachedUnlessTheCallWasTheLast) {
  for (const bool lastAdds : {false, true}) {
    RGUISignal signal;
    std::string heard;
    const auto listener = [&](char name, bool adds) {
      // The two parameters are copied because they are gone once listener returns; the signal and
      // the text outlive the calls.
      return [&, name, adds](std::string_view, auto*) {
        heard += name;
        if (adds) signal.Add([&](std::string_view, auto*) { heard += 'n'; }, false);
      };
    };
    signal.Add(listener('a', !lastAdds), !lastAdds);
    signal.Add(listener('b', lastAdds), lastAdds);
    signal.Invoke("", nullptr);
    heard += ' ';
    signal.Invoke("", nullptr);
    // When 'a' adds 'n', 'b' is still to come and 'n' follows in the same call. When 'b', the last
    // one, adds it, 'n' has to wait for the next. Whichever adds is called just once, so it is
    // absent from the second half.
    EXPECT_EQ(heard, lastAdds ? "ab an" : "abn bn") << lastAdds;
  }
}

class SignalScriptTest : public ScriptTest {
 protected:
  SignalScriptTest() {
    BindAnimation(globals);
    BindEntityCore(globals);
  }
  RGUISignal signal;
};

TEST_F(SignalScriptTest, AScriptThatInitialisesALiveHandleIsCalledThroughIt) {
  std::string heard;
  const auto handle = signal.Add([&](std::string_view, auto*) { heard += "old"; }, false);
  globals.Constant("handle", handle);
  // The script has a text of its own. The C++ one must stay empty, as the new function replaces
  // the old.
  ASSERT_TRUE(RunLua(R"(
    heard = ""
    handle:Init(nil, nil, function(param, info) heard = heard .. param .. (info and info.length or "-") end, true)
  )"));
  AnimatorStateInfo info;
  info.length = 2;
  signal.Invoke("x", &info);
  signal.Invoke("y", nullptr);
  EXPECT_TRUE(RunLua("assert(heard == 'x2y-', heard)")) << "the state of the event comes second";
  EXPECT_EQ(heard, "");
}

TEST(RGUISmallList, KeepsOrderAcrossGrowthAndReadsDefaultsOutsideItsStorage) {
  RGUISmallList<int> list;
  EXPECT_EQ(list[0] + list.First() + list.Last() + list.RemoveAt(0) + list.Remove(3), 0);
  for (int i = 1; i <= 64; ++i) list.Add(i);
  list.AddStart(-1);
  list.Insert(99, 2);
  // Two more items after the 64 no longer fit into 64 places.
  EXPECT_EQ(list.Capacity(), 128);
  EXPECT_EQ((std::array{list.First(), list[2], list[3], list.Last()}), (std::array{-1, 99, 2, 64}));

  EXPECT_EQ(list.Remove(99), 99);
  // 65 items remain, so index 65 is the place freed by the removal and it reads 0; 128 and -1 lie
  // outside the storage.
  EXPECT_EQ((std::array{list[2], list[65], list[128], list[-1]}), (std::array{2, 0, 0, 0}));
  list.Clear();
  // First goes by the count and gives 0, but the index goes by the storage, where the old 1 is
  // still in place.
  EXPECT_EQ((std::array{list.Count(), list.First(), list[1]}), (std::array{0, 0, 1}));
}

}  // namespace
}  // namespace Quorvel
