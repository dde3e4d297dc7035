#include "platform/canvas/sprite.h"
#include "platform/graphics/material.h"
#include "platform/graphics/texture.h"
#include "ui/graphics/graphic_kinds.h"
#include "ui/graphics/rgui_graphic_raycaster.h"
#include "ui/graphics/rgui_image.h"
#include "ui/graphics/rgui_masks.h"
#include "ui/graphics/rgui_picture_attachments.h"
#include "ui/graphics/rgui_raw_image.h"
#include "widgets/controls/control_bindings.h"

namespace Quorvel {
namespace {

void BindImages(ScriptModule& m) {
  WithImageTweens(m.Class<RGUIImage>("RGUIImage"))
      .Enum<FillMethod>("FillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"})
      .Property("sprite", &RGUIImage::GetSprite, &RGUIImage::SetSprite)
      .Property("fillAmount", &RGUIImage::FillAmount, &RGUIImage::SetFillAmount)
      .Property("fillMethod", &RGUIImage::GetFillMethod, &RGUIImage::SetFillMethod);

  m.Class<RGUIRawImage>("RGUIRawImage")
      .Property("texture", &RGUIRawImage::GetTexture, &RGUIRawImage::SetTexture)
      .Method("DOColor", kScriptTween<&DOColor<RGUIRawImage>>);
}

void BindAttachments(ScriptModule& m) {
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

}  // namespace

void BindEntityGraphics(ScriptModule& globals) {
  globals.Module("Quorvel.WebGL")
      .Class<RGUIGraphic>("RGUIGraphic")
      .Property("color", &RGUIGraphic::GetColor, &RGUIGraphic::SetColor)
      .Property("raycastTarget", &RGUIGraphic::RaycastTarget, &RGUIGraphic::SetRaycastTarget)
      .Property("material", [](RGUIGraphic& graphic) { return graphic.material; })
      .Method("SetNativeSize", &RGUIGraphic::SetNativeSize);

  BindImages(globals);
  BindAttachments(globals);
}

}  // namespace Quorvel
