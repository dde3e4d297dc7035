#include "ui/graphics/images/rgui_picture_attachments.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/resources/material.h"
#include "pools/classic/image_attach.h"
#include "pools/classic/raw_image_attach.h"
#include "pools/classic/sprite_attach.h"
#include "pools/materials/material_datas.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/images/rgui_raw_image.h"

namespace Quorvel {

void ImageAttachItem::Describe(RecordFields& f) {
  f.Asset("sprite", sprite);
  // A source names the picture's file; the atlas knows the sprite without the extension.
  if (f.IsSource()) sprite.asset = sprite.asset.substr(0, sprite.asset.find('.'));
  f.OpenEnum("useAliasAtlasType", useAliasAtlasType, {"None", "MainUI", "MainUITask"});
}

void ImageAttachItem::ApplyTo(ImageAttachLogic& attach) const {
  attach.SetStoredNames(sprite.bundle, sprite.asset);
  attach.SetUseAliasType(useAliasAtlasType);
}

void ImageAttachItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<ImageAttach>()); }

void RGUIImageAttach::ReadInPool(int index) { Record<ImageAttachItem>(index).ApplyTo(*this); }

void RGUIImageAttach::Release() {
  Reset();
  image_ = nullptr;
}

// Once a load has ended only a plain image is looked for: a circle image takes its sprite from enabling alone.
void RGUIImageAttach::FindTarget(TargetSearch when) {
  image_ = GetCom<RGUIImage>(ComType::Image);
  if (!image_ && when == TargetSearch::OnEnable) image_ = GetCom<RGUIImage>(ComType::CircleImage);
}

void RGUIImageAttach::SetTargetHidden(bool hidden) {
  image_->SetIsForceRenderingOff(hidden, ForceRenderingOffType::Attach);
}

void RGUIImageAttach::SetTargetEnabled(bool enabled) { image_->SetIsEnabled(enabled); }

Sprite* RGUIImageAttach::TargetSprite() const { return image_->GetSprite(); }

void RGUIImageAttach::SetTargetSprite(Sprite* sprite) { image_->SetSprite(sprite); }

void RGUIImageAttach::SetTargetNativeSize() { image_->SetNativeSize(); }

// A tinted image without a sprite is a coloured box that is meant to be seen; a white one is a picture yet to come.
bool RGUIImageAttach::HidesWithoutNames() const { return Near(image_->GetColor(), Color::White()); }

void RawImageAttachItem::Describe(RecordFields& f) {
  f.Asset("texture", texture);
  f.Field("isSyncLoad", isSyncLoad);
  f.Field("isResolutionImageAdapter", isResolutionImageAdapter);
  f.Field("isLimitScale", isLimitScale);
}

void RawImageAttachItem::ApplyTo(RawImageAttachLogic& attach) const {
  attach.SetStoredNames(texture.bundle, texture.asset);
  attach.SetIsSyncLoad(isSyncLoad);
}

void RawImageAttachItem::ToClassic(ClassicNode& node) const {
  auto& attach = node.Add<RawImageAttach>();
  ApplyTo(attach);
  attach.isResolutionImageAdapter = isResolutionImageAdapter;
  attach.isLimitScale = isLimitScale;
}

void RGUIRawImageAttach::ReadInPool(int index) { Record<RawImageAttachItem>(index).ApplyTo(*this); }

void RGUIRawImageAttach::Release() {
  Reset();
  rawImage_ = nullptr;
}

// As for images: after a load, only a plain raw image.
void RGUIRawImageAttach::FindTarget(TargetSearch when) {
  rawImage_ = GetCom<RGUIRawImage>(ComType::RawImage);
  if (!rawImage_ && when == TargetSearch::OnEnable) rawImage_ = GetCom<RGUIRawImage>(ComType::CircleRawImage);
}

void RGUIRawImageAttach::SetTargetHidden(bool hidden) {
  rawImage_->SetIsForceRenderingOff(hidden, ForceRenderingOffType::Attach);
}

void RGUIRawImageAttach::SetTargetEnabled(bool enabled) { rawImage_->SetIsEnabled(enabled); }

Texture* RGUIRawImageAttach::TargetTexture() const { return rawImage_->GetTexture(); }

void RGUIRawImageAttach::SetTargetTexture(Texture* texture) { rawImage_->SetTexture(texture); }

Material* RGUIRawImageAttach::TargetOwnMaterial() const {
  Material* own = rawImage_->material.Get();
  return own == &RGUICore::DefaultMaterial() || own == &RGUICore::DefaultWhiteMaterial() ? nullptr : own;
}

void SpriteAttachItem::Describe(RecordFields& f) {
  f.AssetId("sprite", guidStrId);
  f.MaterialId<int32_t>("material", materialId);
  f.Field("useAtlas", useAtlas);
}

void SpriteAttachItem::ToClassic(ClassicNode& node) const {
  auto& attach = node.Add<SpriteAttach>();
  attach.SetStoredSprite(guidStrId, useAtlas);
  attach.SetMaterialId(materialId);
}

void RGUISpriteAttach::ReadInPool(int index) {
  const auto& item = Record<SpriteAttachItem>(index);
  SetStoredSprite(item.guidStrId, item.useAtlas);
  materialId_ = item.materialId;
}

void RGUISpriteAttach::Release() {
  Reset();
  materialId_ = 0;
  holdsMaterial_ = false;
}

void RGUISpriteAttach::OnAwakeInNodeTree() {
  Material* material = materialId_ > 0 ? MaterialDatas::GetSharedMaterial(materialId_) : nullptr;
  if (!material) return;
  holdsMaterial_ = true;
  if (auto* image = GetCom<RGUIImage>(ComType::Image)) image->SetMaterial(material);
  if (auto* renderer = GetGameObject()->GetComponent<SpriteRenderer>()) renderer->SetSharedMaterial(material);
}

void RGUISpriteAttach::OnEnableInNodeTree() {
  Activate();
  RGUIRunners::AddUpdate(this);
}

void RGUISpriteAttach::OnDisableInNodeTree() {
  TryReleaseSprite();
  RGUIRunners::RemoveUpdate(this);
}

void RGUISpriteAttach::OnDestroyInNodeTree() {
  if (std::exchange(holdsMaterial_, false)) MaterialDatas::ReleaseSharedMaterial(materialId_);
}

void RGUISpriteAttach::ShowSprite(Sprite* sprite) {
  if (auto* image = GetCom<RGUIImage>(ComType::Image)) {
    image->SetIsForceRenderingOff(!sprite, ForceRenderingOffType::Attach);
    image->SetSprite(sprite);
  } else if (auto* renderer = GetGameObject()->GetComponent<SpriteRenderer>()) {
    renderer->forceRenderingOff = !sprite;
    renderer->SetSprite(sprite);
  }
}

void RGUIImageAttach::GetInspectorInfo(InspectorRows& rows) const {
  rows.Label("bundleName", BundleName());
  rows.Label("assetName", AssetName());
}

void RGUIRawImageAttach::GetInspectorInfo(InspectorRows& rows) const {
  rows.Label("bundleName", BundleName());
  rows.Label("assetName", AssetName());
}

void RGUISpriteAttach::GetInspectorInfo(InspectorRows& rows) const {
  rows.Text("bundleName", BundleName());
  rows.Text("assetName", AssetName());
  rows.Object("sprite", HeldSprite());
}

}  // namespace Quorvel
