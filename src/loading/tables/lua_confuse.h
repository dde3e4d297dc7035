#pragma once

#include <string_view>

#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Scripts may be delivered with their identifiers renamed. This maps the engine's own names to the ones they use.
class WebGLLuaConfuse {
 public:
  /// A pair with this for both names ends the normal map and begins the one for profiling builds.
  static constexpr std::string_view openProfileConfuseSplitFlag = "----openprofile----";

  static bool ReadDataInBuffer(ByteSpan section);
  /// The name itself if it has no new one.
  static std::string_view TryGetNewName(std::string_view name);

  static inline bool isReadLuaInAssetBundle = true;
  static inline bool isOpenProfile = false;
};

}  // namespace Quorvel
