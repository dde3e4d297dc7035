#include <algorithm>
#include <random>
#include <set>

#include "foundation/containers/linked_list.h"
#include "foundation/containers/lowest_free_list.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using ContainersTest = EngineTest;
using List = RLinkedList<const char*>;

const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
const char* Letter(char c) { return &kLetters[c - 'a']; }

std::string Spell(List& list) {
  std::string text;
  list.Walk([&](List::Node* node) { text += *node->Value; });
  return text;
}

TEST_F(ContainersTest, APoolResetsOnReleaseAndRefusesAnySecondRelease) {
  struct Record {
    int resets = 0;
  };
  ObjectPool<Record> pool([](Record& record) { ++record.resets; });
  Record* a = pool.Get();
  Record* b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  ExpectLog("already released to pool");
  pool.Release(a);
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(a->resets, 1);

  pool.Clear();
  EXPECT_EQ(pool.Get()->resets, 0);
  EXPECT_EQ(b->resets, 1) << "a lent record outlives Clear";
}

TEST_F(ContainersTest, PooledListsComeBackEmpty) {
  ListPool<int>::Get()->assign(100, 1);
  EXPECT_TRUE(ListPool<int>::Get()->empty());
  EXPECT_GE(ListPool<int>::Get()->capacity(), 100u);
  RLinkedListPool<const char*>::Get()->AddLast(Letter('a'));
  EXPECT_EQ(RLinkedListPool<const char*>::Get()->Count(), 0);
}

TEST_F(ContainersTest, AWalkSurvivesChanges) {
  struct Case {
    char at;
    std::function<void(List&)> change;
    std::string visited, left;
  };
  for (const auto& [at, change, expected, left] : {
           Case{'b', [](List& list) { list.RemoveValue(Letter('b')); }, "abc", "ac"},
           Case{'a', [](List& list) { list.RemoveValue(Letter('b')); }, "ac", "ac"},
           Case{'b', [](List& list) { list.AddLast(Letter('d')); }, "abcd", "abcd"},
           Case{'c', [](List& list) { list.AddLast(Letter('d')); }, "abc", "abcd"},
           Case{'a', [](List& list) { list.AddBefore(list.FindValue(Letter('c')), Letter('d')); }, "abdc", "abdc"},
           Case{'b', [](List& list) { list.AddBefore(list.First(), Letter('d')); }, "abc", "dabc"},
           Case{'b', [](List& list) { list.AddBefore(nullptr, Letter('d')); }, "abcd", "abcd"},
           Case{'a', [](List& list) { list.Clear(); }, "a", ""},
           Case{'a', [](List& list) { EXPECT_FALSE(list.LoopBegin()); }, "abc", "abc"},
       }) {
    List list;
    for (const char c : {'a', 'b', 'c'}) list.AddLast(Letter(c));
    std::string visited;
    list.Walk([&](List::Node* node) {
      visited += *node->Value;
      if (visited.back() == at) change(list);
    });
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(Spell(list), left);
  }
}

TEST_F(ContainersTest, AValueAddedInFrontOfAnotherIsFoundInALongList) {
  List list;
  for (const char c : std::string_view("abcdefgh")) list.AddLast(Letter(c));
  ASSERT_TRUE(list.ContainsValue(Letter('h')));
  list.AddBefore(list.FindValue(Letter('e')), Letter('z'));
  list.AddBefore(list.First(), Letter('y'));
  EXPECT_EQ(Spell(list), "yabcdzefgh");
  list.RemoveValue(Letter('z'));
  list.RemoveValue(Letter('y'));
  list.RemoveValue(Letter('h'));
  EXPECT_EQ(Spell(list), "abcdefg");
  EXPECT_EQ(list.Count(), 7);
}

TEST_F(ContainersTest, AListRefusesMisuseAndOutlivesAnException) {
  List list, other;
  list.AddLast(Letter('a'));
  ExpectLog("AddLast失败");
  EXPECT_FALSE(list.AddLast(nullptr));
  ExpectLog("Remove失败");
  list.Remove(other.AddLast(Letter('b')));
  EXPECT_THROW(list.Walk([](List::Node*) { throw std::runtime_error("stop"); }), std::runtime_error);
  EXPECT_EQ(Spell(list) + Spell(other), "ab");
}

TEST_F(ContainersTest, LookupsStayTrueAsAListGrowsAndShrinks) {
  std::mt19937 random(1);
  List list;
  std::string model;
  for (int step = 0; step < 3000; ++step) {
    const char c = kLetters[random() % 26];
    const bool isHeld = model.find(c) != model.npos;
    ASSERT_EQ(list.ContainsValue(Letter(c)), isHeld) << step;
    const bool isGrowing = step / 100 % 2 == 0;
    if (isGrowing && !isHeld) {
      list.AddLast(Letter(c));
      model += c;
    } else if (!isGrowing) {
      list.RemoveValue(Letter(c));
      std::erase(model, c);
    }
    ASSERT_EQ(Spell(list), model);
  }
}

TEST_F(ContainersTest, AFreeListHandsOutTheLowestIdleRecordWhateverTheOrderOfReleaseAndIgnoresRepeats) {
  struct Record {
    uint32_t poolSlot = 0;
  };
  // Across several words of the idle set, so that the search must move both ways.
  std::vector<Record> records(200);
  LowestFreeList<Record> pool;
  EXPECT_EQ(pool.Take(), nullptr);
  for (Record& record : records) pool.Adopt(record);
  EXPECT_EQ(pool.Take(), nullptr) << "an adopted record is lent until released";

  std::mt19937 random(7);
  std::set<size_t> idle;
  for (int step = 0; step < 5000; ++step) {
    const size_t index = random() % records.size();
    const bool isReleasing = step / 300 % 2 == 0;
    if (isReleasing) {
      pool.Release(records[index]);
      idle.insert(index);
    } else if (!isReleasing) {
      Record* taken = pool.Take();
      ASSERT_EQ(taken, idle.empty() ? nullptr : &records[*idle.begin()]) << step;
      if (taken) idle.erase(idle.begin());
    }
    ASSERT_EQ(pool.IdleCount(), idle.size());
  }

  pool.ReleaseAll();
  EXPECT_EQ(pool.IdleCount(), records.size());
  for (Record& record : records) ASSERT_EQ(pool.Take(), &record);
  EXPECT_EQ(pool.Take(), nullptr) << "no record past the last";
}

}  // namespace
}  // namespace Quorvel
