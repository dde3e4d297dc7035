#pragma once

#include <optional>
#include <type_traits>

#include "foundation/json/json.h"
#include "platform/math/scalar.h"

namespace Quorvel {

/// Converts ordinary JSON into numbers, strings, vectors and plain records. A record lists its fields in
/// `void ReadJson(const JsonObject&)` with Field. A value that is missing or of the wrong kind keeps its default.
class JsonUtil {
 public:
  /// Nothing for the text "null". Throws like JsonConvert when the text is not JSON.
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    const JsonElement root = JsonConvert::ParseStandard(text);
    if (root.As<JsonNull>()) return std::nullopt;
    T result{};
    Read(root, result);
    return result;
  }

  template <class T>
  static void Field(const JsonObject& object, std::string_view key, T& field) {
    if (const JsonElement* element = object[key]) Read(*element, field);
  }

 private:
  template <class T>
  static void Read(const JsonElement& element, std::vector<T>& list) {
    const auto* array = element.As<JsonArray>();
    if (!array) return;
    list.clear();
    for (const JsonElement& item : *array) Read(item, list.emplace_back());
  }

  template <class T>
  static void Read(const JsonElement& element, T& target) {
    if constexpr (std::is_same_v<T, JsonBoolean> || std::is_same_v<T, JsonString>) {
      if (const auto* value = element.As<T>()) target = *value;
    } else if constexpr (std::is_integral_v<T>) {
      if (const auto* number = element.As<JsonNumber>()) target = Engine::Math::ToInt<T>(*number);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (const auto* number = element.As<JsonNumber>()) target = static_cast<T>(*number);
    } else {
      if (const auto* object = element.As<JsonObject>()) target.ReadJson(*object);
    }
  }
};

}  // namespace Quorvel
