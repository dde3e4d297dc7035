/*
 * Holds the parses of emoji texts in one shared pool and answers questions about them by integer
 * handle. A text takes a handle, parses into its slot as often as it changes, and gives the handle
 * back at the end. Most queries take a visible index, which counts only drawn characters, and map
 * it through `drawn` to a position in the parsed characters. The line queries also need a
 * generator that has laid out the same parse; ParseText drops the stored one, so it must be set
 * again after each parse.
 */
#include "widgets/emoji/emoji_text_util.h"

#include <algorithm>

#include "platform/canvas/text/text_generator.h"
#include "platform/objects/log.h"
#include "widgets/emoji/emoji_texts.h"

namespace Engine {

std::deque<EmojiTextUtil::Slot>& EmojiTextUtil::Pool() {
  // Growing a deque at its end moves none of its elements, so pointers to slots and their parses
  // stay valid while other texts take handles.
  static std::deque<Slot> pool;
  return pool;
}

EmojiTextUtil::Slot* EmojiTextUtil::Find(int32_t id) {
  auto& pool = Pool();
  // Only the range is checked, not `isUsed`: a released handle still finds its emptied slot, or
  // the parse of the slot's next holder.
  return id >= 0 && id < std::ssize(pool) ? &pool[static_cast<size_t>(id)] : nullptr;
}

void EmojiTextUtil::BuildEmojiLookUp(EmojiTable table) { EmojiTexts::BuildEmojiLookUp(std::move(table)); }

int32_t EmojiTextUtil::AllocEmojiTextHandle() {
  auto& pool = Pool();
  const auto free = std::ranges::find(pool, false, &Slot::isUsed);
  // The first free slot is used again: with 0 and 2 in use, the new handle is 1. The number is
  // taken before `emplace_back`, which invalidates the iterator; with no free slot it equals the
  // old size, the place of the new slot.
  const auto id = static_cast<int32_t>(free - pool.begin());
  if (free == pool.end()) pool.emplace_back();
  pool[static_cast<size_t>(id)].isUsed = true;
  return id;
}

void EmojiTextUtil::ReleaseEmojiTextHandle(int32_t id) {
  Slot* slot = Find(id);
  if (!slot) {
    Log::Error("ReleaseEmojiTextHandle out of list Index:{} ListCount:{}", id, Pool().size());
    return;
  }
  slot->parsed.Clear();
  slot->drawn.clear();
  slot->generator = nullptr;
  slot->isUsed = false;
}

std::u16string_view EmojiTextUtil::ParseText(std::u16string_view content, const EmojiTextSetting& setting, int32_t id,
                                             const TextGenerationSettings* wrapping) {
  Slot* slot = Find(id);
  // An unknown handle gives the content back unparsed. Otherwise the result views the slot's own
  // text and lasts only until the next parse or release.
  if (!slot) return content;
  // Scratch space shared by all calls, so two parses must not run at the same time.
  static std::vector<RichLabel> labels;
  slot->generator = nullptr;
  slot->parsed.Parse(content, EmojiTexts::EmojiLookup(), setting);
  if (wrapping && EmojiTexts::EmojiLookup()) slot->parsed.KeepLongEmojiWhole(*wrapping);
  // Comes last, since the drawn positions have to fit the characters as KeepLongEmojiWhole leaves
  // them.
  slot->parsed.FindDrawn(slot->drawn, labels);
  return slot->parsed.Text();
}

const EmojiTextHandle* EmojiTextUtil::Handle(int32_t id) {
  const Slot* slot = Find(id);
  return slot ? &slot->parsed : nullptr;
}

bool EmojiTextUtil::HasEmoji(int32_t id) {
  const Slot* slot = Find(id);
  return slot && slot->parsed.HasEmoji();
}

std::vector<int32_t> EmojiTextUtil::GetEmojiIndex(int32_t id) {
  const Slot* slot = Find(id);
  std::vector<int32_t> indices;
  if (!slot) return indices;
  for (int32_t drawn = 0; drawn < std::ssize(slot->drawn); ++drawn) {
    // Collects visible indices, not positions: if `drawn` is {0, 5, 6} and character 5 is an
    // emoji, the result holds 1.
    if (slot->parsed.Chars()[static_cast<size_t>(slot->drawn[drawn])].Has(emojiLayer)) indices.push_back(drawn);
  }
  return indices;
}

std::optional<int32_t> EmojiTextUtil::TryGetNewIndex(int32_t id, int32_t visibleIndex) {
  const Slot* slot = Find(id);
  if (!slot || visibleIndex < 0 || visibleIndex >= std::ssize(slot->drawn)) return std::nullopt;
  return slot->drawn[static_cast<size_t>(visibleIndex)];
}

const CharInfo* EmojiTextUtil::CharAt(int32_t id, int32_t visibleIndex) {
  const std::optional<int32_t> position = TryGetNewIndex(id, visibleIndex);
  // TryGetNewIndex has already found the slot, so the second Find cannot give null. The pointer
  // reaches into the parse and must not be kept across the next one.
  return position ? &Find(id)->parsed.Chars()[static_cast<size_t>(*position)] : nullptr;
}

std::optional<EmojiInfo> EmojiTextUtil::TryGetEmojiInfo(int32_t id, int32_t visibleIndex) {
  const CharInfo* info = CharAt(id, visibleIndex);
  return info && info->Has(emojiLayer) ? std::optional{info->emoji} : std::nullopt;
}

std::optional<int32_t> EmojiTextUtil::TryGetButtonIndex(int32_t id, int32_t visibleIndex) {
  const CharInfo* info = CharAt(id, visibleIndex);
  return info && info->Has(buttonLayer) ? std::optional{info->buttonIndex} : std::nullopt;
}

std::optional<int32_t> EmojiTextUtil::TryGetUnderLineIndex(int32_t id, int32_t visibleIndex) {
  const CharInfo* info = CharAt(id, visibleIndex);
  return info && info->Has(underLineLayer) ? std::optional{info->lineIndex} : std::nullopt;
}

bool EmojiTextUtil::IsFlash(int32_t id, int32_t visibleIndex) {
  const CharInfo* info = CharAt(id, visibleIndex);
  return info && info->Has(flashLayer);
}

bool EmojiTextUtil::SetTextGenerator(int32_t id, const TextGenerator* generator) {
  Slot* slot = Find(id);
  if (slot) slot->generator = generator;
  return slot != nullptr;
}

int32_t EmojiTextUtil::GetLineOffset(int32_t id, int32_t position) {
  const Slot* slot = Find(id);
  if (!slot) return 0;
  const auto& offsets = slot->parsed.LineFeedOffsets();
  // Counts the offsets that lie before `position`, and needs them in ascending order. With offsets
  // {4, 9}, position 9 gives 1 and position 10 gives 2.
  return static_cast<int32_t>(std::ranges::lower_bound(offsets, position) - offsets.begin());
}

bool EmojiTextUtil::IsSameLine(int32_t id, int32_t a, int32_t b) {
  const Slot* slot = Find(id);
  return slot && IsSameLine(id, slot->generator, a, b);
}

bool EmojiTextUtil::IsSameLine(int32_t id, const TextGenerator* generator, int32_t a, int32_t b) {
  if (!generator) return false;
  const auto lines = generator->Lines();
  // A single line holds everything, so the indices are not even checked here.
  if (lines.size() < 2) return true;
  const std::optional<int32_t> first = TryGetNewIndex(id, a), second = TryGetNewIndex(id, b);
  if (!first || !second) return false;
  // Line starts are positions in the laid-out string, hence the mapping above. With starts 0, 10
  // and 20, positions 8 and 12 part at 10; 12 and 18 both lie past 10 and before 20, so they share
  // a line. Two positions that pass every start are on the last line.
  for (const UILineInfo& line : lines.subspan(1)) {
    const bool isFirstBefore = *first < line.startCharIdx, isSecondBefore = *second < line.startCharIdx;
    if (isFirstBefore != isSecondBefore) return false;
    if (isFirstBefore) return true;
  }
  return true;
}

}  // namespace Engine
