#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/resources/material.h"
#include "platform/objects/behaviour.h"
#include "render/actors/fade_timer.h"

namespace Engine {
class Animator;
class Renderer;
}  // namespace Engine

namespace Velmora {
class AnimatorTimelineBehaviour;
}

namespace Quorvel {

/// The template-configured fade of a classic model: out by switching its renderers to prepared transparent materials
/// and lowering their alpha, in by raising it, with a callback at the end. Its clock is the actor fade effect's.
class ActorFadeout final : public Behaviour, private FadeTimer::Owner {
  ENGINE_OBJECT(ActorFadeout, Behaviour);

 public:
  struct RenderItem {
    Ref<Renderer> renderer;
    /// The transparent material of the fade, stored with the template.
    Ref<Material> materal;
    /// The renderer's own, recorded when the component wakes.
    Ref<Material> orignalMaterial;
    MaterialPropertyBlock propertyBlock;

    void Describe(Fields& f);
  };

  void Describe(Fields& f) override;

  void Fadeout(float time, std::function<void()> callback);
  void Fadein(float time, std::function<void()> callback);
  int GetListSize() const { return static_cast<int>(renderList.size()); }
  const FadeTimer& Timer() const { return timer_; }

  std::vector<RenderItem> renderList;

 private:
  void OnCreate() override;
  void OnUpdate() override;

  void SetColor(Color color);
  /// Every renderer back on its own material, opaque.
  void ClearCache();

  void OnFadeoutCut() override { ClearCache(); }
  void OnFadeinCut() override { ClearCache(); }
  void SetFadeAlpha(float alpha) override { SetColor({1, 1, 1, alpha}); }
  void OnFadeComplete() override;

  FadeTimer timer_;
};

/// Moves the timeline events of its animator's states to the normalised times stored on the template, so that one
/// controller serves models whose events fall at other moments.
class ActorTimelineEvent final : public Behaviour {
  ENGINE_OBJECT(ActorTimelineEvent, Behaviour);

 public:
  struct EventTime {
    std::string EventName;
    float NormalizedTime = 0;

    void Describe(Fields& f);
  };
  using Lookup = std::unordered_map<std::string, float>;

  void Describe(Fields& f) override;

  /// Refused whole, with an error, when a name appears twice.
  void RefreshEventTimeline();
  static void ReplaceTimeline(Velmora::AnimatorTimelineBehaviour& behaviour, const Lookup& lookup);

  std::vector<EventTime> eventTimes;
  Ref<Animator> animator;

 private:
  void OnCreate() override;
  void OnEnable() override { RefreshEventTimeline(); }
};

/// An aid for placing effects by eye: it holds a model still at one moment of one animation state. It acts only while
/// an editor draws its view, and this client has none, so nothing in the running game calls PoseForEditorView; the
/// template keeps its settings.
class AnimEffectDebuger final : public Behaviour {
  ENGINE_OBJECT(AnimEffectDebuger, Behaviour);

 public:
  void Describe(Fields& f) override;

  /// Plays `AnimName` on layer 0 from `AnimTime` and advances the animator by nothing, which shows that pose.
  void PoseForEditorView();

  Ref<Animator> m_animator;
  std::string AnimName = "stand";
  /// Normalised: 0 to 1 of the state's length.
  float AnimTime = 0;

 private:
  void OnStart() override;
};

}  // namespace Quorvel
