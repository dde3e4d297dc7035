#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/behaviour.h"
#include "scene_components/cameras/cut_scenes/cut_scene_play.h"
#include "widgets/controls/button.h"

namespace Quorvel {

class AttachTransform;

/// Plays a cut-scene of plain engine objects: the timeline director below it, a skip button, choice buttons, live
/// actors in the animation tracks, and operations timed on the timeline (speed, script calls, showing and hiding,
/// growing an object). The end callback runs once for each play, also when the play is skipped or the object dies.
class CGController : public Behaviour {
  ENGINE_OBJECT(CGController, Behaviour);

 public:
  enum class FrameOperaType : int32_t { Time, CallBack, ButtonTime, ActiveChange, ControlSize };
  struct FrameOpera {
    double frame = 0;
    FrameOperaType operaType = FrameOperaType::Time;
    /// Kept for the scripts; the controller calls `frameOperaAction` instead.
    std::function<void(int, int)> callBack;
    float value = 0;
    float param1 = 0;
    std::string param2;
    float param3 = 0;
    float param4 = 0;
    float btnEffTime = 0;
    Ref<SceneObject> obj;
    void Describe(Fields& f);
  };

  Ref<Button> skinBtn;
  std::vector<Ref<Button>> operaBtns;
  std::vector<FrameOpera> frameOperaList;
  std::function<void(double, int)> frameOperaAction;
  /// Effects that follow parts of the actors; a new actor takes them onto its own parts of the same names.
  std::vector<Ref<AttachTransform>> roleEffcts;
  /// Fades the screen out and back in through the camera fade as the play nears its end.
  bool needFadeOut = false;
  /// Made empty with the controller, which fills neither.
  std::map<std::string, bool, std::less<>> oldTrackMuteDic;
  std::map<int, Vector3> objInitialPos;

  CGController();

  void Play() { play_.Play(); }
  void Stop() { play_.Stop(); }
  /// Only while the director plays: stops it and ends the play, with the end callback.
  void Skip() { play_.Skip(); }
  void SetTimeLineSpeed(float value);
  void SetPlayEndCallback(std::function<void()> callback) { play_.endCallback = std::move(callback); }
  void AddFrameOperaCallBack(std::function<void(double, int)> action) { frameOperaAction = std::move(action); }
  /// Handlers add up; nothing removes them.
  void SetOperaBtnCallback(int btnIndex, std::function<void(int)> callback);
  bool AddActor(SceneObject* newActor, std::string_view trackName);
  void SetTrackMute(std::string_view trackName, bool muted) { play_.SetTrackMute(trackName, muted); }
  PlayableDirector* GetPlayableDirector() const { return play_.director.Get(); }
  void SetHdModel(bool) {}

  void Describe(Fields& f) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
  void Clear();
  void FadeNearTheEnd();
  void RunOperations();

  CutScenePlay play_;
  std::vector<Ref<SceneObject>> newActorList_;
  std::vector<int> operaBtnCallbackList_;
  std::vector<bool> frameOperaActiveList_;
  std::vector<Ref<SceneObject>> addClickBtnList_;
};

/// Puts the scene's fog to its own while enabled.
class CGCameraFog : public Behaviour {
  ENGINE_OBJECT(CGCameraFog, Behaviour);

 public:
  Color color = Color::Gray();
  FogMode mode = FogMode::Linear;
  float start = 0;
  float end = 300;
  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color oldColor_;
  FogMode oldFogMode_ = FogMode::Linear;
  float oldStart_ = 0;
  float oldEnd_ = 0;
};

/// Plays `next` when `current` reaches its end.
class CGNext : public Behaviour {
  ENGINE_OBJECT(CGNext, Behaviour);

 public:
  Ref<PlayableDirector> current;
  Ref<PlayableDirector> next;
  void Describe(Fields& f) override;

 private:
  void OnUpdate() override;
};

}  // namespace Quorvel
