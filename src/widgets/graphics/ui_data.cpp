/*
 * Holds the conversion of a label's font settings into those the text generator takes, and names
 * the same settings for archives.
 */
#include "widgets/graphics/ui_data.h"

#include "platform/assets/fields.h"
#include "platform/canvas/text/font.h"

namespace Engine {

TextGenerationSettings FontData::ToSettings() const {
  // Members not named here keep the defaults of TextGenerationSettings, so a caller has to fill in
  // what depends on the label itself. Designated initialisers must follow the order in which the
  // struct declares its members.
  return {.font = font,
          .fontSize = fontSize,
          .fontStyle = fontStyle,
          .lineSpacing = lineSpacing,
          .richText = richText,
          .textAnchor = alignment,
          .alignByGeometry = alignByGeometry,
          .resizeTextForBestFit = bestFit,
          .resizeTextMinSize = minSize,
          .resizeTextMaxSize = maxSize,
          .horizontalOverflow = horizontalOverflow,
          .verticalOverflow = verticalOverflow};
}

void FontData::Describe(Fields& f) {
  f.Field("font", font);
  f.Field("fontSize", fontSize);
  f.Enum("fontStyle", fontStyle, {"Normal", "Bold", "Italic", "BoldAndItalic"});
  f.Field("bestFit", bestFit);
  f.Field("minSize", minSize);
  f.Field("maxSize", maxSize);
  // Three names to a row, from the top: position 1 * 3 + 2 = 5 is MiddleRight.
  f.Enum("alignment", alignment,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"});
  f.Field("alignByGeometry", alignByGeometry);
  f.Field("richText", richText);
  f.Enum("horizontalOverflow", horizontalOverflow, {"Wrap", "Overflow"});
  f.Enum("verticalOverflow", verticalOverflow, {"Truncate", "Overflow"});
  f.Field("lineSpacing", lineSpacing);
}

}  // namespace Engine
