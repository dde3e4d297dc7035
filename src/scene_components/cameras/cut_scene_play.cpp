/*
 * Drives one timeline director for a cut-scene controller and tells it when a play has ended. The
 * controller is expected to poll DetectEnd each frame and to answer true with RunEndCallback.
 * Calls without a director or timeline do nothing.
 */
#include "scene_components/cameras/cut_scene_play.h"

#include <utility>

namespace Quorvel {

void CutScenePlay::Play() {
  if (!director) return;
  director->RebuildGraph();
  director->Play();
}

void CutScenePlay::Stop() {
  endCallback = nullptr;
  if (director) director->Stop();
}

bool CutScenePlay::DetectEnd() {
  if (!director) return false;
  if (lasIsPlaying) {
    // The end is the change from playing to not playing between two calls: calls that see playing,
    // playing, stopped, stopped return false, false, true, false.
    if (IsPlaying()) return false;
    lasIsPlaying = false;
    return true;
  }
  if (IsPlaying()) lasIsPlaying = true;
  return false;
}

void CutScenePlay::RunEndCallback() {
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
