/*
 * Gives each distinct name a number, which is its position in one process-wide deque that nothing
 * is removed from, and keeps a map that leads from the name to that number.
 */
#include "platform/graphics/resources/property_id.h"

#include <deque>
#include <unordered_map>

namespace Engine {
namespace {

struct NameTable {
  struct Entry {
    std::string name;
    PropertyId scaleOffset;
  };

  std::deque<Entry> entries{1};  // A deque keeps the keys of the map in place.
  std::unordered_map<std::string_view, int32_t> numbers{{"", 0}};
};

NameTable& Names() {
  static auto* table = new NameTable;
  return *table;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) {
  auto& [entries, numbers] = Names();
  if (const auto known = numbers.find(name); known != numbers.end()) {
    number_ = known->second;
    return;
  }
  number_ = static_cast<int32_t>(entries.size());
  numbers.emplace(entries.emplace_back(std::string(name), PropertyId()).name, number_);
}

PropertyId PropertyId::FromNumber(int number) {
  PropertyId id;
  if (number > 0 && number < std::ssize(Names().entries)) id.number_ = number;
  return id;
}

const std::string& PropertyId::Name() const { return Names().entries[number_].name; }

PropertyId PropertyId::ScaleOffset() const {
  auto& entry = Names().entries[number_];
  // Making the suffixed id can append an entry to this same deque. That leaves references to its
  // elements valid, so the result can still be stored here for later calls.
  if (!entry.scaleOffset) entry.scaleOffset = entry.name + "_ST";
  return entry.scaleOffset;
}

}  // namespace Engine
