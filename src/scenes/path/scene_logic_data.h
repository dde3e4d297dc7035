#pragma once

#include <span>
#include <vector>

#include "platform/io/bytes.h"

namespace Quorvel {

/// The walk masks of every map, from the start-up configuration. They stay run-length encoded until a map is loaded.
class RSceneLogicDatas {
 public:
  struct SceneInfo {
    int32_t sceneId = 0;
    int32_t width = 0;
    int32_t height = 0;
    /// How many cells are no obstacle.
    int32_t valuedCellCount = 0;
  };

  /// One map for Write: a GridCellType for each cell, row by row.
  struct Mask {
    int32_t sceneId;
    int16_t width;
    int16_t height;
    Engine::Bytes cells;
  };

  /// `offset` is the section's place in the configuration, for the log. What was read before a fault stays.
  static void ReadDataInBuffer(Engine::ByteSpan section, size_t offset = 0);
  static Engine::Bytes Write(std::span<const Mask> masks);

  /// The map with the largest area, but the largest cell count of any map. Zeros before any was read.
  static SceneInfo GetMaxSizeSceneInfo();
  /// Expands a map's mask into the front of `blocks`. False, with a logged reason, unless it is as `expected` says.
  static bool TryGetBlocks(const SceneInfo& expected, std::span<uint8_t> blocks);

  /// Back to the state at process start. A restart of the game does not do this.
  static void Reset();
};

}  // namespace Quorvel
