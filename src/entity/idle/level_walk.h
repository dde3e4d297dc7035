#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "foundation/tables/game_flags.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/io/bytes.h"

namespace Quorvel {

/// Goes through a list that is ordered by role level, one entry at a time, from the role's level to a few levels ahead
/// of it. Entry has a `level`, and is stored as it lies in memory.
template <class Entry>
class LevelWalk {
 public:
  enum class State { None, WaitLoad, Loading, Loaded };

  static constexpr int kSettingCount = 2;

  /// How many seconds what it fetches is kept.
  static int HoldTime() {
    switch (WebGLMemory::memoryCapacity) {
      case MemoryCapacity::Big: return 480;
      case MemoryCapacity::Normal: return 180;
      default: return 60;
    }
  }

  /// A section has two counts and two lists, the second for devices with little memory. Only one is kept.
  bool Read(ByteSpan section, int settingId) {
    ByteReader in(section);
    const size_t usualCount = in.Count(sizeof(Entry));
    const size_t lowCount = in.Count(sizeof(Entry));
    const bool isLow = WebGLMemory::memoryCapacity == MemoryCapacity::Low;
    if (isLow) in.Skip(usualCount * sizeof(Entry));
    std::vector<Entry> list(isLow ? lowCount : usualCount);
    for (Entry& entry : list) entry = in.Read<Entry>();
    if (in.Ok()) lists_.at(settingId) = std::move(list);
    return in.Ok();
  }

  /// A walk that has begun goes on at the same place in the other list.
  void UseSetting(int settingId) {
    if (settingId >= 0 && settingId < kSettingCount) useSettingId_ = settingId;
  }
  std::span<const Entry> List() const { return lists_[useSettingId_]; }

  /// False if the role has outgrown the list.
  bool Start() {
    if (List().empty() || List().back().level < GameFlags::roleLevel) return false;
    const auto isAhead = [](const Entry& entry) { return entry.level >= GameFlags::roleLevel; };
    index = static_cast<int>(std::ranges::find_if(List(), isAhead) - List().begin());
    state = State::WaitLoad;
    OnRoleLevelChange();
    return true;
  }

  void OnRoleLevelChange() {
    if (state != State::WaitLoad && state != State::Loading) return;
    constexpr int kSparingFromLevel = 50;
    const bool isSparing =
        WebGLMemory::memoryCapacity == MemoryCapacity::Low && GameFlags::roleLevel >= kSparingFromLevel;
    const int64_t lastLevel = int64_t{GameFlags::roleLevel} + (isSparing ? 1 : 4);
    for (int i = index; i < std::ssize(List()) && List()[i].level <= lastLevel; ++i) targetIndex = i;
  }

  bool IsDue() const { return state == State::WaitLoad && (nextTime_ <= 0 || SRPTime::GetFrameTime() > nextTime_); }
  /// The entry at `index`, or null if that is beyond the role's reach.
  const Entry* Current() const { return index <= targetIndex && index < std::ssize(List()) ? &List()[index] : nullptr; }

  /// The entry that was taken last is done, and the next may follow in `pause` seconds.
  void Complete(float pause) {
    if (state != State::Loading) return;
    state = index < std::ssize(List()) ? State::WaitLoad : State::Loaded;
    nextTime_ = SRPTime::GetFrameTime() + pause;
    if (state == State::Loaded) lists_[useSettingId_] = {};
  }

  State state = State::None;
  /// The next entry to take, and the last that may be taken at the role's level.
  int index = 0;
  int targetIndex = 0;

 private:
  std::array<std::vector<Entry>, kSettingCount> lists_;
  int useSettingId_ = 0;
  float nextTime_ = 0;
};

}  // namespace Quorvel
