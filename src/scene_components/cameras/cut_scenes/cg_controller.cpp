/*
 * Runs a cut-scene on engine objects, from start to clean-up. OnStart finds the director and wires
 * the skip and timed buttons; OnUpdate then looks for the end of the play, starts the closing fade
 * and runs the operations whose time has come. CutScenePlay holds the state of the play and calls
 * Clear whenever a play is stopped or ended, which undoes what AddActor did to the actors.
 * CGCameraFog and CGNext are small independent helpers for fog and for chaining two timelines.
 */
#include "scene_components/cameras/cut_scenes/cg_controller.h"

#include <charconv>

#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "scene_components/cameras/cut_scenes/camera_fade.h"
#include "scene_components/cameras/followers/attach_transform.h"
#include "velmora/core/extensions.h"
#include "widgets/controls/button.h"

namespace Quorvel {
namespace {

constexpr float kDefaultClickEffectSeconds = 0.7f;

// Parses exactly three numbers separated by commas, or returns nothing. "1,2.5,-3" works; "1,2"
// has too few, "1,2,3," has an empty fourth part, and "1, 2,3" fails because from_chars does not
// skip spaces.
std::optional<std::array<float, 3>> ThreeNumbers(std::string_view text) {
  std::array<float, 3> numbers{};
  size_t count = 0;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    if (count == numbers.size()) return std::nullopt;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), numbers[count]);
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    ++count;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != numbers.size()) return std::nullopt;
  return numbers;
}

Routine HideLater(Ref<SceneObject> object, float seconds) {
  co_await Seconds{seconds};
  if (object) object->SetActive(false);
}

}  // namespace

void CGController::FrameOpera::Describe(Fields& f) {
  f.Field("frame", frame);
  // The names stand in the order of FrameOperaType; keep the two in step.
  f.Enum("operaType", operaType, {"Time", "CallBack", "ButtonTime", "ActiveChange", "ControlSize"});
  f.Field("value", value);
  f.Field("param1", param1);
  f.Field("param2", param2);
  f.Field("param3", param3);
  f.Field("param4", param4);
  f.Field("btnEffTime", btnEffTime);
  f.Field("obj", obj);
}

void CGController::Describe(Fields& f) {
  f.Field("skinBtn", skinBtn);
  f.Field("operaBtns", operaBtns);
  f.Field("frameOperaList", frameOperaList);
  f.Field("roleEffcts", roleEffcts);
  f.Field("needFadeOut", needFadeOut);
}

CGController::CGController() {
  play_.clear = [this] { Clear(); };
}

void CGController::OnStart() {
  play_.director = GetObject().GetComponentInChildren<PlayableDirector>();
  if (Button* skip = skinBtn.Get()) {
    skip->onClick.Add([self = Ref<CGController>(this)] {
      if (self) self->Skip();
    });
  }
  for (const FrameOpera& opera : frameOperaList) {
    SceneObject* object = opera.obj.Get();
    if (opera.operaType != FrameOperaType::ButtonTime || !object) continue;
    auto* button = object->GetComponent<Button>();
    // An object listed in several ButtonTime entries gets one handler, with the speed and effect
    // time of its first entry.
    if (!button || std::ranges::find(addClickBtnList_, Ref<SceneObject>(object)) != addClickBtnList_.end()) continue;
    addClickBtnList_.emplace_back(object);
    const float effectSeconds = opera.btnEffTime == 0 ? kDefaultClickEffectSeconds : opera.btnEffTime;
    const float speed = opera.value;
    button->onClick.Add([self = Ref<CGController>(this), held = Ref<SceneObject>(object), effectSeconds, speed] {
      SceneObject* pressed = held.Get();
      if (!self || !pressed) return;
      Transform* parent = pressed->GetTransform().Parent();
      if (Transform* effect = parent ? parent->Find("ClickEff") : nullptr) {
        effect->GetObject().SetActive(true);
        self->StartRoutine(HideLater(&effect->GetObject(), effectSeconds));
      }
      pressed->SetActive(false);
      self->SetTimeLineSpeed(speed);
    });
  }
  frameOperaActiveList_.assign(frameOperaList.size(), false);
}

