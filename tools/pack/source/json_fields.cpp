/*
 * Reads JSON into records by acting as the visitor that a record's Describe calls for each field.
 * Each visit asks Take for its JSON value and leaves the field alone if there is none. The stack
 * levels_ tracks the open records and arrays, with the root object at the bottom, so Take and
 * Finish work on the innermost one. Finish compares the members present with the names asked for,
 * so it must come after the last field.
 */
#include "tools/pack/source/json_fields.h"

#include <algorithm>

#include <fmt/ranges.h>

#include "tools/pack/context.h"
#include "tools/pack/materials/materials.h"

namespace Quorvel::Pack {
namespace {

/// "#RRGGBB" or "#RRGGBBAA".
std::vector<float> HexColor(const JsonNode& node) {
  const std::optional<Color32> parsed = ParseHexColor(node.Text());
  if (!parsed) node.Fail("\"{}\" is no colour; write \"#RRGGBB\", \"#RRGGBBAA\" or a list of numbers", node.Text());
  // Scales the channels to the range 0 to 1, so 51 becomes 0.2.
  constexpr float kFull = 255;
  return {parsed->r / kFull, parsed->g / kFull, parsed->b / kFull, parsed->a / kFull};
}

std::vector<float> Numbers(const JsonNode& node) {
  std::vector<float> numbers;
  for (const JsonNode& item : node.Items()) numbers.push_back(static_cast<float>(item.Number()));
  return numbers;
}

}  // namespace

JsonFields::JsonFields(Context& context, JsonNode object) : context_(context), levels_{{std::move(object)}} {}

// In an array the name is ignored and each call moves on by one item, so fields must be visited in
// list order and no more often than the count says. In an object the name is noted even if the
// member is absent, so that Finish can list it among the known fields.
std::optional<JsonNode> JsonFields::Take(std::string_view name) {
  Level& level = levels_.back();
  if (!level.items.empty()) return level.items.at(level.nextItem++);
  level.knownKeys.emplace_back(name);
  return level.node.Find(name);
}

void JsonFields::Finish() { levels_.back().node.AllowOnly(levels_.back().knownKeys); }

void JsonFields::Fail(std::string_view reason) { levels_.back().node.Fail("{}", reason); }

void JsonFields::VisitBool(std::string_view name, bool& value) {
  if (const auto node = Take(name)) value = node->Bool();
}

void JsonFields::VisitNumber(std::string_view name, NumberField value) {
  const auto node = Take(name);
  // If Set refuses 300 for an unsigned field of one byte, the message says "300 does not fit an
  // unsigned whole number of 8 bits".
  if (node && !value.Set(node->Number())) {
    node->Fail("{} does not fit a{} {} of {} bits", node->Number(), value.isSigned ? "" : "n unsigned",
               value.isFloat ? "number" : "whole number", value.size * 8);
  }
}

void JsonFields::VisitEnum(std::string_view name, NumberField value, std::span<const std::string_view> names) {
  const auto node = Take(name);
  if (!node) return;
  const auto found = std::ranges::find(names, node->Text());
  // An empty name marks a number without a name. It keeps its place in the count, so "c" in {"a",
  // "", "c"} gives 2, but an empty text must not select it.
  if (found == names.end() || found->empty()) {
    std::vector<std::string_view> known(names.begin(), names.end());
    std::erase(known, "");
    node->Fail("\"{}\" is none of {}", node->Text(), fmt::join(known, ", "));
  }
  value.Set(static_cast<double>(found - names.begin()));
}

// A colour of three numbers gets an alpha of 1. A rotation of three is taken as Euler angles and
// turned into a quaternion; one of four is taken as the quaternion itself.
void JsonFields::VisitFloats(std::string_view name, std::span<float> values, Shape shape) {
  const auto node = Take(name);
  if (!node) return;
  std::vector<float> numbers = shape == Shape::Color && node->IsText() ? HexColor(*node) : Numbers(*node);
  if (numbers.size() == 3 && shape == Shape::Color) numbers.push_back(1);
  if (numbers.size() == 3 && shape == Shape::Rotation) {
    const Quaternion rotation = Quaternion::Euler({numbers[0], numbers[1], numbers[2]});
    numbers = {rotation.x, rotation.y, rotation.z, rotation.w};
  }
  // Must precede the copy, which would otherwise run past the end of the field or fill only part
  // of it.
  if (numbers.size() != values.size()) node->Fail("expected {} numbers, found {}", values.size(), numbers.size());
  std::ranges::copy(numbers, values.begin());
}

void JsonFields::VisitText(std::string_view name, std::string& value) {
  if (const auto node = Take(name)) value = node->Text();
}

void JsonFields::VisitBlob(std::string_view name, Bytes& value) {
  if (const auto node = Take(name)) value = context_.tree.ReadNamedBy(*node);
}

void JsonFields::VisitReference(std::string_view name, Object*& target, const Type& type) {
  const auto node = Take(name);
  if (!node) return;
  if (node->IsNull()) {
    target = nullptr;
  } else {
    // Assets are looked up by the Context; anything else is a link within a tree of objects, left
    // to ResolveLink for a subclass to override.
    target = type.IsA(Asset::kType) ? &context_.assets.Resolve(*node, type) : ResolveLink(*node, type);
  }
}

void JsonFields::VisitContentId(std::string_view name, int32_t& id, ContentId kind) {
  const auto node = Take(name);
  // Null keeps the id here, whereas in VisitReference it clears the target.
  if (!node || node->IsNull()) return;
  id = kind == ContentId::Material ? MaterialId(context_, *node) : context_.AssetId(*node);
}

Object* JsonFields::ResolveLink(const JsonNode& path, const Type&) {
  path.Fail("only templates and scenes can link to objects");
}

// False means that no level was opened, so EndRecord must not follow.
bool JsonFields::BeginRecord(std::string_view name) {
  std::optional<JsonNode> node = Take(name);
  if (node) levels_.push_back({*std::move(node)});
  return node.has_value();
}

void JsonFields::EndRecord() {
  Finish();
  levels_.pop_back();
}

bool JsonFields::BeginArray(std::string_view name, size_t& count, size_t countWidth) {
  const auto node = Take(name);
  if (!node) return false;
  levels_.push_back({*node, {}, node->Items()});
  count = levels_.back().items.size();
  // With a width of 1, 255 items pass and 256 are refused, as 256 >> 8 is 1. The first test avoids
  // a shift by the full width of count, which is undefined.
  if (countWidth < sizeof(count) && count >> (countWidth * 8) != 0) node->Fail("the list is too long");
  return true;
}

}  // namespace Quorvel::Pack
