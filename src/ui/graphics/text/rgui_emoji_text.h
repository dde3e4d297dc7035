#pragma once

#include <map>

#include "platform/input/events/events.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/emoji/emoji_text_style.h"

namespace Quorvel {

struct EmojiTextItem : TextItem, EmojiTextStyle {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Chat text, with emoji and with tappable, underlined and flashing ranges; emoji_markup.h has the markup. It sizes its
/// own rectangle, and takes touches only over its tappable ranges.
///
/// Taps need a canvas with a camera. Where a pixel-perfect canvas has to shift it, it is drawn as plain text.
class RGUIEmojiText final : public RGUIText, public EventHandler {
  ENGINE_OBJECT(RGUIEmojiText, RGUIText);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Gets the press's screen position.
  using ClickCallback = std::function<void(float x, float y)>;

  void SetText(std::string_view value) override;
  /// Drops the text and the listeners. The mesh stays until something else makes it dirty.
  void Clear();
  /// Parses, measures and builds again.
  void ForceSetAllDirty();

  /// Replaces the one that the index had.
  void AddClickListener(ClickCallback callback, int32_t index) { callBackDir_[index] = std::move(callback); }
  /// The index of the range under the point.
  std::optional<int32_t> IsClickButton(Vector2 screenPoint) const;
  const EmojiButtonRects& ButtonRects() const { return buttonRects_; }

  bool HasEmoji() const { return emojiHandle_.HasEmoji(); }
  std::vector<int32_t> GetEmojiIndex() const { return emojiHandle_.GetEmojiIndex(); }

  float IconScale() const { return style_.iconScale; }
  /// The emoji follow at the next parse.
  void SetIconScale(float value);
  Vector2 Padding() const { return style_.padding; }
  void SetPadding(Vector2 value);
  float EmojiPaddingY() const { return style_.emojiPaddingY; }
  void SetEmojiPaddingY(float value) { SetOwnPadding(style_.emojiPaddingY, value); }
  float BigEmojiPaddingY() const { return style_.bigEmojiPaddingY; }
  void SetBigEmojiPaddingY(float value) { SetOwnPadding(style_.bigEmojiPaddingY, value); }
  float WorkingRowWidth() const { return style_.workingRowWidth; }
  /// The rectangle follows when it is next measured.
  void SetWorkingRowWidth(float value) { style_.workingRowWidth = value; }

  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override;
  bool IsRaycastLocationValid(Vector2 screenPoint, Camera*) override { return IsClickButton(screenPoint).has_value(); }
  LayoutRequest GetLayoutElementSize(int axis) override;

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnControlLayout() override;

 private:
  /// Its pictures and links are placed as its mesh is built, so it builds whatever the clip hides.
  bool MeshStaysInRect() const override { return false; }
  bool AddMeshIdentifier(RGUIGraphicMeshIdentifier& identifier) const override;
  void WriteMesh(RGUIVertexStream& stream, const Layout& layout) override;
  void OnLaidOut(const Layout& layout) override;
  void OnFirstFont() override;

  void SetOwnPadding(float& padding, float value);
  TextGenerationSettings MeasuringSettings();
  float OuterWidth(float contentWidth) const;
  void Parse();
  void CalculateRect();

  EmojiTextStyle style_;
  EmojiTextHandle emojiHandle_;
  EmojiButtonRects buttonRects_;
  std::map<int32_t, ClickCallback> callBackDir_;
  int32_t poolIndex_ = 0;
  bool isUseMeshPool_ = true;
};

}  // namespace Quorvel
