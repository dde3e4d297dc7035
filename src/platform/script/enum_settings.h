#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

/// An enumeration's value is known to the script state by one integer: its type's code plus the value.
class EnumSettings {
 public:
  static constexpr int32_t EnumValueInterval = 10000;

  /// The fixed code of the enumeration that scripts know by this name, or zero: one without a code of its own crosses
  /// as its bare value.
  static int32_t CodeOf(std::string_view name);
};

}  // namespace Engine
