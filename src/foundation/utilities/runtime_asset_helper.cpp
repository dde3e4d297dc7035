/*
 * Creates, writes and deletes files and folders, mostly through the error_code forms of
 * std::filesystem, which return a failure instead of throwing it. Deleting a folder works depth
 * first: its entries go before the folder itself, and each is judged by its own status, not by
 * that of a link's target.
 */
#include "foundation/utilities/runtime_asset_helper.h"

#include <filesystem>
#include <fstream>

#include "platform/io/http/web_request.h"
#include "platform/objects/log.h"
#include "platform/objects/object.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;

}  // namespace

void RuntimeAssetHelper::InsureDirectory(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  if (!folder.empty() && !fs::exists(folder, error)) fs::create_directories(folder, error);
}

bool RuntimeAssetHelper::TryWriteWebRequestData(const std::string& path, const Engine::WebRequest* request) {
  // Tested before the file is opened, because opening truncates it: an empty answer leaves an
  // existing file as it was.
  if (!request || request->Body().empty()) return false;
  const Engine::ByteSpan body = request->Body();
  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  // create_directories also returns false for a folder that already exists, so only `error` tells
  // a failure.
  if (!folder.empty() && !fs::create_directories(folder, error) && error) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  // Closing flushes what is still buffered, so a full disk may show only now; the stream has to be
  // tested after this.
  file.close();
  return static_cast<bool>(file);
}

void RuntimeAssetHelper::DeleteFile(const std::string& filePath) {
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link is still deleted, while a missing
  // file ends the call without a log entry.
  if (!fs::exists(fs::symlink_status(filePath, error))) return;
  if (!fs::remove(filePath, error) && error) Log::Error("{}", error.message());
}

void RuntimeAssetHelper::DeleteDirectory(const std::string& directoryPath) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(directoryPath, error);
  if (!fs::is_directory(status)) return;  // missing, or a link, whose target is not ours to empty
  for (const fs::directory_entry& entry : fs::directory_iterator(directoryPath, error)) {
    const fs::file_status entryStatus = entry.symlink_status(error);
    if (fs::is_directory(entryStatus)) {
      DeleteDirectory(entry.path().string());
      continue;
    }
    // Files and links alike go themselves; a read-only file is made writable first.
    if (fs::is_regular_file(entryStatus) && (entryStatus.permissions() & fs::perms::owner_write) == fs::perms::none)
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
    DeleteFile(entry.path().string());
  }
  // This removes only an empty folder. An entry that could not be deleted makes it fail too, with
  // a log entry for each folder above.
  if (!fs::remove(directoryPath, error) && error) Log::Error("{}", error.message());
}

}  // namespace Quorvel
