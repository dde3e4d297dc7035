/*
 * Ties a raw image to the texture pool, under the names as given, without aliases. Activate and
 * LoadTexture join the update set, and the base class's steps then ask the pool through the hooks
 * here and end in ShowPicture. That puts the texture into the raw image and tells the rendering
 * callback, which survives disabling and is dropped by Dispose.
 */
#include "pools/interface/raw_image_attach_logic.h"

#include "loading/tables/string_pool.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "pools/interface/texture_pools.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"

namespace Quorvel {
namespace {

TexturePools& Pool() { return TexturePools::Instance(); }

LoadPriority PriorityOf(bool isSyncLoad) { return isSyncLoad ? LoadPriority::UIRenderSync : LoadPriority::UIRawImage; }

}  // namespace

AttachUpdateSet& RawImageAttachLogic::UpdateSet(AttachShell shell) {
  static AttachUpdateSet classic, entity;
  return shell == AttachShell::Classic ? classic : entity;
}

void RawImageAttachLogic::Activate() {
  ReadNames();
  if (!HasTarget()) FindTarget(TargetSearch::OnEnable);
  isActive_ = true;
  // Joined before the return below, so that a component without a target still gets its texture
  // loaded, by StepWithoutTarget.
  JoinUpdateSet();
  if (!HasTarget() || !HasNames()) return;
  const bool hasTexture = TargetTexture() != nullptr;
  SetTargetHidden(!hasTexture);
  if (hasTexture) TellRenderingCallback();
}

void RawImageAttachLogic::Dispose() {
  SetRenderingCallback(nullptr, {});
  DisposePicture();
}

void RawImageAttachLogic::Reset() {
  Dispose();
  ResetPicture();
  isSyncLoad_ = false;
}

void RawImageAttachLogic::LoadTexture(std::string_view bundleName, std::string_view assetName,
                                      Completion loadComplete) {
  ReadNames();
  // A restart releases the old texture here, and SetNames then finds nothing left to release.
  // Without a restart, as for a disabled raw image and no completion, SetNames lets the old
  // texture go and the load waits for Activate.
  BeginScriptLoad(bundleName != bundleName_ || assetName != assetName_, std::move(loadComplete));
  SetNames(bundleName, assetName);
  // Unlike an image, a raw image that still has a texture is also shown again here, before the new
  // one comes.
  if (HasTarget() && HasNames()) SetTargetHidden(!TargetTexture());
}

void RawImageAttachLogic::LoadTextureInId(int32_t bundleNameId, int32_t assetNameId, Completion loadComplete) {
  LoadTexture(StringPool::IdToLuaString(bundleNameId), StringPool::IdToLuaString(assetNameId), std::move(loadComplete));
}

void RawImageAttachLogic::SetRenderingCallback(RenderingCallback callback, std::string_view key) {
  renderingCallback_ = std::move(callback);
  callbackKey_ = key;
}

void RawImageAttachLogic::Clear() {
  loadComplete_ = nullptr;
  Release();
  // Names from stored data stay. If the raw image is active, SetNames joins the update set again,
  // where Step finds no names and is done at once.
  if (std::exchange(isDynamicLoad_, false)) SetNames({}, {});
}

void RawImageAttachLogic::TellRenderingCallback() {
  // Copies, since the callback may replace itself.
  if (const RenderingCallback callback = renderingCallback_) callback(std::string(callbackKey_));
}

Object* RawImageAttachLogic::TryGetPicture() { return Pool().TryGetTexture(bundleName_, assetName_); }

Object* RawImageAttachLogic::TryGetOrLoadPicture() {
  return Pool().TryGetOrLoadTexture(bundleName_, assetName_, PriorityOf(isSyncLoad_), false, MemoryTag::UIRawImage);
}

bool RawImageAttachLogic::IsPictureInPool() const { return Pool().IsExistsTexture(bundleName_, assetName_); }

bool RawImageAttachLogic::TryLoadPicture() {
  return Pool().TryLoadTexture(bundleName_, assetName_, PriorityOf(isSyncLoad_), false, MemoryTag::UIRawImage);
}

// No count was raised for this request, since CountRequest is left as the base's empty one.
void RawImageAttachLogic::WithdrawRequest() { Pool().TryCancleLoadTexture(bundleName_, assetName_); }

void RawImageAttachLogic::ReleasePicture() { Pool().ReleaseTexture(bundleName_, assetName_); }

bool RawImageAttachLogic::TryShowInterimPicture() {
  // This store goes by the asset name alone, so textures of the same name in different bundles
  // share one interim picture.
  Texture* texture = UILods::TryGetLodTexture(assetName_);
  if (!texture && shell_ == AttachShell::Entity) texture = UIMinLods::TryGetTexture(bundleName_, assetName_);
  if (texture) SetTargetTexture(texture);
  return texture != nullptr;
}

void RawImageAttachLogic::ShowPicture(Object& picture, bool isHeld) {
  auto& texture = static_cast<Texture&>(picture);
  SetTargetTexture(&texture);
  if (isHeld) {
    // A material of its own has to be given the texture as well; with the default material there
    // is none to change.
    if (Material* material = TargetOwnMaterial()) material->SetMainTexture(&texture);
    if (isDynamicLoad_) SetTargetEnabled(true);
    OnTextureApplied(texture);
  }
  TellRenderingCallback();
}

}  // namespace Quorvel
