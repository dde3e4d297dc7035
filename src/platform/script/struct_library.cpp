// The scripts' "struct" library: struct.pack(format, ...), struct.unpack(format, text, position), struct.size(format).
//
//   < >      little-endian (the default), big-endian     !n       align to at most n bytes (default: no alignment)
//   b h l    signed 1, 2 and 8 bytes; B H L unsigned     in In    signed and unsigned n bytes (default 4); T as L
//   f d      float, double                               x        one zero byte
//   cn       n bytes of text; c0 packs the whole text, and unpacks as many bytes as the number before it says
//   s        text that ends with a zero byte

#include <algorithm>
#include <cmath>

#include "platform/assets/fields/fields.h"
#include "platform/script/script_registry.h"

namespace Engine {
namespace {

// The order counts: kinds before Padding are the numbers, and `kind < Kind::Padding` tests for
// them.
enum class Kind { Signed, Unsigned, Float, Padding, Chars, Terminated };

struct Item {
  Kind kind;
  size_t size;
};

// Reads the format one item at a time. The signs for byte order and alignment yield no item but
// change how the items after them are treated. The text is a view of argument 1, which must stay
// on the stack.
class Format {
 public:
  explicit Format(lua_State* L) : L_(L), rest_(ScriptStack::CheckText(L, 1)) {}

  std::optional<Item> Next() {
    while (!rest_.empty()) {
      const char option = rest_.front();
      rest_.remove_prefix(1);
      switch (option) {
        case 'b': return Item{Kind::Signed, 1};
        case 'B': return Item{Kind::Unsigned, 1};
        case 'h': return Item{Kind::Signed, 2};
        case 'H': return Item{Kind::Unsigned, 2};
        case 'l': return Item{Kind::Signed, 8};
        case 'L':
        case 'T': return Item{Kind::Unsigned, 8};
        case 'i': return Item{Kind::Signed, Number(4, 1, 8)};
        case 'I': return Item{Kind::Unsigned, Number(4, 1, 8)};
        case 'f': return Item{Kind::Float, 4};
        case 'd': return Item{Kind::Float, 8};
        case 'x': return Item{Kind::Padding, 1};
        case 'c': return Item{Kind::Chars, Number(1, 0, INT32_MAX)};
        case 's': return Item{Kind::Terminated, 0};
        case '<':
        case '>': bigEndian_ = option == '>'; break;
        case '!': alignment_ = Number(8, 1, 8); break;
        case ' ': break;
        // luaL_argerror does not return, so an unknown option ends the call here.
        default: luaL_argerror(L_, 1, lua_pushfstring(L_, "invalid format option '%c'", option));
      }
    }
    return std::nullopt;
  }

  size_t PaddingBefore(const Item& item, size_t position) const {
    // Numbers align to their size or the "!" limit, whichever is smaller. With "!4", a double at
    // position 6 has a unit of 4 and needs 2 bytes. The outer modulo turns a full unit into 0 when
    // the position already fits.
    const size_t unit = item.kind < Kind::Padding ? std::min(item.size, alignment_) : 1;
    return (unit - position % unit) % unit;
  }

  /// Turns the first `size` bytes of a little-endian number into the format's order, or back.
  void Order(char* bytes, size_t size) const {
    if (bigEndian_) std::reverse(bytes, bytes + size);
  }

 private:
  size_t Number(size_t fallback, size_t least, size_t most) {
    const size_t digits = std::min(rest_.find_first_not_of("0123456789"), rest_.size());
    if (digits == 0) return fallback;
    size_t value = 0;
    // Stopping at most + 1 keeps a long row of digits from overflowing and still fails the check
    // below: "i99" ends up as 9, beyond the limit of 8.
    for (char digit : rest_.substr(0, digits)) value = std::min(value * 10 + (digit - '0'), most + 1);
    rest_.remove_prefix(digits);
    luaL_argcheck(L_, value >= least && value <= most, 1, "a size in the format is out of range");
    return value;
  }

