/*
 * Carries one cut-scene play from start to end on a timeline director, and swaps live actors into
 * its tracks. A play ends by itself, seen by DetectEnd, or through Skip or EndIfUnderway; End then
 * runs the owner's clear hook and the end callback. Mutes and actors belong before Play, which
 * rebuilds the graph.
 */
#include "scene_components/cameras/cut_scenes/cut_scene_play.h"

#include <utility>

#include "foundation/containers/object_pool.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/scene/lod_group.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

void CutScenePlay::Play() {
  if (!director) return;
  director->RebuildGraph();
  director->Play();
}

void CutScenePlay::Stop() {
  if (!director) return;
  director->Stop();
  if (clear) clear();
  endCallback = nullptr;
}

void CutScenePlay::Skip() {
  if (!IsPlaying()) return;
  director->Stop();
  // Cleared before End, so DetectEnd does not report the same play again and a play started by the
  // callback keeps its own state.
  lasIsPlaying = false;
  End();
}

void CutScenePlay::EndIfUnderway() {
  // The flag catches a play that stopped since the last DetectEnd; IsPlaying catches one started
  // but not yet seen.
  if (!lasIsPlaying && !IsPlaying()) return;
  lasIsPlaying = false;
  End();
}

void CutScenePlay::Reset() {
  director = nullptr;
  endCallback = nullptr;
  lasIsPlaying = false;
}

bool CutScenePlay::DetectEnd() {
  if (!director) return false;
  if (lasIsPlaying) {
    if (IsPlaying()) return false;
    lasIsPlaying = false;
    return true;
  }
  if (IsPlaying()) lasIsPlaying = true;
  return false;
}

void CutScenePlay::End() {
  // Clean-up comes first, because the callback may start the next play and add actors that clear
  // would undo. The callback may also destroy the owner, so nothing may follow it.
  if (clear) clear();
  if (auto callback = std::exchange(endCallback, nullptr)) callback();
}

void CutScenePlay::SetTrackMute(std::string_view trackName, bool muted) {
  TimelineAsset* asset = director ? director->PlayableAsset() : nullptr;
  if (!asset) return;
  for (TrackAsset* track : asset->FindTracks(trackName)) track->muted = muted;
}

TrackAsset* CutScenePlay::FindOutput(std::string_view trackName) const {
  TimelineAsset* asset = director ? director->PlayableAsset() : nullptr;
  if (!asset) return nullptr;
  for (const PlayableBinding& output : asset->Outputs()) {
    if (output.streamName == trackName) return output.sourceObject;
  }
  return nullptr;
}

void CutScenePlay::SetSpeed(double speed) {
  if (director) director->SetRootSpeed(speed);
}

}  // namespace Quorvel

namespace Quorvel {

bool CutScenePlay::PutActor(SceneObject& newActor, std::string_view trackName,
                            const std::function<void(SceneObject& oldActor)>& handOver) {
  TrackAsset* track = FindOutput(trackName);
  if (!track) return false;
  if (auto* oldActor = Cast<SceneObject>(director->GetGenericBinding(track))) {
    if (handOver) handOver(*oldActor);
    // An actor put on a track it already holds must not be hidden.
    if (oldActor != &newActor) oldActor->SetActive(false);
    newActor.SetActive(true);
  }
  director->SetGenericBinding(track, &newActor);
  return true;
}

void CutScenePlay::SetLODGroupEnabeld(SceneObject& object, bool enabled) {
  auto* group = object.GetComponent<LODGroup>();
  if (!group) return;
  group->SetEnabled(enabled);
  const auto renderers = ListPool<SkinnedMeshRenderer*>::Get();
  object.VisitInChildren(SkinnedMeshRenderer::kType, false,
                         [&](Component& one) { renderers->push_back(static_cast<SkinnedMeshRenderer*>(&one)); });
  for (SkinnedMeshRenderer* renderer : *renderers) {
    // Only renderers with "LOD" in their names follow the group: "Body_LOD1" is switched, "Body"
    // is left alone.
    if (renderer->Name().find("LOD") != std::string::npos) renderer->SetEnabled(enabled);
  }
}

}  // namespace Quorvel
