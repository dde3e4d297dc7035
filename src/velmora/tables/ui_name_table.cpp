/*
 * Keeps an authored list of name and object pairs, with a map built from that list when a lookup
 * first needs it. Find and Add call Lookup before they touch lookup_ directly, since only Lookup
 * guarantees that the map exists. Reading the fields replaces the list, so the map is dropped and
 * built again at the next lookup.
 */
#include "velmora/tables/ui_name_table.h"

#include <stdexcept>

#include "platform/assets/fields/fields.h"
#include "platform/objects/log.h"

namespace Velmora {

void UINameTable::BindPair::Describe(Fields& f) {
  f.Field("Name", Name);
  f.Field("Widget", Widget);
}

const UINameTable::Map& UINameTable::Lookup() {
  if (lookup_) return *lookup_;
  lookup_.emplace();
  for (const BindPair& pair : binds_) {
    // emplace leaves an existing key alone: of the pairs (A, x) and (A, y) the map keeps x, while
    // both stay in binds_ and in GetCount.
    if (lookup_->emplace(pair.Name, pair.Widget).second) continue;
    Log::Error("[UINameTable] Lookup, \"{}\" has the name \"{}\" twice", Name(), pair.Name);
  }
  return *lookup_;
}

SceneObject* UINameTable::Find(std::string_view name) {
  const auto found = Lookup().find(name);
  return found != lookup_->end() ? found->second.Get() : nullptr;
}

bool UINameTable::Add(std::string_view name, SceneObject* widget) {
  if (Lookup().contains(name)) return false;
  // The map and the list take the pair together, so they stay in step without a rebuild.
  lookup_->emplace(name, widget);
  binds_.push_back({std::string(name), widget});
  return true;
}

const UINameTable::BindPair& UINameTable::GetBindPair(int index) const {
  if (index < 0 || index >= GetCount()) {
    throw std::out_of_range(fmt::format("index {} is outside the name table's {} pairs", index, GetCount()));
  }
  return binds_[index];
}

void UINameTable::Describe(Fields& f) {
  f.Field("binds", binds_);
  if (f.IsReading()) lookup_.reset();
}

}  // namespace Velmora