  lua_State* L_;
  std::string_view rest_;
  bool bigEndian_ = false;
  size_t alignment_ = 1;
};

/// A number that does not fit keeps its low bytes.
uint64_t ToBits(const Item& item, double value) {
  if (item.kind == Kind::Float) {
    return item.size == 4 ? std::bit_cast<uint32_t>(static_cast<float>(value)) : std::bit_cast<uint64_t>(value);
  }
  // Converting a double beyond 64 bits would be undefined, so fmod first brings it into range.
  // Infinity and NaN become 0, and the fraction is lost.
  const auto magnitude = static_cast<uint64_t>(std::isfinite(value) ? std::fmod(std::abs(value), 0x1p64) : 0);
  // Subtracting from 0 gives two's complement: -1 sets every bit, so a one-byte item becomes 0xFF.
  return value < 0 ? 0 - magnitude : magnitude;
}

double FromBits(const Item& item, uint64_t bits) {
  return NumberField{&bits, static_cast<uint8_t>(item.size), item.kind == Kind::Signed, item.kind == Kind::Float}.Get();
}

int Pack(lua_State* L) {
  Format format(L);
  std::string out;
  int argument = 1;
  while (const std::optional<Item> item = format.Next()) {
    out.append(format.PaddingBefore(*item, out.size()), '\0');
    if (item->kind < Kind::Padding) {
      auto bytes = std::bit_cast<std::array<char, 8>>(ToBits(*item, luaL_checknumber(L, ++argument)));
      // Only the item's own bytes are turned round: 258 is stored as 2, 1 and becomes 1, 2 under
      // ">H".
      format.Order(bytes.data(), item->size);
      out.append(bytes.data(), item->size);
    } else if (item->kind != Kind::Padding) {
      const std::string_view text = ScriptStack::CheckText(L, ++argument);
      luaL_argcheck(L, text.size() >= item->size, argument, "string too short");
      // A size of 0 means c0 or s, which take the whole text; cn cuts off what is beyond n bytes.
      out += item->size > 0 ? text.substr(0, item->size) : text;
    }
    if (item->kind == Kind::Padding || item->kind == Kind::Terminated) out += '\0';
  }
  ScriptStack::PushText(L, out);
  return 1;
}

int Unpack(lua_State* L) {
  constexpr int kArguments = 3;
  Format format(L);
  const std::string_view data = ScriptStack::CheckText(L, 2);
  ByteReader in(AsBytes(data));
  in.Seek(static_cast<size_t>(luaL_optinteger(L, 3, 1)) - 1);
  // Fixes the arguments at three slots, so everything above them is a result. Both the count
  // returned and the c0 test rely on this.
  lua_settop(L, kArguments);

  while (std::optional<Item> item = format.Next()) {
    // One slot for this item and one for the position pushed after the loop.
    luaL_checkstack(L, 2, "too many results");
    in.Skip(format.PaddingBefore(*item, in.Position()));
    if (item->kind < Kind::Padding) {
      std::array<char, 8> bytes{};
      std::ranges::copy(in.Text(item->size), bytes.begin());
      format.Order(bytes.data(), item->size);
      lua_pushnumber(L, FromBits(*item, std::bit_cast<uint64_t>(bytes)));
    } else if (item->kind == Kind::Chars) {
      if (item->size == 0) {
        if (lua_gettop(L) == kArguments || !lua_isnumber(L, -1))
          return luaL_error(L, "format 'c0' needs a previous size");
        // The previous result becomes the length and is taken off again: with "Bc0", a byte of 3
        // followed by "abc" returns "abc" but not the 3.
        item->size = static_cast<size_t>(lua_tointeger(L, -1));
        lua_pop(L, 1);
      }
      ScriptStack::PushText(L, in.Text(item->size));
    } else {
      if (item->kind == Kind::Terminated) ScriptStack::PushText(L, in.Text(data.substr(in.Position()).find('\0')));
      // Steps over the zero byte that ended the text, or over the single byte of an x.
      in.Skip(1);
    }
  }
  // Reads in the loop are not tested one by one; the reader is asked once here whether they all
  // stayed within the data.
  luaL_argcheck(L, in.Ok(), 2, "data string too short");
  // The position counts from 1 and can be passed to the next unpack to go on from there.
  lua_pushinteger(L, static_cast<lua_Integer>(in.Position() + 1));
  return lua_gettop(L) - kArguments;
}

int Size(lua_State* L) {
  Format format(L);
  size_t size = 0;
  while (const std::optional<Item> item = format.Next()) {
    // Refuses s and c0, whose length depends on the data. A format such as "!4bi" gives 1 + 3 + 4
    // = 8.
    luaL_argcheck(L, item->size > 0, 1, "the format has no fixed size");
    size += format.PaddingBefore(*item, size) + item->size;
  }
  lua_pushinteger(L, static_cast<lua_Integer>(size));
  return 1;
}

}  // namespace

int OpenStructLibrary(lua_State* L) {
  static constexpr luaL_Reg kFunctions[] = {{"pack", Pack}, {"unpack", Unpack}, {"size", Size}, {}};
  // Creates the global table and leaves it on the stack, where it is the value returned to OpenAs.
  luaL_register(L, "struct", kFunctions);
  return 1;
}

}  // namespace Engine
