#pragma once

#include "entity/components/rgui_com.h"

namespace Quorvel {

struct NameTableItem {
  struct Entry {
    std::string_view name;
    LinkId node = kNoLink;
  };

  std::vector<Entry> entries;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// The nodes of a window that its scripts know by name.
class RGUINameTable final : public RGUICom {
  ENGINE_OBJECT(RGUINameTable, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  int GetCount() const { return static_cast<int>(entries_.size()); }
  /// Both take an index from 0. The object is null if its link did not resolve or its node is gone.
  std::optional<std::string_view> GetLinkNodeName(int index) const;
  SceneObject* GetLinkNodeGo(int index) const;

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;

 private:
  std::span<const NameTableItem::Entry> entries_;
  std::vector<Ref<SceneObject>> linked_;
};

}  // namespace Quorvel
