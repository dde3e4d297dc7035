/*
 * Starts a program in a folder of its own with its output going to a log file, and lets a test
 * wait for its end or for a text in that log. Waits are limited by the processor time the child
 * has used, not by the clock, so a busy machine does not cut them short. Once the exit status is
 * stored, the process id is not waited for or signalled again.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/io/files.h"

namespace Quorvel {
namespace {

constexpr int kCannotRun = 127;
/// A process that spends no processor time for this long waits for something that will not come.
constexpr auto kIdleLimit = std::chrono::seconds(60);

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& folder)
    : outputFile_(folder / "output.log") {
  std::filesystem::create_directories(folder);
  std::vector<char*> arguments;
  // The pointers refer to the strings in command, and the list is finished before the fork, so the
  // child need not allocate.
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  const int output = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);

  id_ = fork();
  if (id_ == 0) {
    // The child is killed when the thread that started it ends, so none is left behind by a crash.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    closefrom(STDERR_FILENO + 1);  // Or it would keep the test server's sockets open.
    if (chdir(folder.c_str()) == 0) execvp(arguments[0], arguments.data());
    _exit(kCannotRun);
  }
  close(output);
  if (id_ < 0) status_ = kCannotRun;
}

bool ChildProcess::HasEnded() {
  int status = 0;
  if (!status_ && waitpid(id_, &status, WNOHANG) == id_) {
    // An exit code is stored as it is; a death by signal is stored as kSignalled plus the signal's
    // number.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalled + WTERMSIG(status);
  }
  return status_.has_value();
}

double ChildProcess::ProcessorSeconds() {
  // The fields after the name, which may hold spaces, count from its closing parenthesis: user and system time are
  // the 12th and 13th, in clock ticks.
  std::string stat;
  std::getline(std::ifstream(fmt::format("/proc/{}/stat", id_)), stat);  // Its size reads as 0.
  // With no parenthesis, rfind gives npos, and npos + 1 wraps to 0. An empty text then leaves the
  // last known time in place, as after the process has been reaped.
  std::istringstream fields(stat.substr(std::min(stat.rfind(')') + 1, stat.size())));
  std::string skipped;
  for (int field = 0; field < 11; ++field) fields >> skipped;
  long user = 0, system = 0;
  if (fields >> user >> system) processorSeconds_ = double(user + system) / double(sysconf(_SC_CLK_TCK));
  return processorSeconds_;
}

bool ChildProcess::PollWhileWorking(int processorSeconds, const std::function<bool()>& done) {
  double spent = ProcessorSeconds();
  auto lastWork = std::chrono::steady_clock::now();
  while (!done()) {
    const double now = ProcessorSeconds();
    // Giving up only returns false; the process goes on running.
    if (now >= processorSeconds) return false;
    if (now > spent) {
      spent = now;
      lastWork = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastWork > kIdleLimit) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::optional<int> ChildProcess::Wait(int processorSeconds) {
  PollWhileWorking(processorSeconds, [this] { return HasEnded(); });
  // Empty if the wait was given up before the process ended.
  return status_;
}

bool ChildProcess::WaitForOutput(std::string_view text, int processorSeconds) {
  const auto isWritten = [&] { return Output().find(text) != std::string::npos; };
  PollWhileWorking(processorSeconds, [&] { return HasEnded() || isWritten(); });
  // Looks once more, since the text may have been written just before the process ended.
  return isWritten();
}

void ChildProcess::Kill() {
  // Checking first also reaps an ended process, so the signal cannot reach a stranger that was
  // given the same id.
  if (HasEnded()) return;
  kill(id_, SIGKILL);
  int status = 0;
  if (waitpid(id_, &status, 0) == id_) status_ = kSignalled + SIGKILL;
}

std::string ChildProcess::Output() const { return Engine::ReadTextFile(outputFile_).ValueOr({}); }

}  // namespace Quorvel
