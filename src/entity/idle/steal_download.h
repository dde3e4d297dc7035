#pragma once

#include <cstdint>

#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Fetches in idle time, one after another, the bundles that the role's next few levels will need.
class WebGLStealDownload {
 public:
  /// As the start-up configuration stores it.
  struct LoadAbItem {
    int32_t nameStrId = 0;
    /// The role level from which it is wanted.
    int32_t level = 0;
  };

  struct Progress {
    int stealDownloadIndex;
    int targetDownloadIndex;
    int64_t stealDownloadSize;
  };

  /// Claims its two sections of the start-up configuration.
  static void Initialize();
  static bool ReadDataInBuffer(ByteSpan section, int settingId);
  /// Chooses list 0 or 1.
  static void SetUseSttingId(int settingId);

  static void StartStealXinshou();
  static void Update();
  static void OnRoleLevelChange();
  static void Clear();

  /// Whether the bundle's turn is still to come.
  static bool IsInWaitStealDownload(int32_t abNameStrId);
  static Progress GetProgress();
};

}  // namespace Quorvel
