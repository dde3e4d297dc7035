/*
 * Decodes scene infos and run-length walk masks into one process-wide state and serves them by
 * scene id. ReadDataInBuffer splits a section into its parts and hands them to the two UnSerialize
 * functions. TryGetBlocks then looks up a scene, follows its pool index and expands the runs into
 * the caller's buffer, so it finds nothing until a section has been read. Write produces the
 * layout that the readers take.
 */
#include "scenes/path/scene_logic_data.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/packs/section_table.h"
#include "platform/objects/log.h"
#include "platform/objects/object.h"

namespace Quorvel {
namespace {

using SceneInfo = RSceneLogicDatas::SceneInfo;

// The values are the positions of the parts in the section table, and the last is the count
// expected at its head.
enum SerializeID { kSceneInfos, kMaskPool, kSectionCount };
// Id 4, skipped 4, width 2, height 2, cell count 4 and pool index 2 bytes make 18. Change it
// together with ReadSceneItem and Write.
constexpr uint16_t kSceneItemSize = 18;
// A 4-byte count and a 1-byte type, without the padding that sizeof(Run) would include.
constexpr size_t kRunSize = 5;

struct SceneItem : SceneInfo {
  int16_t maskPoolIndex = 0;
};

struct Run {
  int32_t count;
  uint8_t cellType;
};
using MaskItem = std::vector<Run>;

// The two maxima are kept apart because the map with the largest area need not have the most open
// cells. Reading another section replaces the dictionary and the pools, while the maxima only grow
// until Reset.
struct State {
  std::unordered_map<int32_t, SceneItem> sceneDic;
  std::vector<MaskItem> maskPools;
  std::optional<SceneInfo> maxSizeSceneItem;
  int32_t maxValuedCellCount = 0;
} state;

// Neither side may be negative, since it would wrap to a huge size_t. ReadSceneItem tests the
// signs first for this reason.
size_t Area(const SceneInfo& info) { return static_cast<size_t>(info.width) * info.height; }

SceneItem ReadSceneItem(ByteReader& in) {
  SceneItem item;
  item.sceneId = in.Int32();
  in.Skip(4);
  item.width = in.Int16();
  item.height = in.Int16();
  item.valuedCellCount = in.Int32();
  item.maskPoolIndex = in.Int16();
  // The path finder sizes its buffers by these.
  if (item.width < 0 || item.height < 0 || static_cast<size_t>(item.valuedCellCount) > Area(item)) in.Fail();
  return item;
}

void UnSerializeSceneInfos(ByteReader in, size_t offset) {
  const int16_t count = in.Int16();
  const uint16_t stride = in.UInt16();
  const size_t first = in.Position();
  state.sceneDic.clear();
  for (int index = 0; index < count; ++index) {
    // Records are located by the stride from the header: with a stride of 18, record 2 starts 36
    // bytes after the first.
    in.Seek(first + static_cast<size_t>(index) * stride);
    const SceneItem item = ReadSceneItem(in);
    // Leaves before a faulty record is stored; the earlier ones stay, and the check after the loop
    // logs the failure.
    if (!in.Ok()) break;
    if (!state.maxSizeSceneItem || Area(item) > Area(*state.maxSizeSceneItem)) state.maxSizeSceneItem = item;
    state.maxValuedCellCount = std::max(state.maxValuedCellCount, item.valuedCellCount);
    // emplace does not overwrite, so the first record of a repeated id wins, though the later one
    // has already counted towards the maxima.
    if (!state.sceneDic.emplace(item.sceneId, item).second) {
      Log::Error("[RSceneLogicDatas] UnSerializeSceneInfos，BigBug!!!, sceneId 重复 {}, ", item.sceneId);
    }
  }
  if (in.Ok() && in.AtEnd()) return;
  Log::Error("[RSceneLogicDatas] UnSerializeSceneInfos，反序列化失败! {}, {}, 个数：{}", offset, in.Size(), count);
}

void UnSerializeMaskPools(ByteReader in, size_t offset) {
  state.maskPools.assign(in.Count(sizeof(int32_t)), {});
  for (MaskItem& mask : state.maskPools) {
    mask.resize(in.Count(kRunSize));
    // Braces evaluate from left to right, so the count is read before the type. Arguments of an
    // ordinary function call would have no such guarantee.
    for (Run& run : mask) run = {in.Int32(), in.UInt8()};
    if (std::ranges::any_of(mask, [](Run run) { return run.count < 0; })) in.Fail();
    // The emptied mask keeps its place, so the pool indices of the other scenes still hold.
    if (!in.Ok()) mask.clear();
  }
  if (in.Ok() && in.AtEnd()) return;
  Log::Error("[RSceneLogicData] UnSerializeMaskPools，反序列化失败! {}, {}, 个数：{}", offset, in.Size(),
             state.maskPools.size());
}

// Starts a run at zero whenever the type changes, then counts the cell in: 0 0 1 1 1 becomes {2,
// 0}, {3, 1}.
MaskItem Encode(ByteSpan cells) {
  MaskItem mask;
  for (uint8_t cell : cells) {
    if (mask.empty() || mask.back().cellType != cell) mask.push_back({0, cell});
    ++mask.back().count;
  }
  return mask;
}

template <class... Args>
bool Refuse(fmt::format_string<Args...> format, Args&&... args) {
  Log::Error("[RSceneLogicDatas] TryGetBlocks，{}", fmt::format(format, std::forward<Args>(args)...));
  return false;
}

}  // namespace

void RSceneLogicDatas::ReadDataInBuffer(ByteSpan section, size_t offset) {
  // Peeks at the count with a reader of its own, so ReadSectionTable still starts at the head. A
  // count other than expected is logged, but reading goes on if it is at least 1.
  const int32_t count = ByteReader(section).Int32();
  if (count != kSectionCount) Log::Error("[RGUIDatas] ReadDataInBuffer, Error!, headCount数量不对，{}", count);
  if (count < 1) return;
  // Only the scene infos and the mask pools are read; whatever a table lists after them is not looked at.
  const Result<SectionTable> table = ReadSectionTable(section, kSectionCount);
  if (!table) return Log::Error("[RSceneLogicDatas] ReadDataInBuffer，反序列化失败! {}", table.Error());

  const std::vector<Section>& parts = table->sections;
  if (parts.size() > kSceneInfos)
    UnSerializeSceneInfos(ByteReader(parts[kSceneInfos].bytes), offset + parts[kSceneInfos].position);
  if (parts.size() > kMaskPool)
    UnSerializeMaskPools(ByteReader(parts[kMaskPool].bytes), offset + parts[kMaskPool].position);
}

Bytes RSceneLogicDatas::Write(std::span<const Mask> masks) {
  ByteWriter infos;
  ByteWriter pools;
  infos.Int16(static_cast<int16_t>(masks.size())).UInt16(kSceneItemSize);
  pools.Int32(static_cast<int32_t>(masks.size()));
  int16_t poolIndex = 0;
  for (const Mask& mask : masks) {
    // Counts the nonzero cells, that is, all types but Obstacle.
    const auto valued = static_cast<int32_t>(std::ranges::count_if(mask.cells, std::identity()));
    // Scene and pool are written in step, so scene n points at pool n; equal masks are not shared.
    infos.Int32(mask.sceneId).Int32(0).Int16(mask.width).Int16(mask.height).Int32(valued).Int16(poolIndex++);
    const MaskItem runs = Encode(mask.cells);
    pools.Int32(static_cast<int32_t>(runs.size()));
    for (const Run& run : runs) pools.Int32(run.count).UInt8(run.cellType);
  }
  return WriteSectionTable(std::array{infos.Take(), pools.Take()});
}

SceneInfo RSceneLogicDatas::GetMaxSizeSceneInfo() {
  SceneInfo info = state.maxSizeSceneItem.value_or(SceneInfo{});
  info.valuedCellCount = state.maxValuedCellCount;
  return info;
}

bool RSceneLogicDatas::TryGetBlocks(const SceneInfo& expected, std::span<uint8_t> blocks) {
  const auto [id, width, height, valuedCellCount] = expected;
  const auto found = state.sceneDic.find(id);
  if (found == state.sceneDic.end()) return Refuse("找不到对应的场景配置： {}", id);
  const SceneItem& item = found->second;
  if (blocks.size() < Area(item))
    return Refuse("blocks容器太小： {}, {}, {}, {}", id, blocks.size(), item.width, item.height);
  if (width != item.width || height != item.height || valuedCellCount != item.valuedCellCount) {
    return Refuse("场景大小与指定的不同： {}, {}, {}, {}, {}", id, item.width, item.height, width, height);
  }

  size_t position = 0;
  // The cast makes a negative index huge, so one comparison rejects both ends. Without a mask the
  // loop sees an empty span and the last check refuses.
  const bool hasMask = static_cast<size_t>(item.maskPoolIndex) < state.maskPools.size();
  for (const Run& run : hasMask ? state.maskPools[item.maskPoolIndex] : std::span<const Run>()) {
    if (position + run.count > blocks.size())
      return Refuse("blocks溢出： {}, {}, {}, {}", id, blocks.size(), width, height);
    // Runs are written as they are checked, so after a refusal the buffer may already be partly
    // overwritten.
    std::ranges::fill(blocks.subspan(position, run.count), run.cellType);
    position += run.count;
  }
  // The runs must cover the map exactly: for 4 by 3 cells their counts must add up to 12.
  return (hasMask && position == Area(item)) ||
         Refuse("地图大小与block大小不一致： {}, {}, {}, {}", id, position, width, height);
}

void RSceneLogicDatas::Reset() { state = {}; }

}  // namespace Quorvel
