/*
 * Records renderers with the sorting order each had when it was taken in, and works from that
 * record to change layers, materials and orders. Recorded orders stay as they were, so each
 * numbering starts from the same input. Materials are altered on clones only. Setting the grey and
 * clip flags triggers nothing by itself: they are read whenever materials are refreshed, which
 * SetClipRect sees to on its own.
 */
#include "ui/models/ui3d_model_core.h"

#include <algorithm>

#include "foundation/tables/game_layers.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/graphics/scene/trail_renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "pools/materials/material_mgr.h"
#include "render/modules/keyword_table.h"

namespace Quorvel {
namespace {

constexpr int kTransparentQueue = 3000;
/// Particle renderers sort after every other renderer of a model.
constexpr int kParticleOrderOffset = 60000;

/// Particle and trail renderers draw on the interface effect layer.
bool IsEffectRenderer(const Renderer& renderer) {
  return Cast<ParticleSystemRenderer>(&renderer) || Cast<TrailRenderer>(&renderer);
}

}  // namespace

bool IsOnTerrainLayer(const Renderer& renderer) { return renderer.GetObject().Layer() == GameLayers::UI3DTerrain(); }

bool UI3DModelCore::IsZero(Vector4 rect) {
  // This is the squared length, so anything shorter than 0.00001 counts as zero, be it a rectangle
  // or, in SetClipRect, the difference of two.
  return rect.x * rect.x + rect.y * rect.y + rect.z * rect.z + rect.w * rect.w < 1e-10f;
}

bool UI3DModelCore::IsRecorded(const Renderer& renderer) const {
  return std::ranges::any_of(renderers_, [&](const Recorded& entry) { return entry.renderer == Ref(&renderer); });
}

void UI3DModelCore::TakeInRenderers(SceneObject& object) {
  for (Renderer* renderer : object.GetComponentsInChildren<Renderer>(true)) {
    if (!IsOnTerrainLayer(*renderer)) {
      renderer->GetObject().SetLayer(IsEffectRenderer(*renderer) ? GameLayers::UI3DEffect() : GameLayers::UI3D());
    }
    // A second visit keeps the first recorded order. If a renderer recorded at 2 now draws at 105
    // in the window, recording it again would take 105 for its own order.
    if (!IsRecorded(*renderer)) renderers_.push_back({renderer, renderer->sortingOrder});
    RefreshMaterials(*renderer);
  }
}

void UI3DModelCore::GiveBackRenderers(SceneObject& object) {
  for (Renderer* renderer : object.GetComponentsInChildren<Renderer>(true)) {
    const auto found = std::ranges::find(renderers_, Ref(renderer), &Recorded::renderer);
    if (found == renderers_.end()) continue;
    renderers_.erase(found);
    GiveBack(*renderer);
  }
}

void UI3DModelCore::GiveBackAll() {
  for (const Recorded& entry : renderers_) {
    if (Renderer* renderer = entry.renderer.Get()) GiveBack(*renderer);
  }
  renderers_.clear();
}

void UI3DModelCore::GiveBack(Renderer& renderer) {
  if (!IsOnTerrainLayer(renderer)) renderer.GetObject().SetLayer(0);
  const MaterialMgr& materials = MaterialMgr::Instance();
  const MaterialMgr::Materials* clones = materials.TryGetClonedMaterials(&renderer);
  const MaterialMgr::Materials* shared = materials.TryGetSharedMaterials(&renderer);
  if (!clones || !shared || clones->empty() || clones->size() != shared->size()) return;
  for (size_t i = 0; i < clones->size(); ++i) {
    Material* clone = (*clones)[i].Get();
    const Material* original = (*shared)[i].Get();
    if (!clone || !original) continue;
    clone->SetRenderQueue(original->GetRenderQueue());
    OptimizeShaderKeywordAsset::DisablePostEffect(clone);
  }
}

void UI3DModelCore::RefreshMaterials(Renderer& renderer) {
  const Material* shared = renderer.SharedMaterial();
  if (!shared || IsOnTerrainLayer(renderer)) return;
  MaterialMgr& materials = MaterialMgr::Instance();
  // A transparent renderer that needs neither clip nor grey draws with the window as it is.
  const bool isClipped = isSupportClip && !IsZero(curClipRect);
  // Once a renderer has clones it goes on, since clip or grey may have to be switched off again on
  // them. Without clones, one at queue 3000 that is neither clipped nor grey stops here, while one
  // at 2000 is cloned and raised to 3000. The one material that SharedMaterial returns decides for
  // the whole renderer.
  if (!materials.TryGetClonedMaterials(&renderer) && shared->GetRenderQueue() >= kTransparentQueue && !isClipped &&
      !isGray)
    return;
  for (const Ref<Material>& clone : materials.GetClonedMaterials(&renderer)) {
    Material* material = clone.Get();
    if (!material) continue;
    // Set at every refresh, because GiveBack puts the original queue back on clones that a later
    // refresh may meet again.
    material->SetRenderQueue(kTransparentQueue);
    if (isSupportClip) {
      if (IsZero(curClipRect)) {
        OptimizeShaderKeywordAsset::DisableKeyword(material, "Mask_ClipRect");
      } else {
        OptimizeShaderKeywordAsset::EnableKeyword(material, "Mask_ClipRect", true);
        material->SetVector("_ClipRect", curClipRect);
      }
    }
    // A grey model keeps only the grey bit, even when it is clipped.
    if (isGray) {
      OptimizeShaderKeywordAsset::EnableKeyword(material, "NormalGray", true);
    } else {
      OptimizeShaderKeywordAsset::DisableKeyword(material, "NormalGray");
    }
  }
}

void UI3DModelCore::RefreshAllMaterials() {
  for (const Recorded& entry : renderers_) {
    if (Renderer* renderer = entry.renderer.Get()) RefreshMaterials(*renderer);
  }
}

void UI3DModelCore::SetClipRect(Vector4 rect) {
  // Compared with the rectangle in use, not the last one offered, so tiny moves add up until they
  // count.
  const Vector4 difference = rect - curClipRect;
  if (IsZero(difference)) return;
  curClipRect = rect;
  RefreshAllMaterials();
}

Vector4 UI3DModelCore::ScreenRect(const Rect& rect, const Transform& root, const Camera& camera) {
  // Two opposite corners are enough while the root is neither turned nor mirrored on screen: a
  // rectangle at (-50, -20), 100 wide and 40 high, gives (-50, -20) and (50, 20) to project.
  const Vector3 first = camera.WorldToScreenPoint(root.TransformPoint({rect.x, rect.y, 0}));
  const Vector3 second = camera.WorldToScreenPoint(root.TransformPoint({rect.x + rect.width, rect.y + rect.height, 0}));
  // GL counts texture coordinates from the bottom, as screen points do, so no flip is needed.
  return {first.x, first.y, second.x, second.y};
}

int UI3DModelCore::SetOverrideOrder(int order, int maxOrder) {
  items_.clear();
  for (const Recorded& entry : renderers_) {
    const Renderer* renderer = entry.renderer.Get();
    const bool isParticle = renderer && renderer->GetObject().GetComponent<ParticleSystem>();
    // A particle renderer recorded at -3 sorts as 59997, still after a mesh at 500. An entry whose
    // renderer is gone stays in the list, without the offset.
    items_.push_back({entry.renderer, entry.order + (isParticle ? kParticleOrderOffset : 0)});
  }
  if (items_.empty()) return 0;
  // Stable, so that among equal orders the one taken in first comes first.
  std::ranges::stable_sort(items_, {}, &Item::order);
  // A fixed order is not capped, and takes none of the group's steps.
  const bool isFixed = overrideSortingOrder > 0;
  // The group's top order is left free: with maxOrder 159 the renderers end at 158 at the latest.
  // A fixed order reports 0 steps, so the group moves on by just one.
  const int steps =
      NumberSortingOrders(items_, isFixed ? overrideSortingOrder : order, isFixed ? INT_MAX : maxOrder - 1);
  return isFixed ? 0 : steps;
}

}  // namespace Quorvel
