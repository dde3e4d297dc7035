/*
 * Reads a table of named nodes from its record, resolves the links to scene objects and answers
 * lookups by index. ReadInPool takes a view of the entries, OnLinkInNodeTree then fills a parallel
 * list of objects, and Release empties both before the component is read again.
 */
#include "entity/components/rgui_name_table.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "velmora/tables/ui_name_table.h"

namespace Quorvel {

void NameTableItem::Describe(RecordFields& f) {
  if (f.IsSource()) {
    f.Array<int16_t>("entries", entries, [&](Entry& entry) {
      f.Record({}, [&] {
        f.StringId("name", entry.name);
        f.Link("node", entry.node);
      });
    });
    return;
  }
  // Stored in columns: all the names, then all the links.
  f.Array<int16_t>("entries", entries, [&](Entry& entry) { f.StringId({}, entry.name); });
  // The links carry no count of their own: the array of names has already sized the entries, so it
  // has to come first.
  for (Entry& entry : entries) f.Link("node", entry.node);
}

void NameTableItem::ToClassic(ClassicNode& node) const {
  auto& table = node.Add<Velmora::UINameTable>();
  for (const Entry& entry : entries) {
    node.WithLinkedObject(entry.node, [&table, name = entry.name](SceneObject& widget) { table.Bind(name, &widget); });
  }
}

std::optional<std::string_view> RGUINameTable::GetLinkNodeName(int index) const {
  // The cast turns -1 into a huge number, so this one test refuses negative and too large indices
  // alike.
  if (static_cast<size_t>(index) >= entries_.size()) return std::nullopt;
  return entries_[index].name;
}

SceneObject* RGUINameTable::GetLinkNodeGo(int index) const {
  return static_cast<size_t>(index) < linked_.size() ? linked_[index].Get() : nullptr;
}

void RGUINameTable::Release() {
  entries_ = {};
  linked_.clear();
}

void RGUINameTable::ReadInPool(int index) { entries_ = Record<NameTableItem>(index).entries; }

void RGUINameTable::OnLinkInNodeTree() {
  for (const NameTableItem::Entry& entry : entries_) {
    const RGUINode* linked = Linked(entry.node);
    // An unresolved link still takes a slot, so that index 2 means the same entry in both lists.
    linked_.push_back(linked ? linked->GetGameObject() : nullptr);
  }
}

void RGUINameTable::GetInspectorInfo(InspectorRows& rows) const {
  for (int i = 0; i < GetCount(); ++i) rows.Object(entries_[i].name, GetLinkNodeGo(i));
}

}  // namespace Quorvel
