#pragma once

#include <functional>

namespace Quorvel {

/// The clock of a fade out or in, with a callback at its end. Starting one direction while the other runs ends the
/// other at once; what that does to the materials is the owner's, told through its hooks. A time of 0 or less never
/// advances. Shared by the actor's fade effect and the template-configured fade.
class FadeTimer {
 public:
  using Callback = std::function<void()>;

  /// What the owner does at each point of the fade.
  class Owner {
   public:
    /// A running fade-out is ended by a fade-in; before the fade-out's callback.
    virtual void OnFadeoutCut() = 0;
    /// A running fade-in is ended by a fade-out; before the fade-in's callback.
    virtual void OnFadeinCut() = 0;
    /// Each step, before the clock moves.
    virtual void SetFadeAlpha(float alpha) = 0;
    /// After the completing fade's callback.
    virtual void OnFadeComplete() = 0;

   protected:
    ~Owner() = default;
  };

  void StartFadeout(float time, Callback callback, Owner& owner);
  void StartFadein(float time, Callback callback, Owner& owner);
  /// One frame of `deltaTime`; nothing when no fade runs.
  void Step(float deltaTime, Owner& owner);
  /// Both clocks off, both callbacks dropped uncalled.
  void Reset();

  bool IsFadingOut() const { return fadeout > 0; }
  bool IsFadingIn() const { return fadein > 0; }

  float fadeout = -1, fadeoutTotal = -1, fadein = -1, fadeinTotal = -1;
  Callback fadeoutCallback, fadeinCallback;
};

}  // namespace Quorvel
