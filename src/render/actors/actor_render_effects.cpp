/*
 * Plays an actor's dissolve, fade and blink by writing to the cloned materials of the renderers in
 * its owner's list. PlayEffect sets the starting state, UpdateEffect moves it on once a frame, and
 * StopEffect ends it; isPlaying gates the last two. Dissolve and blink turn a shader keyword on
 * and off again, whereas fade is driven by its FadeTimer, which calls back into SetAlpha, and ends
 * by handing the renderers to ResumeSharedMaterials.
 */
#include "render/actors/actor_render_effects.h"

#include <algorithm>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "pools/materials/material_mgr.h"
#include "render/modules/keyword_table.h"

namespace Quorvel {
namespace {

const PropertyId kPostEffectParam = "_PostEffectParam";
const PropertyId kPostEffectTex = "_PostEffectTex";
const PropertyId kSrcBlend = "_SrcBlend";
const PropertyId kDstBlend = "_DstBlend";
const PropertyId kZWrite = "_ZWrite";
const PropertyId kCullMode = "_CullMode";
const PropertyId kMainColor = "_MainColor";
const PropertyId kColor = "_Color";
const PropertyId kFadeKeywords[] = {"ENABLE_MAIN_TEX_USE_CHANNEL_RGB", "ENABLE_ALPHA_BLEND"};
constexpr std::string_view kDissolve = "Dissolve";

// The engine's blend factors and cull mode.
constexpr float kBlendSrcAlpha = 5, kBlendOneMinusSrcAlpha = 10, kCullBack = 2;

}  // namespace

std::unique_ptr<IActorRenderEffect> CreateActorRenderEffect(ActoRenderEffectType type, const RenderList& renderList) {
  switch (type) {
    case ActoRenderEffectType::DissolveEffect: return std::make_unique<ActorRenderDissolveEffect>(renderList);
    case ActoRenderEffectType::FadeEffect: return std::make_unique<ActorRenderFadeEffect>(renderList);
    case ActoRenderEffectType::BlinkEffect: return std::make_unique<ActorRenderBlinkEffect>(renderList);
  }
  return nullptr;
}

template <class Apply>
void ActorRenderEffect::ForEachClone(Apply&& apply) const {
  // The list and its clones are looked up afresh on each call, so an effect follows changes made
  // to them while it plays.
  for (const RenderItem& item : *renderList) {
    if (!item.renderer) continue;
    if (Material* clone = MaterialMgr::Instance().GetClonedMaterial(item.renderer.Get())) apply(*clone, item);
  }
}

// Dissolve.

float ActorRenderDissolveEffect::StepAt(float amount) {
  // Steps count frames, not seconds: going from 0 to 1 takes about 60 updates at whatever frame
  // rate, slowest at the start and fastest between 0.6 and 0.8. An amount of 0.5 moves to 0.52,
  // one of 0.7 to 0.74.
  if (amount <= 0.2f) return 0.01f;
  if (amount <= 0.4f) return 0.015f;
  if (amount <= 0.6f) return 0.02f;
  if (amount <= 0.8f) return 0.04f;
  return 0.02f;
}

void ActorRenderDissolveEffect::PlayEffect(bool, float, std::function<void()>) {
  if (isPlaying || !dissolveTexture) return;
  isPlaying = true;
  ForEachClone([this](Material& clone, const RenderItem&) {
    OptimizeShaderKeywordAsset::EnableKeyword(&clone, kDissolve, true);
    // Progress lives in x of this vector on the clone, not in a field. StopEffect leaves the old
    // amount there, so a replay has to put it back to 0.
    clone.SetVector(kPostEffectParam, {0, 0, 0, 0});
    clone.SetTexture(kPostEffectTex, dissolveTexture);
    clone.SetTextureScale(kPostEffectTex, {1, 1});
  });
}

void ActorRenderDissolveEffect::UpdateEffect() {
  if (!isPlaying) return;
  ForEachClone([](Material& clone, const RenderItem&) {
    const float amount = clone.GetVector(kPostEffectParam).x;
    // Ends only this clone's turn; isPlaying stays true and the clone rests at 1.
    if (amount >= 1) return;
    clone.SetVector(kPostEffectParam, {std::min(amount + StepAt(amount), 1.0f), 0, 0, 0});
  });
}

void ActorRenderDissolveEffect::StopEffect() {
  if (!isPlaying) return;
  isPlaying = false;
  ForEachClone(
      [](Material& clone, const RenderItem&) { OptimizeShaderKeywordAsset::DisableKeyword(&clone, kDissolve); });
}

void ActorRenderDissolveEffect::SetTexture(Texture* texture) {
  // PlayEffect alone writes the texture to the clones and returns early while playing, so without
  // this stop a new texture could not be started.
  StopEffect();
  dissolveTexture = texture;
}

// Fade.

void ActorRenderFadeEffect::PlayEffect(bool isFadeIn, float time, std::function<void()> callback) {
  // Set before the timer starts: cutting the opposite fade runs that fade's callback at once, and
  // a StopEffect made from there must find the effect playing.
  isPlaying = true;
  isFadeIn ? PlayFadeIn(time, std::move(callback)) : PlayFadeout(time, std::move(callback));
}

void ActorRenderFadeEffect::PlayFadeIn(float time, std::function<void()> callback) {
  timer.StartFadein(time, std::move(callback), *this);
}

void ActorRenderFadeEffect::PlayFadeout(float time, std::function<void()> callback) {
  timer.StartFadeout(time, std::move(callback), *this);
}

void ActorRenderFadeEffect::UpdateEffect() {
  if (isPlaying) timer.Step(Time::DeltaTime(), *this);
}

void ActorRenderFadeEffect::OnFadeComplete() {
  // A callback that started the next fade keeps the clones for it.
  if (!timer.IsFadingIn() && !timer.IsFadingOut()) StopEffect();
}

void ActorRenderFadeEffect::StopEffect() {
  // Also covers a fade callback that stopped the effect itself: the OnFadeComplete that follows
  // then does nothing here.
  if (!isPlaying) return;
  isPlaying = false;
  // Drops a pending callback uncalled, so an early stop does not report a finished fade.
  timer.Reset();
  for (const RenderItem& item : *renderList) MaterialMgr::Instance().ResumeSharedMaterials(item.renderer.Get());
}

void ActorRenderFadeEffect::SetAlpha(float alpha) {
  ForEachClone([alpha](Material& clone, const RenderItem&) {
    // Mixes the actor with what is behind it: alpha 0.25 gives a quarter actor and three quarters
    // background. The blend state is written with each alpha, so a clone made during the fade gets
    // it too.
    clone.SetFloat(kSrcBlend, kBlendSrcAlpha);
    clone.SetFloat(kDstBlend, kBlendOneMinusSrcAlpha);
    clone.SetFloat(kZWrite, 1);
    clone.SetFloat(kCullMode, kCullBack);
    clone.SetKeywords(kFadeKeywords);
    const PropertyId& colorId = clone.HasProperty(kMainColor) ? kMainColor : kColor;
    Color color = clone.GetColor(colorId);
    color.a = alpha;
    clone.SetColor(colorId, color);
  });
}

// Blink.

void ActorRenderBlinkEffect::PlayEffect(bool, float, std::function<void()>) {
  if (isPlaying) return;
  isPlaying = true;
  // With these two at 0 the blink goes straight to its out phase. At 0.04 seconds a frame, 0.15
  // falls to 0.11, 0.07, 0.03 and -0.01, so the fourth update stops it.
  blinkTime = 0;
  blinkHoldTime = 0;
  blinkOutTime = 0.15f;
  ForEachClone(
      [](Material& clone, const RenderItem&) { OptimizeShaderKeywordAsset::EnableKeyword(&clone, kBlinkBit, true); });
}

void ActorRenderBlinkEffect::UpdateEffect() {
  if (!isPlaying) return;
  const float deltaTime = Time::DeltaTime();
  if (blinkTime > 0) {
    blinkTime -= deltaTime;
  } else if (blinkHoldTime > 0) {
    blinkHoldTime -= deltaTime;
  } else if (blinkOutTime > 0) {
    blinkOutTime -= deltaTime;
    if (blinkOutTime <= 0) StopEffect();
  }
}

void ActorRenderBlinkEffect::StopEffect() {
  if (!isPlaying) return;
  isPlaying = false;
  ForEachClone(
      [](Material& clone, const RenderItem&) { OptimizeShaderKeywordAsset::DisableKeyword(&clone, kBlinkBit); });
}

}  // namespace Quorvel
