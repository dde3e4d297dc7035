/*
 * Fades classic models, retimes their animation events and poses them at a chosen moment. A fade
 * runs on a FadeTimer, which calls back into the component to set the alpha, to clean up a fade
 * that is cut and to finish one. The event part collects the stored times by name and writes them
 * into the animator's timeline behaviours on each enable.
 */
#include "classic/actors/actor_fadeout.h"

#include "foundation/log/logs.h"
#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "render/modules/keyword_table.h"
#include "velmora/animation/animator_behaviours.h"

namespace Quorvel {

// The fade.

void ActorFadeout::RenderItem::Describe(Fields& f) {
  // The original material and the property block exist at run time only, so they aren't described.
  f.Field("renderer", renderer);
  f.Field("materal", materal);
}

void ActorFadeout::Describe(Fields& f) { f.Field("renderList", renderList); }

void ActorFadeout::OnCreate() {
  // Recorded before any fade: once Fadeout has run, the renderer would give its fade material
  // instead.
  for (RenderItem& item : renderList) item.orignalMaterial = item.renderer ? item.renderer->SharedMaterial() : nullptr;
}

void ActorFadeout::SetColor(Color color) {
  for (RenderItem& item : renderList) {
    if (!item.renderer) continue;
    // The colour goes into the renderer's property block, so the material itself, which other
    // renderers may share, isn't changed.
    item.propertyBlock.SetColor(ShaderPropertyIds::MainColor, color);
    item.renderer->SetPropertyBlock(&item.propertyBlock);
  }
}

void ActorFadeout::ClearCache() {
  for (RenderItem& item : renderList)
    if (item.renderer) item.renderer->SetSharedMaterial(item.orignalMaterial.Get());
  SetColor({1, 1, 1, 1});
}

void ActorFadeout::Fadeout(float time, std::function<void()> callback) {
  // The timer starts first because it can cut a running fade and call ClearCache, which would take
  // off fade materials that were put on earlier.
  timer_.StartFadeout(time, std::move(callback), *this);
  for (RenderItem& item : renderList)
    if (item.renderer) item.renderer->SetSharedMaterial(item.materal.Get());
}

void ActorFadeout::Fadein(float time, std::function<void()> callback) {
  timer_.StartFadein(time, std::move(callback), *this);
  // Set after the start for the same reason: ClearCache would bring the alpha back to 1.
  SetColor({1, 1, 1, 0});
}

void ActorFadeout::OnUpdate() { timer_.Step(Time::DeltaTime(), *this); }

void ActorFadeout::OnFadeComplete() {
  // A fade-out that the callback started keeps the fade materials it has just put on; a fade-in runs on the own ones.
  if (!timer_.IsFadingOut()) ClearCache();
}

// The timeline events.

void ActorTimelineEvent::EventTime::Describe(Fields& f) {
  f.Field("EventName", EventName);
  f.Field("NormalizedTime", NormalizedTime);
}

void ActorTimelineEvent::Describe(Fields& f) { f.Field("eventTimes", eventTimes); }

void ActorTimelineEvent::OnCreate() { animator = GetObject().GetComponent<Animator>(); }

void ActorTimelineEvent::RefreshEventTimeline() {
  if (!animator || !animator->RuntimeController()) return;
  Lookup lookup;
  for (const EventTime& entry : eventTimes) {
    // The table is complete before any behaviour is touched. Two entries named "hit", at 0.3 and
    // 0.5, therefore leave all events at their old times.
    if (!lookup.emplace(entry.EventName, entry.NormalizedTime).second) {
      return WebGLLogs::LogError(WebGLLogType::Error, "[ActorTimelineEvent] RefreshEventTimeline，重复的事件名: " +
                                                          entry.EventName + ", " + GetObject().Name());
    }
  }
  for (StateMachineBehaviour* behaviour : animator->Behaviours())
    if (auto* timeline = Cast<Velmora::AnimatorTimelineBehaviour>(behaviour)) ReplaceTimeline(*timeline, lookup);
}

void ActorTimelineEvent::ReplaceTimeline(Velmora::AnimatorTimelineBehaviour& behaviour, const Lookup& lookup) {
  for (auto& event : behaviour.timelineEvents)
    if (const auto found = lookup.find(event.EventName()); found != lookup.end()) event.normalizedTime = found->second;
}

// The effect-placing aid.

void AnimEffectDebuger::Describe(Fields& f) {
  f.Field("AnimName", AnimName);
  f.Field("AnimTime", AnimTime);
}

void AnimEffectDebuger::OnStart() { m_animator = GetObject().GetComponent<Animator>(); }

void AnimEffectDebuger::PoseForEditorView() {
  // The pose may be asked for before OnStart has looked the animator up.
  if (!m_animator) m_animator = GetObject().GetComponent<Animator>();
  Animator* animator = m_animator.Get();
  if (!animator) return;
  animator->Play(AnimName, 0, AnimTime);
  animator->Update(0);
}

}  // namespace Quorvel
