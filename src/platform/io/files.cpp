/*
 * Reads and writes whole files with POSIX calls, and handles folders and paths. WriteFile writes a
 * temporary file beside the target and renames it into place, so a reader of the path finds the
 * old content or the new, not a half-written mix. Results carry the system's message when a call
 * fails.
 */
#include "platform/io/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // Narrowed by the user's umask.

// Owns an open file and closes it at the end of the scope. A negative number stands for a failed
// open and is left alone.
class Descriptor {
 public:
  explicit Descriptor(int number) : number(number) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (number >= 0) close(number);
  }

  const int number;
};

// Reads `errno`, so call it before anything else that may change it.
Failure SystemError(std::string_view action, const std::string& path) {
  return Fail("cannot {} {}: {}", action, path, std::generic_category().message(errno));
}

template <class Container>
Result<Container> ReadWhole(const std::string& path) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (file.number < 0 || fstat(file.number, &status) != 0) return SystemError("read", path);
  if (!S_ISREG(status.st_mode)) return Fail("cannot read {}: not a file", path);

  Container content(static_cast<size_t>(status.st_size), 0);
  size_t filled = 0;
  while (filled < content.size()) {
    const ssize_t count = read(file.number, content.data() + filled, content.size() - filled);
    // The file has become shorter since its size was taken; the final resize drops the unfilled
    // part. Bytes added since then are not read.
    if (count == 0) break;
    // A call interrupted by a signal is simply repeated.
    if (count < 0 && errno != EINTR) return SystemError("read", path);
    if (count > 0) filled += static_cast<size_t>(count);
  }
  content.resize(filled);
  return content;
}

bool WriteWhole(const std::string& path, ByteSpan content) {
  const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode));
  if (file.number < 0) return false;
  while (!content.empty()) {
    const ssize_t count = write(file.number, content.data(), content.size());
    if (count < 0 && errno != EINTR) return false;
    // `write` may take only part of the content, so the loop goes on with the remainder.
    if (count > 0) content = content.subspan(static_cast<size_t>(count));
  }
  return true;
}

/// Unique among threads and processes, so that two writers of one file cannot mix their bytes.
std::string TemporaryName(const std::string& path) {
  static std::atomic<uint32_t> serial;
  return fmt::format("{}.{}-{}.tmp", path, getpid(), serial++);
}

}  // namespace

Result<Bytes> ReadFile(const std::string& path) { return ReadWhole<Bytes>(path); }

Result<std::string> ReadTextFile(const std::string& path) { return ReadWhole<std::string>(path); }

Result<> WriteFile(const std::string& path, ByteSpan content) {
  if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) {
    if (auto created = CreateFolder(folder); !created) return created;
  }
  // The temporary name only extends `path`, which keeps both in one folder: `rename` cannot move a
  // file to another file system.
  const std::string temporary = TemporaryName(path);
  if (WriteWhole(temporary, content) && rename(temporary.c_str(), path.c_str()) == 0) return {};

  // The message is made before the clean-up, because `unlink` may overwrite `errno`.
  Failure error = SystemError("write", path);
  RemoveFile(temporary);
  return error;
}

Result<> WriteTextFile(const std::string& path, std::string_view text) { return WriteFile(path, AsBytes(text)); }

// Only regular files count; a folder or a pipe gives false.
bool FileExists(const std::string& path) { return FileSize(path).has_value(); }

std::optional<uint64_t> FileSize(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool FolderExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// Creates missing parents too. A folder that already exists is a success.
Result<> CreateFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) return Fail("cannot create {}: {}", path, error.message());
  return {};
}

// Judges the name by its text alone, without looking at the disk. Normalising first leaves any
// ".." that climbs out at the front: "a/../b" becomes "b" and passes, while "a/../../b" becomes
// "../b" and is refused. An absolute name is refused because joining it would replace `folder`,
// and a zero byte because system calls would end the path there.
std::optional<std::string> PathInside(const std::string& folder, std::string_view name) {
  if (folder.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path relative = fs::path(name).lexically_normal();
  if (relative.empty() || relative.is_absolute() || relative == "." || *relative.begin() == "..") return std::nullopt;
  return (folder / relative).string();
}

}  // namespace Engine