void CGController::OnUpdate() {
  const Ref<CGController> self(this);
  // Ending the play runs the end callback, which may destroy this controller, hence the check of
  // self before any member is touched again.
  if (play_.DetectEnd()) {
    play_.End();
    if (!self) return;
  }
  // The callback may have started the next play. Noting it now means its end is noticed even if it
  // stops before the next update.
  if (play_.IsPlaying()) play_.lasIsPlaying = true;
  FadeNearTheEnd();
  RunOperations();
}

void CGController::FadeNearTheEnd() {
  const PlayableDirector* director = play_.director.Get();
  CameraFadeInAndOut* fade = CameraFadeInAndOut::Instance();
  if (!needFadeOut || !fade || !director) return;
  // The fade's time covers one half, so the screen is fully faded as the timeline ends: with a
  // time of 1 and a duration of 10, the fade starts at 9, reaches 0 at 10 and is back to 1 at 11.
  if (director->Duration() - director->Time() > fade->time) return;
  needFadeOut = false;
  fade->TriggerFade();
}

void CGController::RunOperations() {
  PlayableDirector* director = play_.director.Get();
  if (!director || frameOperaList.empty() || frameOperaActiveList_.size() != frameOperaList.size()) return;
  const Ref<CGController> self(this);
  for (size_t i = 0; i < frameOperaList.size(); ++i) {
    if (!self || frameOperaActiveList_.size() != frameOperaList.size()) return;
    const FrameOpera& opera = frameOperaList[i];
    const double t = director->Time();
    // An operation runs once when the timeline reaches its frame, which is compared with the
    // director's time in seconds. Moving the timeline back before that point arms it again.
    if (t < opera.frame) {
      frameOperaActiveList_[i] = false;
      continue;
    }
    if (frameOperaActiveList_[i]) continue;
    frameOperaActiveList_[i] = true;
    switch (opera.operaType) {
      case FrameOperaType::Time: play_.SetSpeed(opera.value); break;
      case FrameOperaType::CallBack:
        // A copy is called, so the script may replace frameOperaAction from inside it.
        if (auto action = frameOperaAction) action(t, static_cast<int>(opera.value));
        break;
      // Handled by the click handler added in OnStart.
      case FrameOperaType::ButtonTime: break;
      case FrameOperaType::ActiveChange:
        if (SceneObject* object = opera.obj.Get()) object->SetActive(opera.value == 1);
        break;
      case FrameOperaType::ControlSize: {
        SceneObject* object = opera.obj.Get();
        const auto at = object && !opera.param2.empty() ? ThreeNumbers(opera.param2) : std::nullopt;
        if (!at) break;
        const double finish = opera.frame + opera.param1;
        // Clearing the flag makes the operation run again next frame until the growth is over. The
        // first frame at or past the finish leaves it set, so the final size is applied once.
        if (t < finish) frameOperaActiveList_[i] = false;
        const double left = finish - t;
        float s = 1;
        if (left > 0) {
          // With frame 10, param1 2, value 1 and param3 0.2, time 10.1 gives 0.05, raised to 0.2;
          // time 11 gives 0.5, and from 12 on the scale is 1. param3 must not exceed value, as
          // std::clamp requires. A param1 of 0 never reaches this division, since nothing is left
          // by then.
          s = std::clamp(opera.value * (1 - static_cast<float>(left) / opera.param1), opera.param3, opera.value);
        }
        Transform& transform = object->GetTransform();
        transform.SetLocalScale({s, s, s});
        const auto [px, py, pz] = *at;
        // The object slides from the point in param2 towards the origin as it grows; at scale 1 it
        // stands at (0, param4 + 1, 0).
        transform.SetLocalPosition({px * (1 - s), opera.param4 + s + py * (1 - s), pz * (1 - s)});
        break;
      }
    }
  }
}

// A play under way ends with the object, so that whoever waits for its end hears of it.
void CGController::OnDestroy() { play_.EndIfUnderway(); }

