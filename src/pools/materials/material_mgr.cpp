/*
 * Keeps one record per renderer, with the materials it had before any cloning and the clones made
 * for it. The first request takes a snapshot of the renderer's materials, gets the clones from
 * MaterialDatas and puts them on the renderer; later requests return the recorded lists. Private
 * clones and keyword clones are held in separate lists, but both start from the same snapshot.
 * Dropping a record gives its clones back, which Update also does for renderers that have been
 * destroyed.
 */
#include "pools/materials/material_mgr.h"

#include <algorithm>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "pools/materials/material_datas.h"

namespace Quorvel {
namespace {

using Materials = MaterialMgr::Materials;

// Reaching this count is only logged; the material is added all the same.
constexpr size_t kSuspiciousCloneCount = 4;
// Returned by reference for a null renderer, so it has to outlive the call.
const Materials kNoMaterials;

Materials CurrentMaterials(const Renderer& renderer) {
  return {renderer.SharedMaterials().begin(), renderer.SharedMaterials().end()};
}

// Filters its own copy, so the snapshot keeps its empty slots and foreign clones and can be put
// back in full.
Materials Cloneable(Materials materials) {
  std::erase_if(materials, [](Ref<Material> each) { return !each || MaterialDatas::IsCloneMaterial(each.Get()); });
  return materials;
}

Material* FirstOf(const Materials& materials) { return materials.empty() ? nullptr : materials.front().Get(); }

/// A clone that was added as it stood belongs to someone else.
void ReleaseClone(Ref<Material> clone, Ref<Material> source) {
  // MaterialDatas returns a clone unchanged and without a reference, so equal handles mean that
  // there is nothing to give back.
  if (clone.IsSet() && clone != source) MaterialDatas::ReleaseClonedMaterial(clone.Get());
}

}  // namespace

void MaterialMgr::Update() {
  const auto gone = std::ranges::find_if(rendererMatsDic_, [](const auto& entry) { return !entry.first; });
  if (gone != rendererMatsDic_.end()) TryDestroyCloneMats(gone->first);
}

MaterialMgr::RendererItem& MaterialMgr::ItemOf(Renderer& renderer) {
  const auto [entry, isNew] = rendererMatsDic_.try_emplace(&renderer);
  // Only a new record takes the snapshot. Taken again after the clones were set, it would record
  // them as the shared materials.
  if (isNew) entry->second.sharedMats = CurrentMaterials(renderer);
  return entry->second;
}

MaterialMgr::RendererItem& MaterialMgr::ItemWithClones(Renderer& renderer) {
  RendererItem& item = ItemOf(renderer);
  if (item.cloneMats) return item;
  // Sources and clones run parallel. From the slots A, empty, B the snapshot keeps all three,
  // while the sources are A and B and the clones are one of each, in that order.
  item.cloneSources = Cloneable(item.sharedMats);
  Materials& clones = item.cloneMats.emplace();
  for (const Ref<Material> source : item.cloneSources) clones.push_back(MaterialDatas::GetClonedMaterial(source.Get()));
  // With nothing to clone, the renderer keeps what it has, but the empty list is still recorded.
  if (!clones.empty()) renderer.SetSharedMaterials(clones);
  return item;
}

const MaterialMgr::RendererItem* MaterialMgr::Find(Renderer* renderer) const {
  const auto found = rendererMatsDic_.find(renderer);
  return found == rendererMatsDic_.end() ? nullptr : &found->second;
}

const Materials& MaterialMgr::GetClonedMaterials(Renderer* renderer) {
  return renderer ? *ItemWithClones(*renderer).cloneMats : kNoMaterials;
}

Material* MaterialMgr::GetClonedMaterial(Renderer* renderer) { return FirstOf(GetClonedMaterials(renderer)); }

const Materials& MaterialMgr::GetSharedKeywordClonedMaterials(Renderer* renderer, std::string_view keyword) {
  if (!renderer) return kNoMaterials;
  RendererItem& item = ItemOf(*renderer);
  if (item.sharedKeywordCloneMats) return *item.sharedKeywordCloneMats;

  Materials& clones = item.sharedKeywordCloneMats.emplace();
  for (const Ref<Material> source : Cloneable(item.sharedMats)) {
    // A null result keeps its place in the list, and the release later skips it.
    if (!clones.emplace_back(MaterialDatas::GetSharedKeywordClonedMaterial(source.Get(), keyword))) {
      Log::Error("[MaterialMgr] GetSharedKeywordClonedMaterials, 材质球为空: {}, {}, ", renderer->Name(),
                 source->Name());
    }
  }
  if (!clones.empty()) renderer->SetSharedMaterials(clones);
  return clones;
}

Material* MaterialMgr::GetSharedKeywordClonedMaterial(Renderer* renderer, std::string_view keyword) {
  return FirstOf(GetSharedKeywordClonedMaterials(renderer, keyword));
}

const Materials* MaterialMgr::TryGetClonedMaterials(Renderer* renderer) const {
  const RendererItem* item = Find(renderer);
  return item && item->cloneMats ? &*item->cloneMats : nullptr;
}

const Materials* MaterialMgr::TryGetSharedMaterials(Renderer* renderer) const {
  const RendererItem* item = Find(renderer);
  return item ? &item->sharedMats : nullptr;
}

Materials MaterialMgr::GetSharedMaterials(Renderer* renderer) const {
  if (const RendererItem* item = Find(renderer)) return item->sharedMats;
  return renderer ? CurrentMaterials(*renderer) : kNoMaterials;
}

Material* MaterialMgr::GetSharedMaterial(Renderer* renderer) const {
  if (const RendererItem* item = Find(renderer)) return FirstOf(item->sharedMats);
  return renderer ? renderer->SharedMaterial() : nullptr;
}

void MaterialMgr::ResumeSharedMaterials(Renderer* renderer) {
  const RendererItem* item = Find(renderer);
  if (!item) return;
  // The materials are put back first: the next call destroys the record that item points to, and
  // the renderer should no longer use the clones when they are released.
  renderer->SetSharedMaterials(item->sharedMats);
  TryDestroyCloneMats(renderer);
}

void MaterialMgr::SetSharedMaterial(Renderer* renderer, Material* material) {
  if (!renderer) return;
  // The record goes too, so the next request for clones takes its snapshot from the new material.
  TryDestroyCloneMats(renderer);
  const Ref<Material> only[] = {material};
  renderer->SetSharedMaterials(only);
}

void MaterialMgr::TryDestroyCloneMats(Ref<Renderer> renderer) {
  // The extracted node owns the record until the function ends, while the renderer is already off
  // the map.
  const auto entry = rendererMatsDic_.extract(renderer);
  if (!entry) return;
  const RendererItem& item = entry.mapped();
  // Sources exist only where cloneMats has been made, so the dereference holds whenever the loop
  // runs.
  for (size_t i = 0; i < item.cloneSources.size(); ++i) ReleaseClone((*item.cloneMats)[i], item.cloneSources[i]);
  if (!item.sharedKeywordCloneMats) return;
  for (const Ref<Material> clone : *item.sharedKeywordCloneMats) {
    if (clone.IsSet()) MaterialDatas::ReleaseSharedKeywordClonedMaterial(clone.Get());
  }
}

void MaterialMgr::TryAddSharedMaterial(Renderer* renderer, Material* material) {
  if (!renderer || !material) return;
  RendererItem& item = ItemWithClones(*renderer);
  if (std::ranges::count(item.sharedMats, Ref(material)) > 0) return;

  Materials& clones = *item.cloneMats;
  // The material joins the snapshot as well, so ResumeSharedMaterials leaves it on the renderer.
  // The three lists must grow together, or sources and clones fall out of step.
  item.sharedMats.push_back(material);
  item.cloneSources.push_back(material);
  clones.push_back(MaterialDatas::GetClonedMaterial(material));
  if (clones.size() >= kSuspiciousCloneCount) {
    Log::Error("[MateriallMgr]TryAddSharedMaterial出Bug!!! 数量超过{}, {}", material->Name(), clones.size());
  }
  renderer->SetSharedMaterials(clones);
}

void MaterialMgr::TryRemoveSharedMaterial(Renderer* renderer, Material* material) {
  if (!renderer || !material) return;
  RendererItem& item = ItemWithClones(*renderer);
  const auto shared = std::ranges::find(item.sharedMats, Ref(material));
  if (shared == item.sharedMats.end()) return;
  item.sharedMats.erase(shared);

  Materials& clones = *item.cloneMats;
  const auto source = std::ranges::find(item.cloneSources, Ref(material));
  // A material can be in the snapshot without a source: one that was itself a clone was left out
  // by Cloneable.
  if (source != item.cloneSources.end()) {
    // The same offset leads to the clone: for the source at position 1, the clone at position 1 is
    // released and erased.
    const auto clone = clones.begin() + (source - item.cloneSources.begin());
    ReleaseClone(*clone, *source);
    clones.erase(clone);
    item.cloneSources.erase(source);
  }
  renderer->SetSharedMaterials(clones);
}

}  // namespace Quorvel
