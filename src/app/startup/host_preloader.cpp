/*
 * Lets the client and the host's page share the start-up work through flags and one text kept in
 * WebGLPlayerPrefs. The loader first asks whether the page has sent the query and then either
 * takes its answer or notes its own request. Clear drops all the keys when the load is stopped.
 */
#include "app/startup/host_preloader.h"

#include "foundation/tables/host_choice.h"
#include "loading/player_prefs.h"

namespace Quorvel {
namespace {

constexpr std::string_view kClientAskedKey = "CS_START_REQUIRE_QUERY_FLAG_KEY";
constexpr std::string_view kPageAskedKey = "JS_START_REQUIRE_QUERY_FLAG_KEY";
constexpr std::string_view kAnswerKey = "PRELOAD_QUERY_DATA_CACHE_KEY";
constexpr std::string_view kPacksStartedKey = "PRELOAD_ASSET_START_FLAG_KEY";
constexpr std::string_view kInitCfgEndedKey = "PRELOAD_INIT_CFG_END_FLAG_KEY";
constexpr std::string_view kInitResEndedKey = "PRELOAD_INIT_RES_END_FLAG_KEY";
constexpr std::string_view kLuaLoginEndedKey = "PRELOAD_LUA_LOGIN_END_FLAG_KEY";

bool HostPreloads() { return HostChoice::IsWeixin() || HostChoice::IsAlipay(); }

// Any step but the two named here gets the login key, so pass pack steps only.
std::string_view EndKey(LoadStepType step) {
  if (step == LoadStepType::InitCfgLzma) return kInitCfgEndedKey;
  return step == LoadStepType::InitResLzma ? kInitResEndedKey : kLuaLoginEndedKey;
}

}  // namespace

bool HostPreloader::HasAsked() { return HostPreloads() && WebGLPlayerPrefs::GetInt(kPageAskedKey) == 1; }

std::optional<std::string> HostPreloader::TakeAnswer() {
  std::string answer = WebGLPlayerPrefs::GetString(kAnswerKey);
  if (answer.empty()) return std::nullopt;
  WebGLPlayerPrefs::DeleteKey(kAnswerKey);
  return answer;
}

void HostPreloader::NoteClientAsked() { WebGLPlayerPrefs::SetInt(kClientAskedKey, 1); }

bool HostPreloader::IsFetching(LoadStepType step) {
  // Without the start flag the client fetches the pack itself.
  return HostPreloads() && WebGLPlayerPrefs::HasKey(kPacksStartedKey) && !WebGLPlayerPrefs::HasKey(EndKey(step));
}

// A page flag left at 1 after its answer was taken would keep the next load waiting.
void HostPreloader::Clear() {
  for (const std::string_view key : {kClientAskedKey, kPageAskedKey, kAnswerKey, kPacksStartedKey, kInitCfgEndedKey,
                                     kInitResEndedKey, kLuaLoginEndedKey}) {
    WebGLPlayerPrefs::DeleteKey(key);
  }
}

}  // namespace Quorvel