void CGController::SetTimeLineSpeed(float value) {
  Log::Info("{}", value);
  play_.SetSpeed(value);
}

void CGController::SetOperaBtnCallback(int btnIndex, std::function<void(int)> callback) {
  if (btnIndex < 0 || btnIndex >= std::ssize(operaBtns)) return;
  Button* button = operaBtns[btnIndex].Get();
  if (!button) return;
  button->onClick.Add([btnIndex, callback = std::move(callback)] {
    if (callback) callback(btnIndex);
  });
  operaBtnCallbackList_.push_back(btnIndex);
}

bool CGController::AddActor(SceneObject* newActor, std::string_view trackName) {
  PlayableDirector* director = play_.director.Get();
  if (!newActor || !director || !director->PlayableAsset()) return false;
  newActor->GetOrAddComponent<Animator>();
  // Runs while the old actor is still bound, so that the new one can take over what it follows. An
  // AttachTransform already on the new actor is kept.
  const auto handOver = [newActor](SceneObject& oldActor) {
    const AttachTransform* old = oldActor.GetComponent<AttachTransform>();
    if (!old || newActor->GetComponent<AttachTransform>()) return;
    auto* copy = newActor->AddComponent<AttachTransform>();
    copy->target = old->target;
    copy->follow = old->follow;
  };
  if (!play_.PutActor(*newActor, trackName, handOver)) return false;
  RetargetRoleEffects(
      roleEffcts, [newActor](std::string_view name) { return Velmora::FindByName(newActor->GetTransform(), name); });
  CutScenePlay::SetLODGroupEnabeld(*newActor, false);
  // Remembered so that Clear can show the actor, remove its follower and turn its LOD group back
  // on.
  newActorList_.emplace_back(newActor);
  return true;
}

void CGController::Clear() {
  for (const Ref<SceneObject>& held : newActorList_) {
    SceneObject* actor = held.Get();
    if (!actor) continue;
    actor->SetActive(true);
    if (AttachTransform* follower = actor->GetComponent<AttachTransform>()) Destroy(follower);
    CutScenePlay::SetLODGroupEnabeld(*actor, true);
    operaBtns.clear();
    operaBtnCallbackList_.clear();
  }
  newActorList_.clear();
  addClickBtnList_.clear();
}

void CGCameraFog::Describe(Fields& f) {
  f.Field("color", color);
  f.Enum("mode", mode, {"", "Linear", "Exponential", "ExponentialSquared"});
  f.Field("start", start);
  f.Field("end", end);
}

// Saves the scene's values while putting in its own. Fogs that overlap must be disabled in the
// reverse order of enabling, or the values of an earlier one come back last.
void CGCameraFog::OnEnable() {
  RenderSettings& scene = RenderSettings::Current();
  oldColor_ = std::exchange(scene.fogColor, color);
  oldFogMode_ = std::exchange(scene.fogMode, mode);
  oldStart_ = std::exchange(scene.fogStartDistance, start);
  oldEnd_ = std::exchange(scene.fogEndDistance, end);
}

void CGCameraFog::OnDisable() {
  RenderSettings& scene = RenderSettings::Current();
  scene.fogColor = oldColor_;
  scene.fogMode = oldFogMode_;
  scene.fogStartDistance = oldStart_;
  scene.fogEndDistance = oldEnd_;
}

void CGNext::Describe(Fields& f) {
  f.Field("current", current);
  f.Field("next", next);
}

void CGNext::OnUpdate() {
  PlayableDirector* playing = current.Get();
  PlayableDirector* following = next.Get();
  if (!playing || !following || playing->State() != PlayState::Playing) return;
  // Counts as the end only within 0.0001 s of the duration while still playing: 9.99995 of 10
  // does, 9.99 does not. Stopping the first director keeps this from firing again.
  if (std::abs(playing->Duration() - playing->Time()) > 1e-4) return;
  playing->Stop();
  following->Play();
  Log::Info("Play: {}", following->Name());
}

}  // namespace Quorvel
