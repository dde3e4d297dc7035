/*
 * Counts a fade down by the time given to Step and hands its owner the matching alpha. A clock
 * above 0 is running; starting one direction turns the other off, so at most one runs. Callbacks
 * run inside these calls and may start another fade.
 */
#include "render/actors/fade_timer.h"

#include <utility>

namespace Quorvel {
namespace {

// Taken out of its slot first: the callback may start the next fade.
void CallOnce(FadeTimer::Callback& slot) {
  if (auto callback = std::exchange(slot, nullptr)) callback();
}

}  // namespace

void FadeTimer::StartFadeout(float time, Callback callback, Owner& owner) {
  fadeoutCallback = std::move(callback);
  fadeout = fadeoutTotal = time;
  if (fadein > 0) {
    fadein = fadeinTotal = -1;
    owner.OnFadeinCut();
    CallOnce(fadeinCallback);
  }
}

void FadeTimer::StartFadein(float time, Callback callback, Owner& owner) {
  fadeinCallback = std::move(callback);
  fadein = fadeinTotal = time;
  if (fadeout > 0) {
    fadeout = fadeoutTotal = -1;
    owner.OnFadeoutCut();
    CallOnce(fadeoutCallback);
  }
}

void FadeTimer::Step(float deltaTime, Owner& owner) {
  if (fadeout > 0) {
    // A total of 1 in steps of 0.25 gives 1, 0.75, 0.5, 0.25.
    owner.SetFadeAlpha(fadeout / fadeoutTotal);
    fadeout -= deltaTime;
    if (fadeout > 0) return;
    // Cleared before the callback, so that a fade started there is not wiped.
    fadeout = fadeoutTotal = -1;
    CallOnce(fadeoutCallback);
    owner.OnFadeComplete();
  } else if (fadein > 0) {
    owner.SetFadeAlpha(1 - fadein / fadeinTotal);
    fadein -= deltaTime;
    if (fadein > 0) return;
    fadein = fadeinTotal = -1;
    CallOnce(fadeinCallback);
    owner.OnFadeComplete();
  }
}

void FadeTimer::Reset() {
  fadeout = fadeoutTotal = fadein = fadeinTotal = -1;
  fadeoutCallback = nullptr;
  fadeinCallback = nullptr;
}

}  // namespace Quorvel
