#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/canvas/text/glyph.h"
#include "platform/math/color.h"

namespace Engine {

/// A label in angle brackets that takes effect instead of being drawn.
struct RichLabel {
  /// The units it covers, brackets included.
  int begin = 0, end = 0;
  bool isClosing = false;
  /// False for a closing label that takes effect but is still drawn; see FindRichLabels.
  bool isHidden = true;

  /// What stands between the brackets.
  std::u16string_view Content(std::u16string_view text) const { return text.substr(begin + 1, end - begin - 2); }
};

/// A closing label looks this many open labels back for its partner, which bounds the work on hostile text.
inline constexpr int kRichLabelReach = 256;

/// Finds the labels that pair up, in text order; the pairs nest. Every other label is ordinary text.
///
/// The rules are those of the emoji markup, which counts glyphs by them. A closing label pairs with the newest open
/// one of which either is the start of the other, whatever its name. Open labels that it passes over can no longer be
/// closed, and if the newest label of all is such a one while an older label is open, the closing label is drawn.
void FindRichLabels(std::u16string_view text, std::vector<RichLabel>& labels);

/// What the labels around a character make of it.
struct TextStyle {
  /// In units, before the scale factor; nothing means the text's own size.
  std::optional<int> size;
  FontStyle fontStyle = FontStyle::Normal;
  Color32 color = Color32::White();
};

/// The style inside the opening label `content`: b, i, size=N, color=#RRGGBB[AA] or color=name. Other labels,
/// material among them, change nothing. A colour keeps the alpha of the whole text as a factor, so that fades work.
TextStyle ApplyRichLabel(std::u16string_view content, TextStyle outer, uint8_t textAlpha);

}  // namespace Engine
