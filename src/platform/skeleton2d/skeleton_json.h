#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/result.h"

namespace Engine {

/// A parsed JSON document of skeleton data, read-only. Members keep their order; lookups by key are linear, which
/// suits the few keys of one object.
class SkeletonJson {
 public:
  enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };

  /// Refuses text that is not one whole JSON value, that nests deeper than 64, or that holds a number beyond ±1e7.
  static Result<SkeletonJson> Parse(std::string_view text);

  Kind GetKind() const { return kind_; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsNumber() const { return kind_ == Kind::Number; }

  /// Null when absent or when this is no object.
  const SkeletonJson* Find(std::string_view key) const;
  float Float(std::string_view key, float fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string_view String(std::string_view key, std::string_view fallback = {}) const;

  float AsFloat() const { return static_cast<float>(number_); }
  std::string_view AsString() const { return text_; }
  /// The items of an array, or the values of an object.
  const std::vector<SkeletonJson>& Items() const { return items_; }
  /// The keys of an object, one for each item.
  const std::vector<std::string>& Keys() const { return keys_; }
  size_t Size() const { return items_.size(); }
  const SkeletonJson& operator[](size_t index) const { return items_[index]; }

 private:
  class Parser;

  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<std::string> keys_;
  std::vector<SkeletonJson> items_;
};

}  // namespace Engine
