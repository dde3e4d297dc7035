#include "pools/classic/button_click_sound.h"

#include "foundation/tables/bridge.h"
#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/fields.h"
#include "pools/classic/ui_data_attach.h"

namespace Quorvel {

void ButtonClickSound::OnPointerClick(PointerEvent&) {
  if (!SystemInfos::s_isAssetBundle || !dataAttach) return;
  const std::string path = dataAttach->GetString(pathStrId);
  // On the present host's own player; the click neither waits for it nor looks at what it gives.
  if (!path.empty() && WebGLBridge::PlayHostAudioClip) WebGLBridge::PlayHostAudioClip(path, /*isLoop=*/false, nullptr);
}

void ButtonClickSound::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("dataAttach", dataAttach);
  f.Field("pathStrId", pathStrId);
}

}  // namespace Quorvel
