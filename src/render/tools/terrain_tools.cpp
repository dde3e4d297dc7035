/*
 * Finds the scene object that stands for a terrain layer by comparing stored layer paths exactly,
 * root by root through the active scene, and makes that path a described field.
 */
#include "render/tools/terrain_tools.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/scenes.h"

namespace Quorvel {

SceneObject* TerrainLayerObjectProxy::SearchLayerObject(std::string_view layerPath) {
  for (const SceneObject* root : Scenes::Roots(Scenes::Active())) {
    for (const auto* proxy : root->GetComponentsInChildren<TerrainLayerObjectProxy>()) {
      if (proxy->orignalLayerPath == layerPath) return &proxy->GetObject();
    }
  }
  return nullptr;
}

void TerrainLayerObjectProxy::Describe(Fields& f) { f.Field("orignalLayerPath", orignalLayerPath); }

}  // namespace Quorvel
