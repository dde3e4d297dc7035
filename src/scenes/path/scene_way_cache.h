#pragma once

#include <map>

#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Quorvel {

/// A developer's notepad for routes: numbered ways of numbered nodes, both from 1. Every change goes to the error log.
class SceneWayCache : public Component {
  ENGINE_OBJECT(SceneWayCache, Component);

 public:
  /// Node index to world position.
  using SceneWayList = std::map<int32_t, Vector3>;

  const std::map<int32_t, SceneWayList>& Ways() const { return ways_; }

  /// Adds the node, or moves it if it is there.
  void AddPoint(int32_t wayIndex, int32_t nodeIndex, Vector3 pos);
  void RemoveNode(int32_t wayIndex, int32_t nodeIndex);
  /// Gives the index that the node had, or -1.
  int32_t RemoveNodeByPos(int32_t wayIndex, Vector3 pos);
  /// Drops the node and numbers the others from 1 again.
  void SortWay(int32_t wayIndex, int32_t nodeIndex);
  void RemoveAll();
  /// Appends to the way being edited, or removes its node at `pos`.
  void AddOperaPoint(Vector3 pos, bool isAdd);

  int32_t curOperaWayIndex = 1;
  int32_t curOperaNodeIndex = 1;

 private:
  std::map<int32_t, SceneWayList> ways_;
};

}  // namespace Quorvel
