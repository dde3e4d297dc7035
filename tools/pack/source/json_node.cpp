/*
 * Wraps a parsed JSON document in small nodes that carry their place along. Parse builds the
 * document once; each node shares its ownership and points at one value inside it. Find, Items and
 * Members derive child nodes with a longer place, and the typed getters go through Expect, so a
 * wrong kind ends in Fail with that place.
 */
#include "tools/pack/source/json_node.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace Quorvel::Pack {

using Json = nlohmann::ordered_json;

// Never changed after parsing, which keeps the nodes' raw pointers into root valid for as long as
// any node lives.
struct JsonNode::Document {
  std::string file;
  Json root;
};

JsonNode JsonNode::Parse(std::string_view text, std::string file) {
  // One set of keys for each object still open, innermost last, so the same key may occur in a
  // parent and its child. The library itself accepts repeated keys.
  std::vector<std::set<std::string>> keysOfOpenObjects;
  const auto refuseRepeats = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) keysOfOpenObjects.emplace_back();
    if (event == Json::parse_event_t::object_end) keysOfOpenObjects.pop_back();
    if (event == Json::parse_event_t::key && !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second) {
      throw SourceError(file, fmt::format("an object has the key {} twice", parsed.dump()));
    }
    return true;
  };

  try {
    // The last two arguments make the parser throw on errors and skip comments.
    const auto document = std::make_shared<const Document>(file, Json::parse(text, refuseRepeats, true, true));
    return {document, document->root, {}};
  } catch (const Json::exception& error) {
    // What follows the library's error number gives line, column and reason.
    const std::string_view message = error.what();
    // Cuts off the "[json.exception...] " prefix. The SourceError for a repeated key is not a
    // Json::exception and passes this handler untouched.
    throw SourceError(file, message.substr(message.find("] ") + 2));
  }
}

JsonNode::JsonNode(std::shared_ptr<const Document> document, const Json& value, std::string place, std::string key)
    : document_(std::move(document)), value_(&value), place_(std::move(place)), key_(std::move(key)) {}

const std::string& JsonNode::File() const { return document_->file; }

bool JsonNode::IsNull() const { return value_->is_null(); }
bool JsonNode::IsBool() const { return value_->is_boolean(); }
bool JsonNode::IsNumber() const { return value_->is_number(); }
bool JsonNode::IsText() const { return value_->is_string(); }
bool JsonNode::IsList() const { return value_->is_array(); }
bool JsonNode::IsObject() const { return value_->is_object(); }

void JsonNode::Expect(bool isRightKind, std::string_view kind) const {
  // Simple values are quoted in full, lists and objects only by their type, which keeps the
  // message short.
  if (!isRightKind) Fail("expected {}, found {}", kind, value_->is_primitive() ? value_->dump() : value_->type_name());
}

bool JsonNode::Bool() const {
  Expect(IsBool(), "true or false");
  return value_->get<bool>();
}

double JsonNode::Number() const {
  Expect(IsNumber(), "a number");
  return value_->get<double>();
}

// The reference points into the shared document, so some node of it must outlive the use.
const std::string& JsonNode::Text() const {
  Expect(IsText(), "a text");
  return value_->get_ref<const std::string&>();
}

std::vector<JsonNode> JsonNode::Items() const {
  Expect(IsList(), "a list");
  std::vector<JsonNode> items;
  // The size before the push is the item's index, so the first item of "children" gets the place
  // "children[0]".
  for (const Json& item : *value_) items.push_back({document_, item, fmt::format("{}[{}]", place_, items.size())});
  return items;
}

// The root's place is empty and takes no dot: "name" below the root stays "name", and below
// "children[2]" it becomes "children[2].name".
JsonNode JsonNode::Member(const std::string& key, const Json& value) const {
  return {document_, value, place_.empty() ? key : place_ + '.' + key, key};
}

std::vector<JsonNode> JsonNode::Members() const {
  Expect(IsObject(), "an object");
  std::vector<JsonNode> members;
  for (const auto& [key, value] : value_->items()) members.push_back(Member(key, value));
  return members;
}

// A member whose value is null is still found; only a missing key gives nullopt.
std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
  Expect(IsObject(), "an object");
  const auto found = value_->find(std::string(key));
  return found == value_->end() ? std::nullopt : std::optional(Member(found.key(), *found));
}

JsonNode JsonNode::At(std::string_view key) const {
  std::optional<JsonNode> member = Find(key);
  if (!member) Fail("\"{}\" is missing", key);
  return *std::move(member);
}

// A missing member counts as an empty list, but one of another kind, null included, is refused.
std::vector<JsonNode> JsonNode::ItemsOf(std::string_view key) const {
  const std::optional<JsonNode> member = Find(key);
  return member ? member->Items() : std::vector<JsonNode>();
}

std::vector<JsonNode> JsonNode::MembersOf(std::string_view key) const {
  const std::optional<JsonNode> member = Find(key);
  return member ? member->Members() : std::vector<JsonNode>();
}

// Stops at the first unknown member in the order written, and the complaint names that member's
// place.
void JsonNode::AllowOnly(const std::vector<std::string>& keys) const {
  for (const JsonNode& member : Members()) {
    if (std::ranges::find(keys, member.Key()) != keys.end()) continue;
    if (keys.empty()) member.Fail("unknown field; there are none here");
    member.Fail("unknown field; known here: {}", fmt::join(keys, ", "));
  }
}

}  // namespace Quorvel::Pack
