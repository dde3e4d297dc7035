#pragma once

#include <sys/types.h>

#include <filesystem>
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

  /// The exit status, or nothing if it still runs after that long.
  std::optional<int> Wait(int seconds = 180);
  /// False if it ends, or the time passes, before it has written `text`.
  bool WaitForOutput(std::string_view text, int seconds = 180);
  /// Gives it no chance to tidy up.
  void Kill();

  std::string Output() const;

 private:
  bool HasEnded();

  std::filesystem::path outputFile_;
  pid_t id_ = -1;
  std::optional<int> status_;
};

}  // namespace Quorvel
