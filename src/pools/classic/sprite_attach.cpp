/*
 * Turns requests by name and stored data into what the object's image or sprite renderer shows;
 * the material is taken once at creation and given back once at destruction.
 */
#include "pools/classic/sprite_attach.h"

#include "foundation/tables/system_infos.h"
#include "loading/tables/content_ids.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite_renderer.h"
#include "pools/materials/material_datas.h"
#include "widgets/graphics/image.h"

namespace Quorvel {

void SpriteAttach::LoadSprite(int32_t bundleNameId, int32_t assetNameId, bool useAtlas) {
  const bool isNew = Rename(StringPool::IdToLuaString(bundleNameId), StringPool::IdToLuaString(assetNameId), useAtlas);
  // An object that is not active only takes the new names here; asking for the sprite is left to
  // OnEnable and OnUpdate.
  if (isNew && IsActiveAndEnabled()) TryGetSprite(true);
}

void SpriteAttach::Describe(Fields& f) {
  DescribeId(f, "guidStrId", guidStrId_, ContentId::Asset);
  f.Field("useAtlas", useAtlas_);
  DescribeId(f, "materialId", materialId_, ContentId::Material);
}

void SpriteAttach::OnCreate() {
  Material* material = SystemInfos::s_isAssetBundle ? MaterialDatas::GetSharedMaterial(materialId_) : nullptr;
  if (!material) return;
  // Remembered so that OnDestroy gives back only a material that was obtained. materialId_ must
  // stay the same in between.
  holdsMaterial_ = true;
  if (auto* image = GetObject().GetComponent<Image>()) image->SetMaterial(material);
  if (auto* renderer = GetObject().GetComponent<SpriteRenderer>()) renderer->SetSharedMaterial(material);
}

void SpriteAttach::OnDestroy() {
  if (holdsMaterial_) MaterialDatas::ReleaseSharedMaterial(materialId_);
}

void SpriteAttach::ShowSprite(Sprite* sprite) {
  if (auto* image = GetObject().GetComponent<Image>()) {
    // A null sprite switches drawing off, and the next real one switches it on again.
    image->SetIsForceRenderingOff(!sprite);
    image->SetSprite(sprite);
  } else if (auto* renderer = GetObject().GetComponent<SpriteRenderer>()) {
    renderer->forceRenderingOff = !sprite;
    renderer->SetSprite(sprite);
  }
}

}  // namespace Quorvel
