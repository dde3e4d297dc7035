#include "foundation/json/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Quorvel {
namespace {

void Write(const JsonElement& element, std::string& out);

void WriteNested(const JsonElement& element, std::string& out) {
  const char* quote = element.As<JsonString>() ? "\"" : "";
  out += quote;
  Write(element, out);
  out += quote;
}

void Write(const JsonElement& element, std::string& out) {
  if (const auto* object = element.As<JsonObject>()) {
    out += '{';
    for (const JsonMember& member : *object) {
      out.append(&member == object->begin() ? "\"" : ",\"").append(member.key).append("\":");
      WriteNested(member.value, out);
    }
    out += '}';
  } else if (const auto* array = element.As<JsonArray>()) {
    out += '[';
    for (const JsonElement& item : *array) {
      if (&item != array->data()) out += ',';
      WriteNested(item, out);
    }
    out += ']';
  } else if (const auto* string = element.As<JsonString>()) {
    out += *string;
  } else if (const auto* number = element.As<JsonNumber>()) {
    // Whole numbers are often ids, which must not turn into "1e+16".
    out += *number == std::trunc(*number) ? fmt::format("{:.0f}", *number) : fmt::format("{}", *number);
  } else if (const auto* boolean = element.As<JsonBoolean>()) {
    out += *boolean ? "true" : "false";
  } else {
    out += "null";
  }
}

bool IsNaN(const JsonElement& element) { return element.As<JsonNumber>() && std::isnan(*element.As<JsonNumber>()); }

}  // namespace

size_t JsonObject::Count() const { return members_.size(); }

const JsonElement* JsonObject::operator[](std::string_view key) const {
  const auto entry = indexByKey_.find(key);
  return entry == indexByKey_.end() ? nullptr : &members_[entry->second].value;
}

const JsonElement* JsonObject::GetValue(JsonPath keys) const {
  const JsonObject* object = this;
  const JsonElement* element = nullptr;
  for (const std::string_view key : keys) {
    element = object ? (*object)[key] : nullptr;
    if (!element) return nullptr;
    object = element->As<JsonObject>();
  }
  return element;
}

const JsonArray* JsonObject::GetArrayValue(JsonPath keys) const {
  const JsonElement* element = GetValue(keys);
  return element ? element->As<JsonArray>() : nullptr;
}

bool JsonObject::Add(std::string key, JsonElement value) {
  if (ContainsKey(key)) return false;
  Set(std::move(key), std::move(value));
  return true;
}

void JsonObject::Set(std::string key, JsonElement value) {
  const auto [entry, isNew] = indexByKey_.try_emplace(key, members_.size());
  if (isNew) members_.push_back({std::move(key), {}});
  members_[entry->second].value = std::move(value);
}

bool JsonObject::Remove(std::string_view key) {
  const auto entry = indexByKey_.find(key);
  if (entry == indexByKey_.end()) return false;
  const size_t removed = entry->second;
  indexByKey_.erase(entry);
  members_.erase(members_.begin() + removed);
  for (auto& [name, index] : indexByKey_) {
    if (index > removed) --index;
  }
  return true;
}

void JsonObject::Clear() {
  members_.clear();
  indexByKey_.clear();
}

const JsonMember* JsonObject::begin() const { return members_.data(); }

const JsonMember* JsonObject::end() const { return members_.data() + members_.size(); }

bool JsonObject::operator==(const JsonObject& other) const {
  return Count() == other.Count() && std::ranges::all_of(members_, [&](const JsonMember& member) {
           const JsonElement* twin = other[member.key];
           return twin && *twin == member.value;
         });
}

const JsonElement* JsonElement::GetValue(JsonPath keys) const {
  return As<JsonObject>() ? As<JsonObject>()->GetValue(keys) : nullptr;
}

const JsonArray* JsonElement::GetArrayValue(JsonPath keys) const {
  return As<JsonObject>() ? As<JsonObject>()->GetArrayValue(keys) : nullptr;
}

std::string JsonElement::ToString() const {
  std::string text;
  Write(*this, text);
  return text;
}

bool JsonElement::operator==(const JsonElement& other) const {
  return value_ == other.value_ || (IsNaN(*this) && IsNaN(other));
}

size_t JsonElement::GetHashCode() const {
  size_t hash = 0;
  if (const auto* object = As<JsonObject>()) {
    for (const JsonMember& member : *object) hash ^= StringHash{}(member.key) ^ member.value.GetHashCode();
  } else if (const auto* array = As<JsonArray>()) {
    for (const JsonElement& item : *array) hash ^= item.GetHashCode();
  } else if (const auto* number = As<JsonNumber>()) {
    hash = std::isnan(*number) ? 0 : std::hash<double>{}(*number);
  } else {
    hash = StringHash{}(ToString());
  }
  return hash;
}

}  // namespace Quorvel
