/*
 * Makes the entity interface's graphics, picture attachments, camera snapshot and skeleton graphic
 * available to scripts. BindEntityGraphics is the entry point and calls one helper per group of
 * classes. The quoted strings are the names scripts use, so changing one breaks the scripts that
 * rely on it, while a C++ member can be renamed freely if its string stays.
 */
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/skeleton2d/animation_state.h"
#include "ui/graphics/graphic_kinds.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/images/rgui_picture_attachments.h"
#include "ui/graphics/images/rgui_raw_image.h"
#include "ui/graphics/rgui_camera_snapshot.h"
#include "ui/graphics/rgui_skeleton_graphic.h"
#include "widgets/controls/control_bindings.h"

namespace Quorvel {
namespace {

void BindImages(ScriptModule& m) {
  // The tween helper wraps the new class and the chain continues from its result. The fill method
  // names carry no values, so only their position ties them to the enumerators: Radial90 is third.
  WithImageTweens(m.Class<RGUIImage>("RGUIImage"))
      .Enum<FillMethod>("FillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"})
      .Property("sprite", &RGUIImage::GetSprite, &RGUIImage::SetSprite)
      .Property("fillAmount", &RGUIImage::FillAmount, &RGUIImage::SetFillAmount)
      .Property("fillMethod", &RGUIImage::GetFillMethod, &RGUIImage::SetFillMethod);

  // DOColor is a template, so the raw image needs its own instantiation here.
  m.Class<RGUIRawImage>("RGUIRawImage")
      .Property("texture", &RGUIRawImage::GetTexture, &RGUIRawImage::SetTexture)
      .Method("DOColor", kScriptTween<&DOColor<RGUIRawImage>>);
}

void BindAttachments(ScriptModule& m) {
  // These member pointers are passed without a cast; overloading one of the methods would make its
  // pointer ambiguous until a cast picks the version to bind.
  m.Class<RGUIImageAttach>("RGUIImageAttach")
      .Method("LoadSprite", &RGUIImageAttach::LoadSprite)
      .Method("LoadSpriteInId", &RGUIImageAttach::LoadSpriteInId)
      .Method("LoadNativeSizeSpriteInId", &RGUIImageAttach::LoadNativeSizeSpriteInId)
      .Method("SetUseAliasType", &RGUIImageAttach::SetUseAliasType)
      .Method("SetImageEnabled", &RGUIImageAttach::SetImageEnabled)
      .Method("Clear", &RGUIImageAttach::Clear);

  m.Class<RGUIRawImageAttach>("RGUIRawImageAttach")
      .Method("LoadTexture", &RGUIRawImageAttach::LoadTexture)
      .Method("LoadTextureInId", &RGUIRawImageAttach::LoadTextureInId)
      .Method("SetRenderingCallback", &RGUIRawImageAttach::SetRenderingCallback);
}

void BindSnapshot(ScriptModule& m) {
  using Snapshot = RGUIUICameraSnapshotF4;
  m.Class<Snapshot>("RGUIUICameraSnapshotF4")
      .Method("SnapShot", &Snapshot::SnapShot)
      .Method("DelSnapShotImg", &Snapshot::DelSnapShotImg)
      .Method("SetCloseMainCameraFunc", &Snapshot::SetCloseMainCameraFunc)
      .Method("SetIsUseOverrideIntermediate", &Snapshot::SetIsUseOverrideIntermediate)
      .Method("SetSceneVolumeEnable", &Snapshot::SetSceneVolumeEnable);
}

void BindSkeletonGraphic(ScriptModule& m) {
  // AnimationState has a getter only: scripts can reach the state object but not replace it.
  m.Class<RGUISkeletonGraphic>("RGUISkeletonGraphic")
      .Method("SetAnimation", &RGUISkeletonGraphic::SetAnimation)
      .Method("SetEmptyAnimation", &RGUISkeletonGraphic::SetEmptyAnimation)
      .Method("SetIsStaticSkeleton", &RGUISkeletonGraphic::SetIsStaticSkeleton)
      .Property("AnimationState", &RGUISkeletonGraphic::GetAnimationState)
      .Property("timeScale", &RGUISkeletonGraphic::GetTimeScale, &RGUISkeletonGraphic::SetTimeScale);
}

}  // namespace

void BindEntityGraphics(ScriptModule& globals) {
  // The material is a plain field, hence the lambda to read it, and it has no setter for scripts.
  globals.Module("Quorvel.WebGL")
      .Class<RGUIGraphic>("RGUIGraphic")
      .Property("color", &RGUIGraphic::GetColor, &RGUIGraphic::SetColor)
      .Property("raycastTarget", &RGUIGraphic::RaycastTarget, &RGUIGraphic::SetRaycastTarget)
      .Property("material", [](RGUIGraphic& graphic) { return graphic.material; })
      .Method("SetNativeSize", &RGUIGraphic::SetNativeSize);

  // The helpers receive globals and not the module opened above, so their classes are registered
  // outside Quorvel.WebGL.
  BindImages(globals);
  BindAttachments(globals);
  BindSnapshot(globals);
  BindSkeletonGraphic(globals);
}

}  // namespace Quorvel
