#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/io/bytes.h"

namespace Quorvel {

/// The pool as an asset, for runs that do not read bundles.
class WebGLStringPoolSetting : public Asset {
  ENGINE_OBJECT(WebGLStringPoolSetting, Asset);

 public:
  void Describe(Fields& f) override;

  bool isIncludeGuidInBuild = false;
  std::vector<std::string> strings;
};

/// The strings that binary tables name by id; and, apart from those, a ring through which scripts pass strings by
/// number.
class StringPool {
 public:
  static constexpr int32_t maxLuaStrCount = 2000;

  /// Empties the ring.
  static void Initialize();
  static bool ReadDataInBuffer(ByteSpan section);
  static void ReadDataInSo(const WebGLStringPoolSetting& setting);

  /// Empty for an unknown id. The view lasts until the pool is read again, at the next start.
  static std::string_view GetString(int32_t id);

  /// The number is good until the ring has come round. The empty text gives -1.
  static int32_t LuaStringToId(std::string_view text);
  static const std::string& IdToLuaString(int32_t id);
};

}  // namespace Quorvel
