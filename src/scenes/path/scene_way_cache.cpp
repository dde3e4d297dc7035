/*
 * Edits numbered routes held in a map of maps. AddOperaPoint works at the two cursor fields and
 * passes on to AddPoint or RemoveNodeByPos; a removal ends in SortWay, which closes the gap in the
 * numbering.
 */
#include "scenes/path/scene_way_cache.h"

#include "platform/objects/log.h"

namespace Quorvel {

void SceneWayCache::AddPoint(int32_t wayIndex, int32_t nodeIndex, Vector3 pos) {
  if (wayIndex < 1 || nodeIndex < 1) return Log::Error("请输入正确的操作下标");
  // The way is created on first use. The flag is true for a new node and false for a moved one.
  const bool added = ways_[wayIndex].insert_or_assign(nodeIndex, pos).second;
  Log::Error("{}节点成功！     路线下标：{}, 节点下标：{}", added ? "新增" : "修改", wayIndex, nodeIndex);
}

void SceneWayCache::RemoveNode(int32_t wayIndex, int32_t nodeIndex) {
  if (wayIndex < 0 || nodeIndex < 0) return Log::Error("请输入正确的操作下标");
  if (!ways_.contains(wayIndex)) return Log::Error("要删除的路线下标不存在！");
  if (!ways_[wayIndex].contains(nodeIndex)) return Log::Error("要删除的节点下标不存在！");
  SortWay(wayIndex, nodeIndex);
  --curOperaNodeIndex;
  Log::Error("删除节点成功！     路线下标：{}, 节点下标：{}", wayIndex, nodeIndex);
}

int32_t SceneWayCache::RemoveNodeByPos(int32_t wayIndex, Vector3 pos) {
  if (!ways_.contains(wayIndex)) return -1;
  // Walks a copy, because RemoveNode rebuilds the map while the index is still needed for the
  // return.
  for (const auto& [index, position] : SceneWayList(ways_[wayIndex])) {
    if (!Near(position, pos)) continue;
    RemoveNode(wayIndex, index);
    return index;
  }
  return -1;
}

void SceneWayCache::SortWay(int32_t wayIndex, int32_t nodeIndex) {
  if (!ways_.contains(wayIndex)) return;
  SceneWayList& way = ways_[wayIndex];
  // The old nodes come in ascending order: dropping 2 from 1, 2, 3 keeps 1 and turns 3 into 2.
  for (const auto& [index, position] : std::exchange(way, {})) {
    if (index != nodeIndex) way.emplace(static_cast<int32_t>(way.size()) + 1, position);
  }
}

void SceneWayCache::RemoveAll() {
  curOperaWayIndex = curOperaNodeIndex = 1;
  ways_.clear();
  Log::Error("清理所有路线！");
}

void SceneWayCache::AddOperaPoint(Vector3 pos, bool isAdd) {
  if (curOperaWayIndex < 1 || curOperaNodeIndex < 1) return;
  if (isAdd) return AddPoint(curOperaWayIndex, curOperaNodeIndex++, pos);
  RemoveNodeByPos(curOperaWayIndex, pos);
}

}  // namespace Quorvel
