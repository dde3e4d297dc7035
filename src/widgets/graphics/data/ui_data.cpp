/*
 * Converts a classic text's font settings into the text generator's form and describes them for
 * storage.
 */
#include "widgets/graphics/data/ui_data.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/text/font.h"
#include "widgets/graphics/data/font_fields.h"

namespace Engine {

// Several members change name on the way, such as alignment to textAnchor and bestFit to
// resizeTextForBestFit. A new setting must be added here to reach the layout.
TextGenerationSettings FontData::ToSettings() const {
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
  DescribeFontSettings(f, "fontStyle", *this);
}

}  // namespace Engine
