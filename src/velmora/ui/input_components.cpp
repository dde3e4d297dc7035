/*
 * Forwards a click to the one callback that all ClickSound components share; an empty asset or
 * unset callback keeps it silent.
 */
#include "velmora/ui/input_components.h"

#include "platform/assets/fields/fields.h"

namespace Velmora {

void ClickSound::OnPointerClick(PointerEvent&) {
  if (!audioAsset.IsEmpty() && OnClick) OnClick(audioAsset.BundleName(), audioAsset.AssetName());
}

void ClickSound::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("audioAsset", audioAsset);
}

}  // namespace Velmora
