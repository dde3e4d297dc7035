#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/source/source_error.h"

namespace Quorvel::Pack {

/// A value of a JSON source file that knows where it stands, so that every complaint names file and place.
/// Cheap to copy. Asking for the wrong kind of value throws SourceError.
class JsonNode {
 public:
  /// Comments are allowed; a key that repeats within an object is not.
  static JsonNode Parse(std::string_view text, std::string file);

  const std::string& File() const;
  /// Such as "children[2].components.Text".
  const std::string& Place() const { return place_; }
  /// Its name in the object that holds it.
  const std::string& Key() const { return key_; }

  template <class... Args>
  [[noreturn]] void Fail(fmt::format_string<Args...> reason, Args&&... args) const {
    throw SourceError(File(), place_, fmt::format(reason, std::forward<Args>(args)...));
  }

  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsText() const;
  bool IsList() const;
  bool IsObject() const;

  bool Bool() const;
  double Number() const;
  const std::string& Text() const;
  std::vector<JsonNode> Items() const;
  /// In the order written.
  std::vector<JsonNode> Members() const;

  std::optional<JsonNode> Find(std::string_view key) const;
  /// A member that must be there.
  JsonNode At(std::string_view key) const;
  /// The items or members of a member that may be left out.
  std::vector<JsonNode> ItemsOf(std::string_view key) const;
  std::vector<JsonNode> MembersOf(std::string_view key) const;
  /// Refuses a member with any other key.
  void AllowOnly(const std::vector<std::string>& keys) const;

 private:
  struct Document;

  JsonNode(std::shared_ptr<const Document> document, const nlohmann::ordered_json& value, std::string place,
           std::string key = {});
  JsonNode Member(const std::string& key, const nlohmann::ordered_json& value) const;
  void Expect(bool isRightKind, std::string_view kind) const;

  std::shared_ptr<const Document> document_;
  const nlohmann::ordered_json* value_;
  std::string place_;
  std::string key_;
};

}  // namespace Quorvel::Pack
