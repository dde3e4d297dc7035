/*
 * Names the text as the one field through which a TextAsset is stored and loaded.
 */
#include "platform/assets/asset.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

void TextAsset::Describe(Fields& f) { f.Field("text", text); }

}  // namespace Engine
