#include "foundation/files/encrypt_mgr.h"

#include "foundation/text/text_edit.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

/// Empty while protection is off.
Bytes channelKey;

std::optional<uint8_t> ParseByte(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return TryParseNumber<uint8_t>(text);
}

}  // namespace

Result<Bytes> EncryptStream::Read() const {
  Result<Bytes> content = ReadFile(path_);
  if (content) Apply(*content);
  return content;
}

Result<> EncryptStream::Write(std::span<uint8_t> content) const {
  Apply(content);
  return WriteFile(path_, content);
}

void EncryptStream::Apply(std::span<uint8_t> content) const {
  if (encryptKey_.empty()) return;
  for (size_t i = 0; i < content.size(); ++i) content[i] ^= encryptKey_[i % encryptKey_.size()];
}

void EncryptMgr::InitEncryptKey(std::string_view keyText) {
  channelKey = CalcEncryptKey(keyText).value_or(Bytes{});
  if (channelKey.empty() && !keyText.empty()) Log::Error("[EncryptMgr] InitEncryptKey, 密钥格式不对");
}

std::optional<Bytes> EncryptMgr::CalcEncryptKey(std::string_view keyText) {
  Bytes key;
  for (;;) {
    const size_t comma = keyText.find(',');
    const std::optional<uint8_t> value = ParseByte(keyText.substr(0, comma));
    if (!value) return std::nullopt;
    key.push_back(*value);
    if (comma == keyText.npos) return key;
    keyText.remove_prefix(comma + 1);
  }
}

bool EncryptMgr::IsEncryptAsset() { return !channelKey.empty(); }

std::string EncryptMgr::ReadEncryptFile(const std::string& path) {
  if (!IsEncryptAsset()) return {};
  const Result<Bytes> content = EncryptStream(path, channelKey).Read();
  return content ? std::string(AsText(*content)) : "";
}

std::string EncryptMgr::DecryptAgentAssets(const std::string& path) {
  const std::string packagePrefix = Folders::Package() + "/";
  if (!IsEncryptAsset() || !path.starts_with(packagePrefix) || !FileExists(path)) return {};
  const std::string name = path.substr(packagePrefix.size());
  const std::optional<std::string> target = PathInside(Folders::Data() + "/AgentAssets", name);
  if (!target || !PathInside(Folders::Package(), name)) return {};
  if (FileExists(*target)) return *target;

  Result<Bytes> content = ReadFile(path);
  const Result<> written = content ? EncryptStream(*target, channelKey).Write(*content) : Failure{content.Error()};
  if (written) return *target;
  Log::Error("[EncryptMgr] DecryptAgentAssets, {}", written.Error());
  return {};
}

}  // namespace Quorvel
