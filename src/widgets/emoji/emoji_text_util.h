#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "widgets/emoji/emoji_markup.h"

namespace Engine {

class TextGenerator;

/// The parses of the classic emoji texts, held in a pool of numbered handles that grows to the most texts alive at
/// once and is reused from then on, so that a steady chat allocates nothing. The queries take a drawn character's
/// index, which is its quad's among those the text generator emits. Main thread only.
class EmojiTextUtil {
 public:
  /// Replaces the table that every emoji text reads.
  static void BuildEmojiLookUp(EmojiTable table);

  /// The lowest free handle, or a new one.
  static int32_t AllocEmojiTextHandle();
  /// Empties the handle and frees it. An id outside the pool is logged and changes nothing.
  static void ReleaseEmojiTextHandle(int32_t id);
  static int32_t HandleCount() { return static_cast<int32_t>(Pool().size()); }

  /// Fills the handle from `content` and gives the string to lay out, which lives as long as the handle's parse.
  /// `wrapping`, when given, lays the text out to keep its long emoji whole. With an id outside the pool the content
  /// is given back as it is.
  static std::u16string_view ParseText(std::u16string_view content, const EmojiTextSetting& setting, int32_t id,
                                       const TextGenerationSettings* wrapping = nullptr);
  /// Null for an id outside the pool.
  static const EmojiTextHandle* Handle(int32_t id);

  static bool HasEmoji(int32_t id);
  static std::vector<int32_t> GetEmojiIndex(int32_t id);
  static std::optional<EmojiInfo> TryGetEmojiInfo(int32_t id, int32_t visibleIndex);
  /// -1 for a range written without an index.
  static std::optional<int32_t> TryGetButtonIndex(int32_t id, int32_t visibleIndex);
  static std::optional<int32_t> TryGetUnderLineIndex(int32_t id, int32_t visibleIndex);
  static bool IsFlash(int32_t id, int32_t visibleIndex);

  /// The layout that the line queries read, set while the text builds its mesh. False for an id outside the pool.
  static bool SetTextGenerator(int32_t id, const TextGenerator* generator);
  /// The drawn character's position in the laid-out string.
  static std::optional<int32_t> TryGetNewIndex(int32_t id, int32_t visibleIndex);
  /// How many line feeds went in before `position` of the string as it was before them, not counting one that went in
  /// right at `position`.
  static int32_t GetLineOffset(int32_t id, int32_t position);
  /// Whether two drawn characters share a line of the layout. A layout of fewer than two lines holds everything on
  /// one; a character that is not drawn is on no line. Characters are placed in the string as it is laid out, so a
  /// long emoji's first placeholder is on the line that its line feed begins.
  static bool IsSameLine(int32_t id, int32_t a, int32_t b);
  static bool IsSameLine(int32_t id, const TextGenerator* generator, int32_t a, int32_t b);

 private:
  struct Slot {
    EmojiTextHandle parsed;
    /// Drawn character to position.
    std::vector<int32_t> drawn;
    const TextGenerator* generator = nullptr;
    bool isUsed = false;
  };

  /// A deque, so that a handle stays where it is while the pool grows.
  static std::deque<Slot>& Pool();
  static Slot* Find(int32_t id);
  static const CharInfo* CharAt(int32_t id, int32_t visibleIndex);
};

}  // namespace Engine
