#pragma once

#include <cstdint>
#include <vector>

namespace Quorvel {

/// One entry of a blob's table of actor animation controller settings: for each stand-by clip, where its full clip
/// lies. Names are ids of the blob's string pool.
struct ActorAnimSettingItem {
  struct OverrideClipItem {
    int32_t clipBundleNameStrId = 0;
    int32_t clipAssetNameStrId = 0;
    int32_t overrideBundleNameStrId = 0;
    int32_t overrideAssetNameStrId = 0;
    /// The full clip's length in seconds.
    float length = 0;
  };
  /// Bytes that one override item takes in the blob.
  static constexpr size_t kOverrideClipItemSize = 20;

  std::vector<OverrideClipItem> overrideClipItems;
};

}  // namespace Quorvel
