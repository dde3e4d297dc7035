#include "tests/support/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/io/files.h"

namespace Quorvel {
namespace {

constexpr int kCannotRun = 127;

bool PollUntil(int seconds, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& folder)
    : outputFile_(folder / "output.log") {
  std::filesystem::create_directories(folder);
  std::vector<char*> arguments;
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  const int output = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);

  id_ = fork();
  if (id_ == 0) {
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
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalled + WTERMSIG(status);
  }
  return status_.has_value();
}

std::optional<int> ChildProcess::Wait(int seconds) {
  PollUntil(seconds, [this] { return HasEnded(); });
  return status_;
}

bool ChildProcess::WaitForOutput(std::string_view text, int seconds) {
  const auto isWritten = [&] { return Output().find(text) != std::string::npos; };
  PollUntil(seconds, [&] { return HasEnded() || isWritten(); });
  return isWritten();
}

void ChildProcess::Kill() {
  if (HasEnded()) return;
  kill(id_, SIGKILL);
  Wait();
}

std::string ChildProcess::Output() const { return Engine::ReadTextFile(outputFile_).ValueOr({}); }

}  // namespace Quorvel
