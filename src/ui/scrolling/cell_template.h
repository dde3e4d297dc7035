#pragma once

#include "entity/components/rgui_com.h"

namespace Quorvel {

/// Where a list's record says that its cells come from: a node of the same tree, or without one a named template.
struct CellTemplateSource {
  AssetNames names;
  LinkId link = kNoLink;

  // Apart, as one record has another field between them.
  void DescribeNames(RecordFields& f) { f.Asset("cellAsset", names); }
  void DescribeLink(RecordFields& f) { f.Link<int32_t>("cell", link); }
};

/// A list's hold on the template of its cells.
class CellTemplate {
 public:
  CellTemplateSource source;
  /// Scripts may put another in its place.
  Ref<SceneObject> prefab;

  /// For OnLinkInNodeTree. A named template that is not loaded by now is not asked for again.
  void Acquire(const RGUINode& owner);
  void Release();

 private:
  bool holdsReference_ = false;
};

}  // namespace Quorvel
