#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// A file XORed with a repeating key. The key starts over in every call, so files are read and written whole.
class EncryptStream {
 public:
  EncryptStream(std::string path, Bytes key) : path_(std::move(path)), encryptKey_(std::move(key)) {}

  void SetEncryptKey(Bytes key) { encryptKey_ = std::move(key); }
  Result<Bytes> Read() const;
  /// XORs `content` in place, then replaces the file with it.
  Result<> Write(std::span<uint8_t> content) const;

 private:
  void Apply(std::span<uint8_t> content) const;

  std::string path_;
  Bytes encryptKey_;
};

/// Reads package files that a channel has had obscured with its key. With no key, protection is off.
class EncryptMgr {
 public:
  /// Takes the channel's key text. An empty one switches protection off; so does a malformed one, which is logged.
  static void InitEncryptKey(std::string_view keyText);
  /// Reads decimal byte values separated by ",".
  static std::optional<Bytes> CalcEncryptKey(std::string_view keyText);
  static bool IsEncryptAsset();

  /// The plain text of a protected file; empty when protection is off or the file is missing.
  static std::string ReadEncryptFile(const std::string& path);
  /// Makes a plain copy of a protected package file in the data folder, once, and returns its path.
  /// Empty when protection is off, or the file is missing or lies outside the package.
  static std::string DecryptAgentAssets(const std::string& path);

  // No channel renames its files, so there are no aliases; scripts still ask.
  static void LoadAliasResPathMap() {}
  static std::string GetAliasResPath(const std::string& path) { return path; }
  static std::string GetEncryptPath(const std::string& /*path*/) { return {}; }
};

}  // namespace Quorvel
