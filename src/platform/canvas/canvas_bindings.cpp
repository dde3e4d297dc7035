/*
 * Makes the canvas components, sprites, fonts and rectangle conversions reachable from scripts
 * under fixed names. BindCanvas is the way in: it opens the "Engine" module and passes it to one
 * helper per topic. Most entries hand over a member function as it is; small lambdas step in where
 * a script's arguments or results need another shape, such as an optional camera or a point that
 * may be missing. A Property given one accessor can only be read, and one given two can also be
 * assigned.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/canvas/sprite.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/text_settings.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/camera.h"
#include "platform/script/script_module.h"

namespace Engine {
namespace {

void BindCanvasComponents(ScriptModule& m) {
  // Only names are passed, so a name's position is its sole link to an enumerator. Reorder this
  // list only together with RenderMode itself; the same goes for the other enums bound below.
  m.Enum<RenderMode>("RenderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"});

  m.Class<Canvas>("Canvas")
      .Function("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases)
      .Property("isRootCanvas", &Canvas::IsRootCanvas)
      .Property("rootCanvas", &Canvas::RootCanvas)
      .Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode)
      .Property("worldCamera", &Canvas::WorldCamera, &Canvas::SetWorldCamera)
      .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance)
      .Property("scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor)
      .Property("referencePixelsPerUnit", &Canvas::ReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit)
      .Property("pixelPerfect", &Canvas::PixelPerfect, &Canvas::SetPixelPerfect)
      .Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting)
      .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
      .Property("sortingLayer", &Canvas::SortingLayer, &Canvas::SetSortingLayer)
      .Property("additionalShaderChannels", &Canvas::AdditionalShaderChannels, &Canvas::SetAdditionalShaderChannels);

  // Writes go through the C++ setters, so a script that assigns alpha gets it clamped, and one
  // that flips a switch sets off the same broadcast as a C++ caller.
  m.Class<CanvasGroup>("CanvasGroup")
      .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);

  // SetAlpha replaces only the alpha within the colour, so GetColor shows the change too.
  // GetInheritedAlpha also multiplies in the canvas groups on the object and above it, and
  // absoluteDepth is -1 while no canvas lists the renderer.
  m.Class<CanvasRenderer>("CanvasRenderer")
      .Method("GetAlpha", &CanvasRenderer::Alpha)
      .Method("SetAlpha", &CanvasRenderer::SetAlpha)
      .Method("GetColor", &CanvasRenderer::GetColor)
      .Method("SetColor", &CanvasRenderer::SetColor)
      .Method("GetInheritedAlpha", &CanvasRenderer::InheritedAlpha)
      .Property("cull", &CanvasRenderer::Cull, &CanvasRenderer::SetCull)
      .Property("absoluteDepth", &CanvasRenderer::AbsoluteDepth);
}

void BindSprites(ScriptModule& m) {
  m.Class<Sprite>("Sprite")
      .Function("Create",
                [](Texture& texture, Rect rect, Vector2 pivot) {
                  // A script chooses only these three; the other fields of SpriteData keep their
                  // defaults.
                  return New<Sprite>(SpriteData{.texture = &texture, .textureRect = rect, .pivot = pivot});
                })
      .Property("texture", &Sprite::GetTexture)
      .Property("rect", &Sprite::GetRect)
      .Property("border", &Sprite::Border)
      .Property("pixelsPerUnit", &Sprite::PixelsPerUnit)
      .Property("packed", &Sprite::IsPacked);

  m.Class<SpriteAtlas>("SpriteAtlas")
      .Method("GetSprite", &SpriteAtlas::GetSprite)
      .Property("spriteCount", &SpriteAtlas::SpriteCount);
}

void BindFonts(ScriptModule& m) {
  m.Enum<FontStyle>("FontStyle", {"Normal", "Bold", "Italic", "BoldAndItalic"});
  // The names run row by row, three to a row, so an anchor's place is row * 3 + column:
  // MiddleRight is 1 * 3 + 2 = 5.
  m.Enum<TextAnchor>("TextAnchor", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
  m.Enum<HorizontalWrapMode>("HorizontalWrapMode", {"Wrap", "Overflow"});
  m.Enum<VerticalWrapMode>("VerticalWrapMode", {"Truncate", "Overflow"});

  m.Class<Font>("Font")
      .Method("HasCharacter",
              [](const Font& font, std::string_view character) {
                // Only the start of the string counts, so "ab" asks about "a". The empty string is
                // answered first, because it has no code point at index 0 to read.
                return !character.empty() && font.HasCharacter(CodePointAt(ToUtf16(character), 0));
              })
      .Property("dynamic", &Font::IsDynamic)
      .Property("fontSize", &Font::FontSize)
      .Property("material", &Font::GetMaterial);
}

/// The two conversions give whether the plane was hit, and then the point.
void BindRectTransformUtility(ScriptModule& m) {
  namespace Utility = RectTransformUtility;
  m.Module("RectTransformUtility")
      .Function("WorldToScreenPoint", &Utility::WorldToScreenPoint)
      .Function("RectangleContainsScreenPoint",
                [](const RectTransform& rect, Vector2 point, std::optional<Camera*> camera) {
                  // A camera left out and a camera given as null both reach the utility as
                  // nullptr.
                  return Utility::RectangleContainsScreenPoint(rect, point, camera.value_or(nullptr));
                })
      .Function("ScreenPointToLocalPointInRectangle",
                [](const RectTransform& rect, Vector2 point, std::optional<Camera*> camera) {
                  const auto local = Utility::ScreenPointToLocalPointInRectangle(rect, point, camera.value_or(nullptr));
                  // A script gets two results instead of an optional. A miss gives false and a
                  // default point, which a real hit may also have, so callers have to look at the
                  // flag and not at the point.
                  return std::tuple(local.has_value(), local.value_or(Vector2{}));
                })
      .Function("ScreenPointToWorldPointInRectangle",
                [](const RectTransform& rect, Vector2 point, std::optional<Camera*> camera) {
                  const auto world = Utility::ScreenPointToWorldPointInRectangle(rect, point, camera.value_or(nullptr));
                  return std::tuple(world.has_value(), world.value_or(Vector3{}));
                });
}

}  // namespace

void BindCanvas(ScriptModule& globals) {
  // The helpers share this one module and do not depend on each other's order. The rectangle
  // conversions go one level deeper, in a module of their own inside it.
  ScriptModule m = globals.Module("Engine");
  BindCanvasComponents(m);
  BindSprites(m);
  BindFonts(m);
  BindRectTransformUtility(m);
}

}  // namespace Engine
