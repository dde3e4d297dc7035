/*
 * Visits a font's name and size, then passes the item to DescribeFontSettings.
 */
#include "entity/data/record_fields.h"

#include "widgets/graphics/data/font_fields.h"

namespace Quorvel {

void FontItem::Describe(RecordFields& f) {
  f.StringId("name", fontName);
  f.Field("size", fontSize);
  DescribeFontSettings(f, "style", *this);
}

}  // namespace Quorvel
