#pragma once

#include <string_view>

namespace Engine {

/// The stored settings that follow the font and its size, for the classic text and for entity records alike.
/// Each stores a member in its own width.
template <class AnyFields, class Settings>
void DescribeFontSettings(AnyFields& f, std::string_view styleName, Settings& font) {
  f.Enum(styleName, font.fontStyle, {"Normal", "Bold", "Italic", "BoldAndItalic"});
  f.Field("bestFit", font.bestFit);
  f.Field("minSize", font.minSize);
  f.Field("maxSize", font.maxSize);
  f.Enum("alignment", font.alignment,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"});
  f.Field("alignByGeometry", font.alignByGeometry);
  f.Field("richText", font.richText);
  f.Enum("horizontalOverflow", font.horizontalOverflow, {"Wrap", "Overflow"});
  f.Enum("verticalOverflow", font.verticalOverflow, {"Truncate", "Overflow"});
  f.Field("lineSpacing", font.lineSpacing);
}

}  // namespace Engine
