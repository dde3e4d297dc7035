/*
 * Answers clicks with a sound in two ways: one component hands an audio path to the bridge, the
 * other hands a bundle and an asset name to the static OnClick delegate. Both do nothing while the
 * receiving function is unset.
 */
#include "ui/controls/pointer/rgui_click_sounds.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "foundation/tables/bridge.h"
#include "foundation/tables/system_infos.h"
#include "velmora/ui/input_components.h"

namespace Quorvel {

void RGUIButtonClickSound::OnPointerClick(PointerEvent&) {
  // An empty path, or s_isAssetBundle being off, leaves the click silent.
  if (SystemInfos::s_isAssetBundle && !audioPath_.empty() && WebGLBridge::PlayAudioClip)
    WebGLBridge::PlayAudioClip(std::string(audioPath_), /*isLoop=*/false, nullptr);
}

void ClickSoundItem::ToClassic(ClassicNode& node) const {
  node.Add<Velmora::ClickSound>().audioAsset = {std::string(sound.bundle), std::string(sound.asset)};
}

void RGUIClickSound::OnPointerClick(PointerEvent&) {
  // Both names are needed: a bundle without an asset makes no call.
  if (!sound_.bundle.empty() && !sound_.asset.empty() && OnClick)
    OnClick(std::string(sound_.bundle), std::string(sound_.asset));
}

void RGUIButtonClickSound::GetInspectorInfo(InspectorRows& rows) const { rows.Text("audioPath", audioPath_); }

void RGUIClickSound::GetInspectorInfo(InspectorRows& rows) const {
  rows.Text("abName", sound_.bundle);
  rows.Text("assetName", sound_.asset);
}

}  // namespace Quorvel
