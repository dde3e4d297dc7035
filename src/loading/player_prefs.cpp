/*
 * Sends each read or write of a stored setting to the page's store or to the engine's settings,
 * and keeps a tally of the traffic. The choice is made anew on each call from the current host and
 * the store given to Initialize. Initialize also hooks the integer and text calls into
 * SRPPlayerPrefs, so code that goes through those hooks ends up here and is counted too.
 */
#include "loading/player_prefs.h"

#include "foundation/tables/host_choice.h"
#include "foundation/tables/srp_player_prefs.h"
#include "platform/canvas/text/utf16.h"
#include "platform/io/stored_settings.h"

namespace Quorvel {
namespace {

using Engine::StoredSettings;

constexpr size_t kNumberSize = 4;

PrefsStore* pageStore = nullptr;

// Null means the engine's settings serve, either because the host is not Web or because no store
// was given.
PrefsStore* WebStore() { return HostChoice::IsWeb() ? pageStore : nullptr; }

void Count(size_t size) {
  ++WebGLPlayerPrefs::totalTimes;
  WebGLPlayerPrefs::totalSize += static_cast<int64_t>(size);
}

}  // namespace

void WebGLPlayerPrefs::Initialize(PrefsStore* webStore) {
  pageStore = webStore;
  SRPPlayerPrefs::getIntAction = GetInt;
  SRPPlayerPrefs::setIntAction = SetInt;
  SRPPlayerPrefs::getStringAction = GetString;
  SRPPlayerPrefs::setStringAction = SetString;
}

void WebGLPlayerPrefs::SetInt(std::string_view key, int32_t value) {
  Count(kNumberSize);
  WebStore() ? WebStore()->SetInt(key, value) : StoredSettings::SetInt(key, value);
}

int32_t WebGLPlayerPrefs::GetInt(std::string_view key, int32_t fallback) {
  Count(kNumberSize);
  return WebStore() ? WebStore()->GetInt(key, fallback) : StoredSettings::GetInt(key, fallback);
}

void WebGLPlayerPrefs::SetFloat(std::string_view key, float value) {
  Count(kNumberSize);
  WebStore() ? WebStore()->SetFloat(key, value) : StoredSettings::SetFloat(key, value);
}

float WebGLPlayerPrefs::GetFloat(std::string_view key, float fallback) {
  Count(kNumberSize);
  return WebStore() ? WebStore()->GetFloat(key, fallback) : StoredSettings::GetFloat(key, fallback);
}

void WebGLPlayerPrefs::SetString(std::string_view key, std::string_view value) {
  // Counts UTF-16 units, not the bytes of `value`: "é1" is three bytes in UTF-8 but counts as 2.
  Count(Engine::ToUtf16(value).size());
  WebStore() ? WebStore()->SetString(key, value) : StoredSettings::SetString(key, value);
}

std::string WebGLPlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  std::string value = WebStore() ? WebStore()->GetString(key, fallback) : StoredSettings::GetString(key, fallback);
  // Counted after the read, since the size is that of the text returned, which may be the
  // fallback.
  Count(Engine::ToUtf16(value).size());
  return value;
}

void WebGLPlayerPrefs::DeleteKey(std::string_view key) {
  // Adds to the number of calls but not to the size.
  Count(0);
  WebStore() ? WebStore()->DeleteKey(key) : StoredSettings::DeleteKey(key);
}

bool WebGLPlayerPrefs::HasKey(std::string_view key) {
  Count(0);
  return WebStore() ? WebStore()->HasKey(key) : StoredSettings::HasKey(key);
}

void WebGLPlayerPrefs::Save() {
  // The page's store has no save of its own, so on Web this still saves the engine's settings. The
  // call is not counted.
  if (!HostChoice::IsWeixin()) StoredSettings::Save();
}

}  // namespace Quorvel
