/*
 * Registers the component kinds that cut-scenes and small scene helpers need, pairing each ComType
 * with its component class and pool item. The followers' kinds come along through
 * RegisterFollowerKinds, so one call covers both.
 */
#include "scene_components/cameras/cut_scenes/cut_scene_kinds.h"

#include "entity/data/com_kinds.h"
#include "scene_components/attachments/rgui_timeline_asset_attach.h"
#include "scene_components/cameras/cut_scenes/rgui_cg_controller.h"
#include "scene_components/cameras/followers/follower_bindings.h"
#include "scene_components/mirrors/rgui_scene_helpers.h"

namespace Quorvel {

void RegisterCutSceneKinds() {
  // AddMirror also names the engine's own PlayableDirector, the type this component is paired
  // with.
  ComKinds::AddMirror<RGUIPlayableDirector, PlayableDirector, PlayableDirectorItem>(ComType::PlayableDirector);
  ComKinds::Add<RGUITimelineAssetAttach, TimelineAssetAttachItem>(ComType::TimelineAssetAttach);
  ComKinds::Add<RGUICGController, CGControllerItem>(ComType::CGController);
  ComKinds::Add<RGUIBillboard, BillboardItem>(ComType::Billboard);
  ComKinds::Add<RGUILookAtConstraint, LookAtConstraintItem>(ComType::LookAtConstraint);
  ComKinds::Add<RGUILookTarget, LookTargetItem>(ComType::LookTarget);
  ComKinds::Add<RGUIWebGLWXAudioSource, WebGLWXAudioSourceDataItem>(ComType::WebGLWXAudioSource);
  RegisterFollowerKinds();
}

}  // namespace Quorvel
