#pragma once

#include "widgets/emoji/emoji_mesh.h"

namespace Engine {

/// What an emoji text has beyond a plain one, in both runtimes.
struct EmojiTextStyle : EmojiMeshStyle {
  /// The width of the content lies between these two.
  float workingRowWidth = 200;
  float minRowWidth = 20;
  /// The sizes of the three kinds of emoji, in font sizes.
  float iconScale = 1;
  float bigIconScale = 1;
  float longIconScale = 1;
  /// Scales the tappable rectangles about their centres.
  Vector2 buttonScale{1, 1};
  /// Added to the measured size.
  Vector2 padding;
  /// Scaled emoji do not make the rectangle higher.
  bool notChangeHeight = false;

  // Stored, but without effect.
  bool autoPadding = false;
  bool autoPaddingLineSpacing = false;
  float lineSpacingOffset = 0;
  float bigEmojiPaddingY = 0;

  /// Added to a measured size, so that rounding never wraps or cuts the text.
  static constexpr float kSlack = 1;

  /// The rectangle's width for content that would like to be so wide.
  float OuterWidth(float contentWidth) const {
    const float content = contentWidth < minRowWidth ? minRowWidth : std::min(contentWidth, workingRowWidth);
    return content + padding.x + kSlack;
  }
};

}  // namespace Engine
