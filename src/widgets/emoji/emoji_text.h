#pragma once

#include <functional>
#include <map>
#include <optional>

#include "platform/input/events/events.h"
#include "widgets/emoji/emoji_text_style.h"
#include "widgets/emoji/emoji_text_util.h"
#include "widgets/graphics/text.h"

namespace Engine {

/// The classic chat text, with emoji and with tappable, underlined and flashing ranges (emoji_markup.h has the
/// markup). It sizes its own rectangle to its content and takes hits only over its tappable ranges. An emoji inside an
/// underlined range breaks the underline; a long emoji is drawn in strips across the rows of the atlas.
///
/// Where a pixel-perfect canvas has to shift it, it is drawn as plain text, and nothing in it can be tapped.
class EmojiText final : public Text, public EventHandler {
  ENGINE_OBJECT(EmojiText, Text);

 public:
  /// Gets the press's screen position.
  using ClickCallback = std::function<void(float x, float y)>;

  const std::string& GetText() const override { return Super::GetText(); }
  /// Nothing happens for the text it has, except for the empty text, which is always parsed again.
  void SetText(std::string_view value) override;
  /// Drops the text, the tappable ranges and the listeners, and marks nothing dirty.
  void Clear();
  /// Parses, measures and builds again.
  void ForceSetAllDirty();

  /// Replaces the one that the index had.
  void AddClickListener(ClickCallback callback, int32_t index) { callBackDir_[index] = std::move(callback); }
  void RemoveClickListener(int32_t index) { callBackDir_.erase(index); }
  /// The index of the range under the point.
  std::optional<int32_t> IsClickButton(Vector2 screenPoint) const;
  const EmojiButtonRects& ButtonRects() const { return buttonRects_; }

  bool HasEmoji() const { return EmojiTextUtil::HasEmoji(emojiHandle_); }
  std::vector<int32_t> GetEmojiIndex() const { return EmojiTextUtil::GetEmojiIndex(emojiHandle_); }
  /// The string that is laid out.
  const std::u16string& EmojiString() const { return Parsed().Text(); }
  /// Its handle in the pool of parses, which it holds from its creation to its destruction.
  int32_t EmojiHandle() const { return emojiHandle_; }
  /// The text holds an emoji, so its glyphs and underlines take the offsets for that.
  bool IsTextOffect() const { return isTextOffect_; }
  /// Only stored: the next build finds it again.
  void SetIsTextOffect(bool value) { isTextOffect_ = value; }

  const EmojiTextStyle& Style() const { return style_; }
  void SetStyle(const EmojiTextStyle& style);
  EmojiLineMode LineMode() const { return style_.lineMode; }
  void SetLineMode(EmojiLineMode value) { SetShape(style_.lineMode, value); }
  float LineScale() const { return style_.lineScale; }
  void SetLineScale(float value) { SetShape(style_.lineScale, value); }
  float LineOffset() const { return style_.lineOffset; }
  void SetLineOffset(float value) { SetShape(style_.lineOffset, value); }
  float EmojiPaddingY() const { return style_.emojiPaddingY; }
  void SetEmojiPaddingY(float value) { SetShape(style_.emojiPaddingY, value); }
  float BigEmojiPaddingY() const { return style_.longEmojiPaddingY; }
  void SetBigEmojiPaddingY(float value) { SetShape(style_.longEmojiPaddingY, value); }
  /// The scales reach the emoji at the next parse.
  float IconScale() const { return style_.iconScale; }
  void SetIconScale(float value) { SetShape(style_.iconScale, std::max(value, 0.f)); }
  float BigIconScale() const { return style_.bigIconScale; }
  void SetBigIconScale(float value) { SetShape(style_.bigIconScale, std::max(value, 0.f)); }
  float LongIconScale() const { return style_.longIconScale; }
  void SetLongIconScale(float value) { SetShape(style_.longIconScale, std::max(value, 0.f)); }
  float TextOffect() const { return style_.textOffect; }
  void SetTextOffect(float value) { SetShape(style_.textOffect, std::max(value, 0.f)); }
  float TextOffectLine() const { return style_.textOffectLine; }
  /// Takes effect at the next build.
  void SetTextOffectLine(float value) { style_.textOffectLine = std::max(value, 0.f); }
  Vector2 Padding() const { return style_.padding; }
  void SetPadding(Vector2 value);
  bool AutoPadding() const { return style_.autoPadding; }
  void SetAutoPadding(bool value);
  bool NotChangeHeight() const { return style_.notChangeHeight; }
  void SetNotChangeHeight(bool value);
  Vector2 ButtonScale() const { return style_.buttonScale; }
  void SetButtonScale(Vector2 value) { style_.buttonScale = value; }
  float WorkingRowWidth() const { return style_.workingRowWidth; }
  /// The rectangle follows when it is next measured.
  void SetWorkingRowWidth(float value) { style_.workingRowWidth = value; }
  float MinRowWidth() const { return style_.minRowWidth; }

  float PreferredWidth() const override;
  float PreferredHeight() const override;
  Vector2 GetRectSize() const;
  float GetFirstLineHeight() const { return 0; }

  bool Raycast(Vector2 screenPoint, const Camera* camera) override;
  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override;
  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPopulateMesh(VertexWriter& stream) override;

 private:
  void Parse();
  void CalculateRect();
  const EmojiTextHandle& Parsed() const;

  /// What a fitted size was measured from. One change of the text asks for its size several times (itself, the
  /// layout listener, the change of size), and all but the first find the same inputs.
  struct Fitting {
    TextGenerationSettings settings;
    float minRowWidth = 0;
    float workingRowWidth = 0;
    Vector2 padding;
    bool notChangeHeight = false;

    bool operator==(const Fitting&) const = default;
  };

  EmojiTextStyle style_ = ClassicStyle();
  /// The raw text in UTF-16, kept for its room.
  std::u16string content_;
  int32_t emojiHandle_ = -1;
  std::optional<Fitting> fitting_;
  /// The text that was measured, kept for its room.
  std::u16string measured_;
  Vector2 fitted_;
  EmojiButtonRects buttonRects_;
  std::map<int32_t, ClickCallback> callBackDir_;
  bool isTextOffect_ = false;
  bool isCreated_ = false;

  static EmojiTextStyle ClassicStyle() {
    EmojiTextStyle style;
    style.longEmojiAsStrips = true;
    return style;
  }
};

}  // namespace Engine
