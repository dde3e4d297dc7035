#pragma once

#include <string>

#include "platform/tween/tweens.h"

// Tweens of widgets, each for the classic widget and the entity component alike. Once the widget is gone their steps
// do nothing; they still run to their end and complete. An empty callback is skipped.
namespace Engine {

template <class Graphic>
Tween& DOColor(Graphic& graphic, Color end, float duration) {
  return Tweens::Property(graphic, &Graphic::GetColor, &Graphic::SetColor, end, duration).SetTarget(&graphic);
}

/// Only the alpha of its colour.
template <class Graphic>
Tween& DOFadeColor(Graphic& graphic, float end, float duration) {
  const auto get = [](Graphic& target) { return target.GetColor().a; };
  const auto set = [](Graphic& target, float alpha) { target.SetColor(target.GetColor().WithAlpha(alpha)); };
  return Tweens::Property(graphic, get, set, end, duration).SetTarget(&graphic);
}

template <class Image>
Tween& DOFillAmount(Image& image, float end, float duration) {
  return Tweens::Property(image, &Image::FillAmount, &Image::SetFillAmount, Math::Clamp01(end), duration)
      .SetTarget(&image);
}

/// Counts in the text, in whole numbers.
template <class Text>
Tween& DoNumberTo(Text& text, int64_t from, int64_t to, float duration, Tween::Callback complete) {
  const auto show = [](Text& target, int64_t number) { target.SetText(std::to_string(number)); };
  return Tweens::PropertyFromTo(text, show, from, to, duration).OnComplete(std::move(complete));
}

/// Leaves the text alone: `onUpdate` is to write it.
template <class Text>
Tween& DoFloatNumberTo(Text&, float from, float to, float duration, Tween::Callback complete,
                       std::function<void(float)> onUpdate) {
  const auto step = [onUpdate = std::move(onUpdate)](float value) {
    if (onUpdate) onUpdate(value);
  };
  return Tweens::FromTo(from, to, duration, step).OnComplete(std::move(complete));
}

template <class Shadow>
Tween& DoEffectDistance(Shadow& shadow, Vector2 from, Vector2 to, float duration, Tween::Callback complete) {
  return Tweens::PropertyFromTo(shadow, &Shadow::SetEffectDistance, from, to, duration).OnComplete(std::move(complete));
}

template <class Shadow>
Tween& DoEffectColor(Shadow& shadow, Color from, Color to, float duration, Tween::Callback complete) {
  return Tweens::PropertyFromTo(shadow, &Shadow::SetEffectColor, from, to, duration).OnComplete(std::move(complete));
}

}  // namespace Engine
