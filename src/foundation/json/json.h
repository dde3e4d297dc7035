#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/text/string_map.h"

namespace Quorvel {

class JsonElement;
struct JsonMember;

using JsonNull = std::monostate;
using JsonBoolean = bool;
using JsonNumber = double;
/// As AnalysisJson reads it, a string keeps its escape sequences exactly as they were written.
using JsonString = std::string;
using JsonArray = std::vector<JsonElement>;
/// The keys that lead down through nested objects.
using JsonPath = std::initializer_list<std::string_view>;

/// Members in the order they were added.
class JsonObject {
 public:
  size_t Count() const;
  bool ContainsKey(std::string_view key) const { return indexByKey_.contains(key); }
  /// Null when the key is absent.
  const JsonElement* operator[](std::string_view key) const;
  /// Null when the path is empty or leads nowhere.
  const JsonElement* GetValue(JsonPath keys) const;
  const JsonArray* GetArrayValue(JsonPath keys) const;

  /// False, and no change, when the key is present already.
  bool Add(std::string key, JsonElement value);
  /// Adds or replaces.
  void Set(std::string key, JsonElement value);
  bool Remove(std::string_view key);
  void Clear();

  const JsonMember* begin() const;
  const JsonMember* end() const;

  /// The order of the members does not matter.
  bool operator==(const JsonObject& other) const;

 private:
  std::vector<JsonMember> members_;
  StringMap<size_t> indexByKey_;
};

/// One value of a JSON document, with everything beneath it. Null by default.
class JsonElement {
 public:
  JsonElement() = default;
  JsonElement(JsonBoolean boolean) : value_(boolean) {}
  JsonElement(JsonNumber number) : value_(number) {}
  JsonElement(JsonString string) : value_(std::move(string)) {}
  JsonElement(const char* string) : value_(JsonString(string)) {}
  JsonElement(JsonArray array) : value_(std::move(array)) {}
  JsonElement(JsonObject object) : value_(std::move(object)) {}

  /// The content as one of the six Json types, or null when it is of another.
  template <class T>
  const T* As() const {
    return std::get_if<T>(&value_);
  }
  template <class T>
  T* As() {
    return std::get_if<T>(&value_);
  }

  /// As on JsonObject; null when this is no object.
  const JsonElement* GetValue(JsonPath keys) const;
  const JsonArray* GetArrayValue(JsonPath keys) const;

  /// JSON without white space, nothing escaped or unescaped. A string on its own comes without quotes.
  std::string ToString() const;

  bool operator==(const JsonElement& other) const;
  size_t GetHashCode() const;

 private:
  std::variant<JsonNull, JsonBoolean, JsonNumber, JsonString, JsonArray, JsonObject> value_;
};

struct JsonMember {
  std::string key;
  JsonElement value;
};

class JsonAnalysisException : public std::runtime_error {
 public:
  JsonAnalysisException(const std::string& message, int index) : std::runtime_error(message), index_(index) {}

  /// The position of the problem in characters, from 0.
  int Index() const { return index_; }

 private:
  int index_;
};

class JsonConvert {
 public:
  /// Arrays and objects may nest this deep.
  static constexpr int kMaxDepth = 256;

  /// Reads the dialect of the query service: the root is an array or an object and whatever follows it is ignored,
  /// escapes are kept as written, numbers have no exponent, an array may end in a comma and keys may not repeat.
  /// Throws JsonAnalysisException, or std::out_of_range when the text ends too early. Any thread may call it.
  static JsonElement AnalysisJson(std::string_view text);

  /// Reads ordinary JSON, as hosts send it: any root, escapes decoded, exponents. Throws like AnalysisJson.
  static JsonElement ParseStandard(std::string_view text);
};

}  // namespace Quorvel
