#include "platform/canvas/text/font.h"
#include "ui/graphics/text/rgui_mesh_modifiers.h"
#include "ui/graphics/text/rgui_text.h"
#include "ui/graphics/text/text_kinds.h"
#include "widgets/controls/control_bindings.h"

namespace Quorvel {
namespace {

/// Nil is the empty text.
void SetText(RGUIText& text, std::optional<std::string_view> value) { text.SetText(value.value_or("")); }

void BindText(ScriptModule& m) {
  WithTextTweens(m.Class<RGUIText>("RGUIText"))
      .Property("text", &RGUIText::GetText, &SetText)
      .Property("alignment", &RGUIText::GetAlignment, &RGUIText::SetAlignment)
      .Property("fontSize", &RGUIText::GetFontSize, &RGUIText::SetFontSize)
      .Property("lineSpacing", &RGUIText::GetLineSpacing, &RGUIText::SetLineSpacing)
      // Scripts can set the font, but always read nil.
      .Property(
          "font", [](RGUIText&) -> Font* { return nullptr; }, &RGUIText::SetFont)
      .Property("preferredHeight", &RGUIText::PreferredHeight);
}

template <class T>
ScriptClass<T> WithEffectMembers(ScriptClass<T> type) {
  return type.Property("effectColor", &T::EffectColor, &T::SetEffectColor)
      .Property("effectDistance", &T::EffectDistance, &T::SetEffectDistance);
}

void BindModifiers(ScriptModule& m) {
  WithShadowTweens(WithEffectMembers(m.Class<RGUIShadow>("RGUIShadow")));
  WithEffectMembers(m.Class<RGUIOutline>("RGUIOutline"));
  m.Class<RGUIUIGradient>("RGUIUIGradient")
      .Property("Color1", &RGUIUIGradient::Color1, &RGUIUIGradient::SetColor1)
      .Property("Color2", &RGUIUIGradient::Color2, &RGUIUIGradient::SetColor2);
}

}  // namespace

void BindEntityTexts(ScriptModule& globals) {
  BindText(globals);
  BindModifiers(globals);
}

}  // namespace Quorvel
