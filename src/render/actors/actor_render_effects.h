#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/tables/bridge.h"
#include "render/actors/fade_timer.h"

namespace Quorvel {

using RenderList = std::vector<RenderItem>;

/// Makes the effect of that type over the owner's live list, which must outlast it; null for an unknown type.
std::unique_ptr<IActorRenderEffect> CreateActorRenderEffect(ActoRenderEffectType type, const RenderList& renderList);

/// Base of the three: each works on the first cloned material of every renderer of its owner's list.
class ActorRenderEffect : public IActorRenderEffect {
 public:
  explicit ActorRenderEffect(const RenderList& renderList) : renderList(&renderList) {}
  bool IsPlaying() const { return isPlaying; }

 protected:
  /// Calls `apply` with each item's clone, skipping items without a renderer or a clone.
  template <class Apply>
  void ForEachClone(Apply&& apply) const;

  const RenderList* renderList;
  bool isPlaying = false;
};

/// A dissolve texture and an amount that rises from 0 to 1 by a per-frame step, then rests at 1 until stopped.
class ActorRenderDissolveEffect final : public ActorRenderEffect {
 public:
  using ActorRenderEffect::ActorRenderEffect;

  ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::DissolveEffect; }
  /// Needs a texture.
  void PlayEffect(bool isFadeIn, float time, std::function<void()> callback) override;
  void StopEffect() override;
  void UpdateEffect() override;
  /// Stops the effect first.
  void SetTexture(Texture* texture) override;

  /// The amount's step at this amount.
  static float StepAt(float amount);

 private:
  Ref<Texture> dissolveTexture;
};

/// The model turns transparent or opaque over a time; the renderers are back on their own materials at the end.
class ActorRenderFadeEffect final : public ActorRenderEffect, private FadeTimer::Owner {
 public:
  using ActorRenderEffect::ActorRenderEffect;

  ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::FadeEffect; }
  void PlayEffect(bool isFadeIn, float time, std::function<void()> callback) override;
  void StopEffect() override;
  void UpdateEffect() override;
  void SetTexture(Texture*) override {}

  void PlayFadeIn(float time, std::function<void()> callback);
  void PlayFadeout(float time, std::function<void()> callback);
  void SetAlpha(float alpha);
  const FadeTimer& Timer() const { return timer; }

 private:
  void OnFadeoutCut() override { SetAlpha(0); }
  void OnFadeinCut() override {}
  void SetFadeAlpha(float alpha) override { SetAlpha(alpha); }
  void OnFadeComplete() override;

  FadeTimer timer;
};

/// A shader post effect on for 0.15 seconds of frame time.
class ActorRenderBlinkEffect final : public ActorRenderEffect {
 public:
  using ActorRenderEffect::ActorRenderEffect;

  static constexpr int32_t kBlinkBit = 16;

  ActoRenderEffectType GetEffectType() const override { return ActoRenderEffectType::BlinkEffect; }
  void PlayEffect(bool isFadeIn, float time, std::function<void()> callback) override;
  void StopEffect() override;
  void UpdateEffect() override;
  void SetTexture(Texture*) override {}

  float blinkTime = -1, blinkHoldTime = -1, blinkOutTime = -1;
};

}  // namespace Quorvel
