#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Where an asset is loaded from. The views last until the start-up configuration is read again.
struct AssetPath {
  std::string_view bundleName;
  std::string_view assetName;

  friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

/// Turns the string id of an asset's identifier, which is how binary data names assets, into its bundle and name.
class WebGLDatabase {
 public:
  static bool ReadDataInBuffer(ByteSpan section);
  /// An unknown id is logged the first time.
  static std::optional<AssetPath> GuidToPath(int32_t guidStrId);
};

}  // namespace Quorvel
