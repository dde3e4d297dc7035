/*
 * Translates between keys and their names through one constant table, which `KeyNames` hands out
 * whole and `FindKey` searches from the top.
 */
#include "platform/input/devices/key_code.h"

namespace Engine {
namespace {

using enum KeyCode;

// clang-format off
constexpr KeyName kNames[] = {
    {"None", None}, {"Backspace", Backspace}, {"Tab", Tab}, {"Return", Return}, {"Escape", Escape}, {"Space", Space},
    {"Quote", Quote}, {"Comma", Comma}, {"Minus", Minus}, {"Period", Period}, {"Slash", Slash}, {"Digit0", Digit0},
    {"Digit1", Digit1}, {"Digit2", Digit2}, {"Digit3", Digit3}, {"Digit4", Digit4}, {"Digit5", Digit5},
    {"Digit6", Digit6}, {"Digit7", Digit7}, {"Digit8", Digit8}, {"Digit9", Digit9}, {"Semicolon", Semicolon},
    {"Equals", Equals}, {"LeftBracket", LeftBracket}, {"Backslash", Backslash}, {"RightBracket", RightBracket},
    {"BackQuote", BackQuote}, {"A", A}, {"B", B}, {"C", C}, {"D", D}, {"E", E}, {"F", F}, {"G", G}, {"H", H},
    {"I", I}, {"J", J}, {"K", K}, {"L", L}, {"M", M}, {"N", N}, {"O", O}, {"P", P}, {"Q", Q}, {"R", R}, {"S", S},
    {"T", T}, {"U", U}, {"V", V}, {"W", W}, {"X", X}, {"Y", Y}, {"Z", Z}, {"Delete", Delete},
    {"KeypadEnter", KeypadEnter}, {"UpArrow", UpArrow}, {"DownArrow", DownArrow}, {"RightArrow", RightArrow},
    {"LeftArrow", LeftArrow}, {"Insert", Insert}, {"Home", Home}, {"End", End}, {"PageUp", PageUp},
    {"PageDown", PageDown}, {"F1", F1}, {"F2", F2}, {"F3", F3}, {"F4", F4}, {"F5", F5}, {"F6", F6}, {"F7", F7},
    {"F8", F8}, {"F9", F9}, {"F10", F10}, {"F11", F11}, {"F12", F12}, {"LeftShift", LeftShift},
    {"RightShift", RightShift}, {"LeftControl", LeftControl}, {"RightControl", RightControl}, {"LeftAlt", LeftAlt},
    {"RightAlt", RightAlt}, {"LeftCommand", LeftCommand}, {"RightCommand", RightCommand},
};
// clang-format on

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run. Nothing ties
// the table to the enum: a key added only to `KeyCode` is missing here and cannot be found by
// name.
std::span<const KeyName> KeyNames() { return kNames; }

// The match is exact and minds case: "A" finds `KeyCode::A`, whose value is 97, while "a" finds
// nothing. "None" is an entry too and returns a filled optional, so test the optional itself to
// detect an unknown name.
std::optional<KeyCode> FindKey(std::string_view name) {
  for (const KeyName& entry : kNames)
    if (name == entry.name) return entry.key;
  return std::nullopt;
}

}  // namespace Engine
