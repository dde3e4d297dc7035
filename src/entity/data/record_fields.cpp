#include "entity/data/record_fields.h"

namespace Quorvel {

void FontItem::Describe(RecordFields& f) {
  f.StringId("name", fontName);
  f.Field("size", fontSize);
  f.Enum("style", fontStyle, {"Normal", "Bold", "Italic", "BoldAndItalic"});
  f.Field("bestFit", bestFit);
  f.Field("minSize", minSize);
  f.Field("maxSize", maxSize);
  f.Enum("alignment", alignment,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"});
  f.Field("alignByGeometry", alignByGeometry);
  f.Field("richText", richText);
  f.Enum("horizontalOverflow", horizontalOverflow, {"Wrap", "Overflow"});
  f.Enum("verticalOverflow", verticalOverflow, {"Truncate", "Overflow"});
  f.Field("lineSpacing", lineSpacing);
}

}  // namespace Quorvel
