#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/bytes.h"
#include "platform/io/result.h"

// Whole-file operations on UTF-8 paths. None of them throws, and all may be called from any thread.
namespace Engine {

Result<Bytes> ReadFile(const std::string& path);
Result<std::string> ReadTextFile(const std::string& path);

/// Creates missing folders, writes under a temporary name and renames: whenever the process is killed, `path` holds
/// either its old content or all of the new.
Result<> WriteFile(const std::string& path, ByteSpan content);
Result<> WriteTextFile(const std::string& path, std::string_view text);

/// True for a regular file only.
bool FileExists(const std::string& path);
/// The length in bytes, or nothing when `path` is not a regular file.
std::optional<uint64_t> FileSize(const std::string& path);
/// False when there was nothing to remove, or it could not be removed.
bool RemoveFile(const std::string& path);

bool FolderExists(const std::string& path);
/// Creates the folder with all its missing parents. One that exists already is fine.
Result<> CreateFolder(const std::string& path);

/// Joins a name that came from outside to `folder`. Gives nothing unless the normalised result lies strictly inside
/// the folder: absolute names, names that climb out with ".." and names holding a NUL are refused.
std::optional<std::string> PathInside(const std::string& folder, std::string_view name);

}  // namespace Engine
