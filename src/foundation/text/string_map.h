#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Quorvel {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// Keyed by text; `find` and `contains` take a string_view and allocate nothing.
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

/// A text and a number as one map key.
struct String_Int_Key {
  std::string strValue;
  int intValue = 0;

  bool operator==(const String_Int_Key&) const = default;
};

/// The hash for maps keyed by String_Int_Key.
struct String_Int_Comparer {
  size_t operator()(const String_Int_Key& key) const {
    return StringHash{}(key.strValue) ^ static_cast<size_t>(key.intValue);
  }
};

}  // namespace Quorvel
