#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "entity/components/rgui_com.h"
#include "scene_components/cameras/cut_scenes/cut_scene_play.h"

namespace Quorvel {

class RGUIAttachTransform;
class RGUIButton;

struct CGControllerItem {
  static constexpr std::string_view kPoolName = "RGUICGControllerComDataPool";

  LinkId skinBtnLinkId = kNoLink;
  std::vector<LinkId> operaBtnLinkIds;
  std::vector<LinkId> roleEffctIds;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Runs a cut-scene of the timeline director below its node: a skip button, option buttons, live actors put into the
/// animation tracks, muted tracks, and one end callback for each play.
class RGUICGController final : public RGUICom {
  ENGINE_OBJECT(RGUICGController, RGUICom);

 public:
  RGUICGController();

  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void Release() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  void Play() { play_.Play(); }
  void Stop() { play_.Stop(); }
  /// Only while the director plays: stops it and ends the play, with the end callback.
  void Skip() { play_.Skip(); }
  void SetPlayEndCallback(std::function<void()> callback) { play_.endCallback = std::move(callback); }
  void SetOperaBtnCallback(int btnIndex, std::function<void(int)> callback);
  /// Puts a runtime object in place of what the named animation track drives. False, with nothing changed but the
  /// actor's animator, when the track or the timeline is missing.
  bool AddActor(SceneObject* newActor, std::string_view trackName);
  void SetTrackMute(std::string_view trackName, bool muted) { play_.SetTrackMute(trackName, muted); }
  PlayableDirector* GetPlayableDirector() const { return play_.director.Get(); }
  bool IsPlaySeen() const { return play_.lasIsPlaying; }

 private:
  void Clear();
  /// The new actor takes over the old one's follower, or gets a copy of it.
  static void HandOverFollower(SceneObject& oldActor, SceneObject& newActor);

  CutScenePlay play_;
  LinkId skinBtnLinkId_ = kNoLink;
  std::vector<LinkId> operaBtnLinkIds_;
  std::vector<LinkId> roleEffctIds_;
  Ref<RGUIButton> skipBtn_;
  std::vector<Ref<RGUIButton>> operaBtns_;
  /// One slot per role-effect link; a slot may be empty.
  std::vector<Ref<RGUIAttachTransform>> roleEffcts_;
  std::vector<Ref<SceneObject>> newActorList_;
};

}  // namespace Quorvel
