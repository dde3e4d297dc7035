/*
 * Registers the classic widgets and several helper components with the script runtime, so that
 * scripts reach them by name. BindClassicGraphics is the entry point: it opens the "Engine.UI"
 * module, lets three local helpers fill in the graphic base, the images and the text, and then
 * registers the remaining classes there, on the globals or in a further module. Nothing is stored
 * here; the entries forward to C++ members or to small lambdas. The quoted names are what scripts
 * write, so changing one breaks the scripts that use it, while the C++ member behind it can be
 * renamed freely.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/text/font.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/rect_transform.h"
#include "platform/script/script_module.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/graphics/canvas/graphic_raycaster.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/effect_materials.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/mesh_sprite.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/shadow.h"
#include "widgets/graphics/text.h"
#include "widgets/graphics/text_effects.h"
#include "widgets/graphics/ui_grey.h"
#include "widgets/masks/erase_handler.h"
#include "widgets/masks/guide_mask.h"
#include "widgets/text_entry/text_input_limit.h"

namespace Engine {
namespace {

// SetNativeSize and MainTexture are virtual, and a call through a pointer to a virtual member
// still dispatches, so an Image or RawImage runs its own override although the binding names
// Graphic. The last four properties are given a getter alone, so scripts can read them but not
// assign them.
void BindGraphic(ScriptModule& m) {
  m.Class<Graphic>("Graphic")
      .Method("SetAllDirty", [](Graphic& graphic) { graphic.SetAllDirty(); })
      .Method("SetNativeSize", &Graphic::SetNativeSize)
      .Method("SetIsForceRenderingOff", &Graphic::SetIsForceRenderingOff)
      .Property("color", &Graphic::GetColor, &Graphic::SetColor)
      .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial)
      .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
      .Property("maskable", &Graphic::Maskable, &Graphic::SetMaskable)
      .Property("mainTexture", &Graphic::MainTexture)
      .Property("rectTransform", &Graphic::GetRectTransform)
      .Property("canvas", &Graphic::GetCanvas)
      .Property("canvasRenderer", &Graphic::GetCanvasRenderer);
}

// The two name lists repeat those in Image::Describe in the same order; a new enumerator needs its
// name in both places. Assignments pass through the C++ setters and keep their side effects:
// fillAmount set to 1.5 reads back as 1, and a change of fillMethod puts fillOrigin back to 0, so
// a script has to set the method first and the origin second.
void BindImages(ScriptModule& m) {
  m.Class<Image>("Image")
      .Enum<ImageType>("Type", {"Simple", "Sliced", "Tiled", "Filled"})
      .Enum<FillMethod>("FillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"})
      .Property("sprite", &Image::GetSprite, &Image::SetSprite)
      .Property("overrideSprite", &Image::OverrideSprite, &Image::SetOverrideSprite)
      .Property("type", &Image::GetImageType, &Image::SetImageType)
      .Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect)
      .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
      .Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
      .Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise);

  m.Class<RawImage>("RawImage")
      .Property("texture", &RawImage::GetTexture, &RawImage::SetTexture)
      .Property("uvRect", &RawImage::UVRect, &RawImage::SetUVRect);
}

// The text setter accepts a missing value and stores an empty string for it, so a script may clear
// a text with its null value. Reading font gives the default font while the text has none of its
// own, so a null that is assigned need not read back as null. The preferred sizes are worked out
// by the text generator on reading and have no setter.
void BindText(ScriptModule& m) {
  m.Class<Text>("Text")
      .Property("text", &Text::GetText,
                [](Text& text, std::optional<std::string_view> value) { text.SetText(value.value_or("")); })
      .Property("font", &Text::GetFont, &Text::SetFont)
      .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
      .Property("fontStyle", &Text::GetFontStyle, &Text::SetFontStyle)
      .Property("alignment", &Text::Alignment, &Text::SetAlignment)
      .Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
      .Property("supportRichText", &Text::SupportRichText, &Text::SetSupportRichText)
      .Property("resizeTextForBestFit", &Text::ResizeTextForBestFit, &Text::SetResizeTextForBestFit)
      .Property("horizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow)
      .Property("verticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow)
      .Property("preferredWidth", &Text::PreferredWidth)
      .Property("preferredHeight", &Text::PreferredHeight);
}

}  // namespace

// The object a class is registered on decides its script name: those on m belong to "Engine.UI",
// while those on globals are reached without that module.
void BindClassicGraphics(ScriptModule& globals) {
  ScriptModule m = globals.Module("Engine.UI");
  BindGraphic(m);
  BindImages(m);
  BindText(m);
  // The style's third member, useGraphicAlpha, is not offered to scripts; both setters carry its
  // present value along unchanged.
  m.Class<Shadow>("Shadow")
      .Property("effectColor", &Shadow::EffectColor, &Shadow::SetEffectColor)
      .Property("effectDistance", &Shadow::EffectDistance, &Shadow::SetEffectDistance);
  // Outline and InterfaceText add no entries of their own, as they differ from their C++ bases
  // only in how the mesh is made and where the text layout is kept.
  m.Class<Outline>("Outline");
  m.Class<InterfaceText>("InterfaceText");
  globals.Class<UIGrey>("UIGrey").Method("GetIsGrey", &UIGrey::GetIsGrey).Method("SetIsGrey", &UIGrey::SetIsGrey);
  // The entries made with Field point straight at data members, so a script's write runs no setter
  // and is noticed only when the component next reads the member. Completion is a property without
  // a setter, so scripts can ask for it but not declare it.
  globals.Class<EraseHandler>("EraseHandler")
      .Method("FixErase", &EraseHandler::FixErase)
      .Method("ResetShow", &EraseHandler::ResetShow)
      .Property("isFinish", &EraseHandler::IsFinish)
      .Field("eraseFinishEvent", &EraseHandler::eraseFinishEvent)
      .Field("mainCamera", &EraseHandler::mainCamera)
      .Field("brushRadius", &EraseHandler::brushRadius)
      .Field("finishPercent", &EraseHandler::finishPercent);
  // Instance is bound as a function of the class, so a script needs no GuideMask in hand to call
  // it; the fields are again plain data members.
  globals.Class<GuideMask>("GuideMask")
      .Function("Instance", &GuideMask::Instance)
      .Method("DoChangeEffect", &GuideMask::DoChangeEffect)
      .Field("uiRect", &GuideMask::uiRect)
      .Field("cam", &GuideMask::cam)
      .Field("rootRect", &GuideMask::rootRect)
      .Field("waitTime", &GuideMask::waitTime)
      .Field("ChangeSpeed", &GuideMask::ChangeSpeed)
      .Field("Acceleration", &GuideMask::Acceleration);
  // The material getter ignores its object and returns the one material that all mesh sprites
  // share, so a script that changes it changes the look of every one of them.
  globals.Class<MeshSprite>("MeshSprite")
      .Property("sprite", &MeshSprite::GetSprite, &MeshSprite::SetSprite)
      .Property("material", [](MeshSprite&) { return &MeshSprite::SharedMaterial(); });
  // Here the script names differ from the C++ ones: m_EnablePlayType reads and writes the align
  // mode.
  globals.Class<TextSpacing>("TextSpacing")
      .Property("_textSpacing", &TextSpacing::Spacing, &TextSpacing::SetSpacing)
      .Property("m_EnablePlayType", &TextSpacing::AlignMode, &TextSpacing::SetAlignMode);
  globals.Class<TextInputLimitChar>("TextInputLimitChar")
      .Field("maxCharacters", &TextInputLimitChar::maxCharacters)
      .Method("TrimContent", &TextInputLimitChar::TrimContent)
      .Method("OnValueChange", &TextInputLimitChar::OnValueChange)
      .Method("OnEditEnd", &TextInputLimitChar::OnEditEnd);
  globals.Module("Velmora")
      .Class<UIGradient>("UIGradient")
      .Property("Color1", &UIGradient::Color1, &UIGradient::SetColor1)
      .Property("Color2", &UIGradient::Color2, &UIGradient::SetColor2);
  m.Class<GraphicRaycaster>("GraphicRaycaster");
  m.Class<CanvasScaler>("CanvasScaler")
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

}  // namespace Engine
