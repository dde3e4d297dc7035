/*
 * Exposes the text classes and three of the mesh modifiers to scripts. BindEntityTexts is the one
 * entry point; it hands the same module to a helper for plain text, one for emoji text and one for
 * modifiers, and each helper chains its members onto the class it registers. Both text classes
 * write their text through the local SetText, so nil is handled the same way for either. The
 * string names are what scripts look up, so renaming one breaks the scripts that use it.
 */
#include "platform/canvas/text/font.h"
#include "ui/graphics/text/rgui_emoji_text.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "ui/graphics/text/rgui_mesh_modifiers.h"
#include "ui/graphics/text/text_kinds.h"
#include "widgets/controls/control_bindings.h"

namespace Quorvel {
namespace {

/// Nil is the empty text.
void SetText(RGUIText& text, std::optional<std::string_view> value) { text.SetText(value.value_or("")); }

// The text is a property here but a method on the emoji text. preferredHeight is given a getter
// and no setter, since it is a result of the text and not a setting.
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

void BindEmojiText(ScriptModule& m) {
  using Text = RGUIEmojiText;
  // The names carry no numbers, so they go with the values of EmojiLineMode by position and must
  // keep that order.
  m.Enum<EmojiLineMode>("EmojiLineMode", {"Top", "Middle", "Under"});
  m.Class<Text>("RGUIEmojiText")
      .Function("BuildEmojiLookUp", &RGUIEmojiTexts::BuildEmojiLookUp)
      .Method("SetText", &SetText)
      .Method("Clear", &Text::Clear)
      .Method("AddClickListener", &Text::AddClickListener)
      .Method("GetEmojiIndex", &Text::GetEmojiIndex)
      .Method("HasEmoji", &Text::HasEmoji)
      .Method("ForceSetAllDirty", &Text::ForceSetAllDirty)
      .Method("GetLayoutElementSize",
              [](Text& text, int axis) {
                // The request is unpacked into three plain values, so scripts need no binding for
                // LayoutRequest. A request of min 10, preferred 40 and flexible 1 arrives as 10,
                // 40, 1, and callers depend on that order.
                const LayoutRequest size = text.GetLayoutElementSize(axis);
                return std::tuple{size.min, size.preferred, size.flexible};
              })
      .Method("Release", &Text::Release)
      .Property("IconScale", &Text::IconScale, &Text::SetIconScale)
      .Property("Padding", &Text::Padding, &Text::SetPadding)
      .Property("EmojiPaddingY", &Text::EmojiPaddingY, &Text::SetEmojiPaddingY)
      .Property("BigEmojiPaddingY", &Text::BigEmojiPaddingY, &Text::SetBigEmojiPaddingY)
      .Property("workingRowWidth", &Text::WorkingRowWidth, &Text::SetWorkingRowWidth);
}

// Works for a class that has these four accessors, without asking for a common base. It returns
// the script class so that further members can be chained on.
template <class T>
ScriptClass<T> WithEffectMembers(ScriptClass<T> type) {
  return type.Property("effectColor", &T::EffectColor, &T::SetEffectColor)
      .Property("effectDistance", &T::EffectDistance, &T::SetEffectDistance);
}

void BindModifiers(ScriptModule& m) {
  // Only the shadow also gets tweens; the outline has the same two effect members without them.
  WithShadowTweens(WithEffectMembers(m.Class<RGUIShadow>("RGUIShadow")));
  WithEffectMembers(m.Class<RGUIOutline>("RGUIOutline"));
  m.Class<RGUIUIGradient>("RGUIUIGradient")
      .Property("Color1", &RGUIUIGradient::Color1, &RGUIUIGradient::SetColor1)
      .Property("Color2", &RGUIUIGradient::Color2, &RGUIUIGradient::SetColor2);
}

}  // namespace

void BindEntityTexts(ScriptModule& globals) {
  BindText(globals);
  BindEmojiText(globals);
  BindModifiers(globals);
}

}  // namespace Quorvel
