/*
 * Gives scripts an unsigned 64-bit value that is built from decimal text or from two 32-bit
 * halves; comparing, printing and splitting all work on the one integer, so the whole value never
 * has to fit a script number.
 */
#include "foundation/utilities/lua_uint64.h"

#include <charconv>

#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

struct LuaUInt64 {
  uint64_t value = 0;
};

LuaUInt64 FromDigits(std::string_view digits) {
  LuaUInt64 id;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id.value);
  // from_chars stops quietly at the first non-digit, so the check of `end` is what rejects "12a";
  // empty text, a sign or 18446744073709551616 already sets `error`.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    throw std::invalid_argument(fmt::format("\"{}\" is no unsigned 64-bit number", digits));
  }
  return id;
}

}  // namespace

void BindLuaUInt64(ScriptModule& globals) {
  globals.Class<LuaUInt64>("LuaUInt64")
      .NeverShared()
      .Constructor(&FromDigits, [](uint32_t high, uint32_t low) { return LuaUInt64{uint64_t{high} << 32 | low}; })
      .Property("high", [](LuaUInt64 id) { return static_cast<uint32_t>(id.value >> 32); })
      .Property("low", [](LuaUInt64 id) { return static_cast<uint32_t>(id.value); })
      .Operator("__tostring", [](LuaUInt64 id) { return std::to_string(id.value); })
      .Operator("__eq", [](LuaUInt64 a, LuaUInt64 b) { return a.value == b.value; })
      .Operator("__lt", [](LuaUInt64 a, LuaUInt64 b) { return a.value < b.value; });
}

}  // namespace Quorvel
