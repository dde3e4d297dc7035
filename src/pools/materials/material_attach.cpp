/*
 * Connects a component's renderers and materials, listed by id, to the shared materials of
 * MaterialDatas, and leaves the handling of textures to MaterialAttachLogic. CreateSharedMaterials
 * and ReleaseMaterials are a pair that takes and returns the material references. Separately,
 * enabling the component builds its groups when there are none and requests textures, and
 * disabling it gives them back.
 */
#include "pools/materials/material_attach.h"

#include <algorithm>

#include "loading/tables/content_ids.h"
#include "loading/tables/database.h"
#include "platform/graphics/scene/renderer.h"

namespace Quorvel {

void MaterialAttach::RendererItem::Describe(Fields& f) {
  f.Field("renderer", renderer);
  DescribeId(f, "materialId", materialId, ContentId::Material);
}

void MaterialAttach::Describe(Fields& f) {
  f.Field("renderers", renderers);
  f.Field("materials", materials);
}

void MaterialAttach::CreateSharedMaterials() {
  for (const auto& [renderer, materialId] : renderers) {
    // Fetched even when the renderer is missing, because ReleaseMaterials gives back one reference
    // for each entry regardless.
    Material* material = MaterialDatas::GetSharedMaterial(materialId);
    if (renderer) renderer->SetSharedMaterial(material);
  }
  for (MaterialItem& item : materials) {
    item.material = MaterialDatas::GetSharedMaterial(item.materialId);
    item.properties = MaterialDatas::GetSharedMaterialAttachTextures(item.materialId);
  }

  // The groups still hold the entries as they were.
  if (!logic_.IsInitialized()) return;
  // Read before OnDisable, which clears it. OnEnable then finds no groups and builds them from the
  // new entries.
  const bool wasActive = logic_.IsActive();
  if (wasActive) OnDisable();
  TryDestroy();
  if (wasActive) OnEnable();
}

void MaterialAttach::ReleaseMaterials() {
  for (const RendererItem& item : renderers) MaterialDatas::ReleaseSharedMaterial(item.materialId);
  for (const MaterialItem& item : materials) MaterialDatas::ReleaseSharedMaterial(item.materialId);
}

void MaterialAttach::TryInitialize() {
  if (logic_.IsInitialized()) return;
  // Filled in before the logic copies the entries, since the groups do not see later changes to
  // this list.
  for (MaterialItem& item : materials)
    item.properties = MaterialDatas::GetSharedMaterialAttachTextures(item.materialId);
  logic_.TryInitialize(materials);
}

void MaterialAttach::OnEnable() {
  // The groups must exist first: Enable replays the waiting requests into them and then drops
  // those requests.
  TryInitialize();
  logic_.Enable();
}

void MaterialAttach::EnableMaterial(Material* material, int32_t flag, bool useLod) {
  // TryDestroy can leave the logic active without groups, and the request would then reach
  // nothing. While inactive it is only stored, so no groups are needed yet.
  if (logic_.IsActive()) TryInitialize();
  logic_.EnableMaterial(material, flag, useLod);
}

void MaterialAttach::EnableAllMaterials(int32_t flag, bool useLod) {
  for (const MaterialItem& item : materials) EnableMaterial(item.material.Get(), flag, useLod);
}

bool MaterialAttach::IsAllMaterialCanRendering() const {
  return std::ranges::all_of(materials, [&](const MaterialItem& item) {
    // A material without textures has nothing to wait for and counts as ready even if it was never
    // enabled.
    return MaterialDatas::GetSharedMaterialAttachTextures(item.materialId)->empty() ||
           IsMaterialCanRendering(item.material.Get());
  });
}

void MaterialAttach::AddAttachItem(int32_t id, std::span<const MaterialItem> items) {
  if (id < 0 || items.empty()) return;
  // Builds the component's own group ahead of the added one. The added items are copied as given,
  // so their properties must already be set.
  TryInitialize();
  logic_.AddAttachItem(id, items);
}

void MaterialAttach::ListKeptAssets(std::vector<int32_t>& guidStrIds) const {
  for (const MaterialItem& item : materials) {
    // Read from the table by id, because item.properties may still be unset before TryInitialize.
    const MaterialTextures textures = MaterialDatas::GetSharedMaterialAttachTextures(item.materialId);
    for (const PropertyItem& texture : *textures) guidStrIds.push_back(texture.assetGuidStrId);
  }
}

void MaterialAttach::GetAttachABNames(std::set<std::string>& bundleNames) const {
  std::vector<int32_t> guidStrIds;
  ListKeptAssets(guidStrIds);
  for (const int32_t id : guidStrIds) {
    // Ids without a known path are skipped, and the set merges textures that share a bundle.
    if (const auto path = WebGLDatabase::GuidToPath(id)) bundleNames.emplace(path->bundleName);
  }
}

}  // namespace Quorvel
