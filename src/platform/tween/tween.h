#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/objects/object.h"
#include "platform/tween/ease.h"

namespace Engine {

enum class LoopType {
  Restart,
  Yoyo,         ///< Every other loop runs backwards.
  Incremental,  ///< Each loop carries on from where the last ended.
};

/// A change over time, or a sequence of them. `Tweens` makes, advances and owns tweens; keep a `Ref<Tween>`, which
/// reads as null once the tween has completed or was killed. Its callbacks may start and kill any tween.
class Tween : public Object {
  ENGINE_OBJECT(Tween, Object);

 public:
  using Callback = std::function<void()>;
  /// Applies the eased progress: 0 at the start, 1 at the end.
  using Step = std::function<void(float progress, bool snapping)>;

  static constexpr int kEndless = -1;

  Tween& SetEase(Ease value);
  Tween& SetDelay(float seconds);
  /// A negative count loops for ever.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Ignores the time scale.
  Tween& SetUnscaled(bool value = true);
  /// Rounds floats and vectors to whole numbers.
  Tween& SetSnapping(bool value = true);
  /// Without auto-kill a completed tween stays, paused, and can be played again.
  Tween& SetAutoKill(bool value = true);
  /// Lets `Tweens` use this tween's storage for a later one.
  Tween& SetRecyclable(bool value = true);
  /// The target and the id are what `Tweens::Kill` and its like select by; they do not affect the tween's life.
  Tween& SetTarget(Object* object);
  Tween& SetId(Object* object);
  /// Called after each step.
  Tween& OnUpdate(Callback callback);
  Tween& OnComplete(Callback callback);

  /// Ties the tween to an entity node: `isNodeValid` is asked before each step, and once it says no the tween is
  /// killed without completing.
  Tween& BindToNode(std::function<bool()> isNodeValid);
  /// A sequence is valid while all of its tweens are; its own binding does not count.
  bool IsRGUIValid() const;

  void Play();
  void Pause();
  /// Both answer whether anything changed.
  bool PlayForward();
  bool PlayBackwards();
  void Restart();
  /// Jumps to the end and calls the completion. An endless tween has no end and is left alone.
  void Complete();
  /// A member of a sequence ends only with its sequence.
  void Kill(bool complete = false);

  bool IsPlaying() const { return state_.isPlaying; }
  bool IsComplete() const { return state_.isComplete; }
  /// Of one loop, in seconds.
  float Duration() const { return state_.duration; }

  // For a sequence that has not started; ignored otherwise. The sequence takes the member over.

  Tween& Append(Tween& member);
  /// Starts together with the member appended last.
  Tween& Join(Tween& member);
  Tween& Insert(float time, Tween& member);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(Callback callback);

 private:
  friend class Tweens;

  struct Member {
    Tween* tween;
    float start;
  };

  template <class Field, class Value>
  Tween& Set(Field& field, Value&& value) {
    field = std::forward<Value>(value);
    return *this;
  }

  bool AcceptsMembers() const;
  bool PlayTowards(bool backwards);
  void Advance(float deltaTime);
  /// Shows the state at `time`, counted from the start of the first loop. A silent seek calls no callbacks.
  void Seek(double time, bool isSilent);
  void SeekMembers(double time, bool isSilent);
  void SeekSequence(int64_t loop, float time, bool isSilent);
  void Finish();
  /// Ends the tween and its members. Their callbacks stay until the sweep, since one of them may be running.
  void Retire();
  double TotalDuration() const;

  /// Everything that a recycled tween forgets.
  struct State {
    Step step;
    std::shared_ptr<const Callback> onUpdate;
    std::shared_ptr<const Callback> onComplete;
    std::function<bool()> isNodeValid;
    Ref<Object> target;
    Ref<Object> id;
    std::vector<Member> members;
    double position = 0;
    /// Where the members were last shown; before their start at first.
    double membersTime = -1;
    int64_t membersLoop = 0;
    float duration = 0;
    float delay = 0;
    float delayWaited = 0;
    float lastAppendTime = 0;
    int loops = 1;
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    bool isSequence = false;
    bool isMember = false;
    bool isActive = true;
    bool isPlaying = true;
    bool isBackwards = false;
    bool isComplete = false;
    bool hasStarted = false;
    bool isUnscaled = false;
    bool snapping = false;
    bool autoKill = true;
    bool isRecyclable = false;
  };

  State state_;
};

}  // namespace Engine
