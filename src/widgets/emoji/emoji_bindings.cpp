#include "widgets/emoji/emoji_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_module.h"
#include "widgets/emoji/emoji_text.h"
#include "widgets/emoji/emoji_text_shadow.h"
#include "widgets/emoji/emoji_texts.h"

namespace Engine {

void InstallEmojiTypes() { StoredTypes::Add<EmojiText, EmojiTextShadow, EmojiTableObject>(); }

void BindEmojiTexts(ScriptModule& globals) {
  ScriptModule m = globals.Module("EmojiTextSpace");
  m.Class<EmojiText>("EmojiText")
      // Replaces the table of every text, from the table's text form.
      .Function("BuildEmojiLookUp", [](std::string_view table) { EmojiTexts::BuildEmojiLookUp(ReadEmojiTable(table)); })
      .Method("Clear", &EmojiText::Clear)
      .Method("AddClickListener", &EmojiText::AddClickListener)
      .Method("RemoveClickListener", &EmojiText::RemoveClickListener)
      .Method("HasEmoji", &EmojiText::HasEmoji)
      .Method("GetEmojiIndex", &EmojiText::GetEmojiIndex)
      .Method("ForceSetAllDirty", &EmojiText::ForceSetAllDirty)
      .Property("text", &EmojiText::GetText,
                [](EmojiText& text, std::optional<std::string_view> value) { text.SetText(value.value_or("")); })
      .Property("preferredHeight", &EmojiText::PreferredHeight)
      .Property("IconScale", &EmojiText::IconScale, &EmojiText::SetIconScale)
      .Property("Padding", &EmojiText::Padding, &EmojiText::SetPadding)
      .Property("EmojiPaddingY", &EmojiText::EmojiPaddingY, &EmojiText::SetEmojiPaddingY)
      .Property("BigEmojiPaddingY", &EmojiText::BigEmojiPaddingY, &EmojiText::SetBigEmojiPaddingY)
      .Property("workingRowWidth", &EmojiText::WorkingRowWidth, &EmojiText::SetWorkingRowWidth);
}

}  // namespace Engine
