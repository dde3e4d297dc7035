/*
 * Finds the template of a list's cells, by link or else by asset name, and gives back the
 * reference taken on a named one.
 */
#include "ui/scrolling/cell_template.h"

#include "entity/runtime/rgui_prefab_pools.h"

namespace Quorvel {

void CellTemplate::Acquire(const RGUINode& owner) {
  const auto [bundle, asset] = source.names;
  if (source.link >= 0) {
    if (const RGUINode* linked = owner.GetLinkEntityNode(source.link)) prefab = linked->GetGameObject();
  } else if (!asset.empty()) {
    prefab = RGUIPrefabPools::TryGetPrefabIdentifier(bundle, asset, LoadPriority::LogicSync, true);
    // Stays false for a linked node or a failed load, so Release gives back only what was taken
    // here.
    holdsReference_ = bool(prefab);
  }
}

void CellTemplate::Release() {
  if (holdsReference_) RGUIPrefabPools::ReleasePrefabIdentifier(source.names.bundle, source.names.asset);
  *this = {};
}

}  // namespace Quorvel
