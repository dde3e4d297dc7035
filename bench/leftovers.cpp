/*
 * Records what the engine holds at one moment and puts the difference between two such records
 * into words. Taking a record counts live objects by type name, the steps of each frame phase and
 * the heap bytes in use. Comparing subtracts the earlier record from the later one, drops what did
 * not change, and joins the rest with commas. Both halves walk the phases by the same index, which
 * serves as enum value, array position and place in the name table.
 */
#include "bench/leftovers.h"

#include <fmt/format.h>
#include <malloc.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/objects/loop/player_loop.h"
#include "platform/objects/object.h"

namespace Quorvel {
namespace {

constexpr std::array<std::string_view, 9> kPhaseNames = {"FrameStart",     "PreUpdate",  "FixedStep",
                                                         "FixedStepsDone", "PostUpdate", "PostLateUpdate",
                                                         "Canvases",       "Render",     "FrameEnd"};
// Checks the number of names only; their order has to be kept in step with the enum by hand.
static_assert(kPhaseNames.size() == static_cast<size_t>(Engine::Phase::FrameEnd) + 1);

}  // namespace

EngineState EngineState::Take() {
  EngineState state;
  Engine::ObjectTable::ForEach(Engine::Object::kType,
                               [&](Engine::Object& object) { ++state.objects[std::string(object.GetType().name)]; });
  for (size_t phase = 0; phase < kPhaseNames.size(); ++phase) {
    state.frameSteps[phase] = static_cast<int64_t>(Engine::PlayerLoop::On(static_cast<Engine::Phase>(phase)).Size());
  }
  const struct mallinfo2 heap = mallinfo2();
  // The allocator counts blocks it maps on their own apart from those in its arenas, so large
  // buffers show only in the second term.
  state.heapBytes = static_cast<int64_t>(heap.uordblks + heap.hblkhd);
  return state;
}

std::string EngineState::Difference(const EngineState& before, const EngineState& after, int64_t heapSlack) {
  std::vector<std::string> parts;
  const auto count = [](const EngineState& state, const std::string& type) {
    const auto found = state.objects.find(type);
    return found == state.objects.end() ? int64_t{0} : found->second;
  };
  std::map<std::string, int64_t, std::less<>> changes;
  for (const auto& [type, number] : after.objects) changes[type] = number - count(before, type);
  // Adds only the types that are gone altogether: 5 before and no entry after gives -5. Types
  // already compared above keep their change.
  for (const auto& [type, number] : before.objects) changes.try_emplace(type, -number);
  for (const auto& [type, change] : changes) {
    if (change != 0) parts.push_back(fmt::format("{:+} {}", change, type));
  }
  for (size_t phase = 0; phase < kPhaseNames.size(); ++phase) {
    if (const int64_t change = after.frameSteps[phase] - before.frameSteps[phase]; change != 0) {
      parts.push_back(fmt::format("{:+} {} step{}", change, kPhaseNames[phase], std::llabs(change) == 1 ? "" : "s"));
    }
  }
  // Growth and shrinkage both count, and a change of exactly heapSlack is reported. 1,572,864
  // bytes more reads "+1.5 MB heap".
  if (const int64_t heap = after.heapBytes - before.heapBytes; std::llabs(heap) >= heapSlack) {
    parts.push_back(fmt::format("{:+.1f} MB heap", static_cast<double>(heap) / (1 << 20)));
  }
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : ", ") + part;
  return line;
}

}  // namespace Quorvel
