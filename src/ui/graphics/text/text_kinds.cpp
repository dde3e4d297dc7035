/*
 * Fills the table of component kinds for text, tying each ComType to the class that runs it and
 * the record that holds its settings. A class reads its record by index in ReadInPool, so both
 * must name the same record type.
 */
#include "ui/graphics/text/text_kinds.h"

#include "entity/data/com_kinds.h"
#include "ui/graphics/text/rgui_emoji_text.h"
#include "ui/graphics/text/rgui_fonts.h"
#include "ui/graphics/text/rgui_text_modifiers.h"

namespace Quorvel {

void RegisterTextKinds() {
  ComKinds::Add<RGUIText, TextItem>(ComType::Text);
  ComKinds::Add<RGUIEmojiText, EmojiTextItem>(ComType::EmojiText);
  ComKinds::Add<RGUIFontAttach, FontAttachItem>(ComType::FontAttach);

  ComKinds::Add<RGUIShadow, ShadowItem>(ComType::Shadow);
  ComKinds::Add<RGUIOutline, OutlineItem>(ComType::Outline);
  ComKinds::Add<RGUIUIGradient, UIGradientItem>(ComType::UIGradient);
  ComKinds::Add<RGUIUIFlippable, UIFlippableItem>(ComType::UIFlippable);
  // RGUILetterSpacing, for example, reads a LetterSpacingItem in its ReadInPool.
  ComKinds::Add<RGUILetterSpacing, LetterSpacingItem>(ComType::LetterSpacing);
  ComKinds::Add<RGUITextSpacing, TextSpacingItem>(ComType::UITextSpacing);
  ComKinds::Add<RGUITextExpand, TextExpandItem>(ComType::UITextExpand);
  ComKinds::Add<RGUIVerticalText, VerticalTextItem>(ComType::VerticalText);
}

}  // namespace Quorvel
