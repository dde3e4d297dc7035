#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// What a routine can `co_await`, besides another Routine. Each resumes in a later pass of the frame loop at the
/// earliest.
struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  float value;
};
struct RealSeconds {
  float value;
};
/// Asked once a frame.
struct Until {
  explicit Until(std::function<bool()> condition) : done(std::move(condition)) {}
  std::function<bool()> done;
};
/// Work that tells when it is done, such as a WebRequest. It must outlive the wait.
template <class Work>
concept Pending = requires(const Work& work) {
  work.IsDone();
};

namespace Detail {
struct RoutineRun;
void Suspend(RoutineRun& run, NextFrame);
void Suspend(RoutineRun& run, EndOfFrame);
void Suspend(RoutineRun& run, Seconds wait);
void Suspend(RoutineRun& run, RealSeconds wait);
void Suspend(RoutineRun& run, Until wait);
void SetCurrent(RoutineRun& run, std::coroutine_handle<> current);
}  // namespace Detail

/// Work spread over frames: the result of a coroutine, which does nothing until a RoutineHost starts it or another
/// routine awaits it. Stopping one destroys its locals.
///
/// Take parameters by value, and write routines as functions: a lambda's captures are gone after its first wait.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Detail::RoutineRun* run = nullptr;
    std::coroutine_handle<> caller;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() { return {}; }
    std::suspend_always final_suspend() noexcept {
      Detail::SetCurrent(*run, caller);
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <class Wait>
    requires(!Pending<Wait>) std::suspend_always await_transform(Wait wait) {
      Detail::Suspend(*run, std::move(wait));
      return {};
    }
    std::suspend_always await_transform(const Pending auto& work) {
      return await_transform(Until([&work] { return work.IsDone(); }));
    }
    Routine await_transform(Routine inner) { return inner; }
  };

  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
  ~Routine() {
    if (frame_) frame_.destroy();
  }

  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<promise_type> caller) {
    frame_.promise().run = caller.promise().run;
    frame_.promise().caller = caller;
    Detail::SetCurrent(*caller.promise().run, frame_);
  }
  void await_resume() const {
    if (frame_.promise().error) std::rethrow_exception(frame_.promise().error);
  }

 private:
  friend class RoutineHost;
  explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

  std::coroutine_handle<promise_type> frame_;
};

/// Names one started routine. Zero is none.
using RoutineId = uint64_t;

/// Runs routines, which end with it. An exception in one is logged and ends that routine.
class RoutineHost {
 public:
  RoutineHost() = default;
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;
  ~RoutineHost() { StopAll(); }

  /// Runs the routine up to its first wait, inside this call.
  RoutineId Start(Routine routine);
  /// A routine that stops itself runs on to its next wait and ends there.
  void Stop(RoutineId id);
  void StopAll();
  bool IsRunning(RoutineId id) const;

 private:
  friend class PlayerLoop;
  static void ResumeDue(bool atEndOfFrame);

  /// Made by the first start: most hosts never run a routine, and a pointer keeps every behaviour 16 bytes smaller.
  std::unique_ptr<std::vector<std::shared_ptr<Detail::RoutineRun>>> runs_;
};

}  // namespace Engine
