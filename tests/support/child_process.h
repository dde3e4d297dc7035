#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel {

/// A program that a test runs. It never outlives this object, nor the test's process.
class ChildProcess {
 public:
  /// The exit status of a process that a signal ended is this plus the signal's number.
  static constexpr int kSignalled = 128;

  /// Runs `command` in `folder`, where both its output streams go to the file "output.log".
  ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& folder);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Kill(); }

  /// The exit status, or nothing if it still runs once it hangs: once it has spent that much processor time in all,
  /// or has spent none for a minute. The wall clock does not count, so a busy machine only makes a wait longer.
  std::optional<int> Wait(int processorSeconds = 180);
  /// False if it ends, or hangs as `Wait` counts it, before it has written `text`.
  bool WaitForOutput(std::string_view text, int processorSeconds = 180);
  /// Gives it no chance to tidy up.
  void Kill();

  std::string Output() const;

 private:
  bool HasEnded();
  /// Polls until `done` holds, or the process hangs as `Wait` counts it.
  bool PollWhileWorking(int processorSeconds, const std::function<bool()>& done);
  /// What the process has spent so far, in all its threads; the last figure read once it has ended.
  double ProcessorSeconds();

  std::filesystem::path outputFile_;
  pid_t id_ = -1;
  std::optional<int> status_;
  double processorSeconds_ = 0;
};

}  // namespace Quorvel
