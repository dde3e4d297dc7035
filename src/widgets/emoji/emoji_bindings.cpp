/*
 * Makes emoji text known to the asset system and to scripts. InstallEmojiTypes registers the
 * stored types, and BindEmojiTexts builds the script module: first the table entry class, then the
 * text class, whose BuildEmojiLookUp takes a list of those entries and turns it into the shared
 * table.
 */
#include "widgets/emoji/emoji_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_module.h"
#include "widgets/emoji/emoji_text.h"
#include "widgets/emoji/emoji_text_shadow.h"
#include "widgets/emoji/emoji_texts.h"

namespace Engine {

void InstallEmojiTypes() { StoredTypes::Add<EmojiText, EmojiTextShadow, EmojiTableObject>(); }

namespace {

using Entry = EmojiTableObject::Entry;

// The member pointer is a template argument, so the two lambdas capture nothing and each field
// gets its own pair. They go through `entry.info`, which is why a plain Field on Entry, as used
// for the key, does not serve here.
template <class V, V EmojiInfo::*field>
void InfoField(ScriptClass<Entry>& type, std::string_view name) {
  type.Property(
      name, [](const Entry& entry) { return entry.info.*field; },
      [](Entry& entry, V value) { entry.info.*field = value; });
}

}  // namespace

void BindEmojiTexts(ScriptModule& globals) {
  ScriptModule m = globals.Module("EmojiTextSpace");
  // One entry of the table, as scripts hand the table over.
  ScriptClass<Entry> entry = m.Class<Entry>("EmojiInfo").Constructor([] { return Entry{}; }).Field("key", &Entry::key);
  // Scripts see these nested values flat, beside the key.
  InfoField<float, &EmojiInfo::x>(entry, "x");
  InfoField<float, &EmojiInfo::y>(entry, "y");
  InfoField<float, &EmojiInfo::size_x>(entry, "size_x");
  InfoField<float, &EmojiInfo::size_y>(entry, "size_y");
  InfoField<int32_t, &EmojiInfo::emojiCount>(entry, "emojiCount");
  InfoField<int32_t, &EmojiInfo::advanced>(entry, "advanced");

  // A script may set `text` to no value, which becomes the empty string. `preferredHeight` is
  // given no setter, so scripts can only read it.
  m.Class<EmojiText>("EmojiText")
      // Replaces the table of every text with these entries.
      .Function(
          "BuildEmojiLookUp",
          [](const std::vector<Entry>& entries) { EmojiTexts::BuildEmojiLookUp(EmojiTableObject::ToTable(entries)); })
      .Method("Clear", &EmojiText::Clear)
      .Method("AddClickListener", &EmojiText::AddClickListener)
      .Method("HasEmoji", &EmojiText::HasEmoji)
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
