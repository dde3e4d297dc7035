/*
 * Hands the script state the text of its scripts out of five packs that arrive one by one. The
 * constructor installs ReadFile as the state's reader; TryAddLuaBundle stores a pack with the set
 * of its script names, and a `require` then runs through ReadFile, which claims the name from that
 * set and reads the bytes from the pack. Update lets the packs compact their buffers and checks
 * once that the login's pack is gone after the game scene was entered. The login's pack has to
 * arrive before a script of another pack can be read.
 */
#include "app/script/lua_bundle_loader.h"

#include <algorithm>

#include "foundation/tables/system_infos.h"
#include "foundation/text/text_edit.h"
#include "foundation/time/srp_time.h"
#include "loading/packs/lua_lzma_bundles.h"
#include "loading/tables/lua_confuse.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"
#include "platform/script/script_state.h"

namespace Quorvel {
namespace {

using Names = ScriptPackNames;

constexpr int kLoginPackCheckSeconds = 30;
/// Precompiled chunks begin with this byte, and no source text can.
constexpr char kPrecompiledMark = '\033';

// Turns "Game/UI/Login.View.lua" into "login": the folders go, then everything from the first dot
// on, then the case. Without a slash rfind gives npos, and adding 1 wraps it to 0, so nothing is
// cut; without a dot the whole name stays.
std::string ScriptNameOf(std::string_view fileName) {
  fileName.remove_prefix(fileName.rfind('/') + 1);
  return ToLower(fileName.substr(0, fileName.find('.')));
}

}  // namespace

// The table fixes the search order and names the string pool of those packs that have one; for the
// others that field stays empty and no script is run on arrival. The packs themselves come later,
// through TryAddLuaBundle.
LuaBundleLoader::LuaBundleLoader(ScriptState& luaState, bool allowPrecompiled)
    : luaState(&luaState),
      allowPrecompiled(allowPrecompiled),
      bundles{{{Names::loginLuaLzmaName, "login_strpool"},
               {Names::xinshouLuaLzmaName, "xinshou_strpool"},
               {Names::gameCfgLuaLzmaName},
               {Names::gameLuaLzmaName},
               {Names::miscLuaLzmaName, "game_strpool"}}} {
  // The reader captures this object's address, which is why the class cannot be copied and why
  // Dispose must take the reader out again.
  luaState.reader = [this](std::string_view fileName) { return ReadFile(fileName); };
  WebGLLuaConfuse::isReadLuaInAssetBundle = true;
}

LuaBundleLoader::~LuaBundleLoader() { Dispose(); }

// The exchange clears the pointer first, so a second call, such as the destructor's after an
// explicit Dispose, finds null and leaves the state alone. Texts that ReadFile returned point into
// the packs and end with them.
void LuaBundleLoader::Dispose() {
  if (ScriptState* state = std::exchange(luaState, nullptr)) state->reader = nullptr;
  for (Bundle& bundle : bundles) bundle.pack.reset();
}

// The common gate for reading, requiring and releasing. It turns false for good after Dispose, as
// the state is then null.
bool LuaBundleLoader::ReadLuaFileInBundle() const { return luaState && SystemInfos::GetIsAssetBundle(); }

void LuaBundleLoader::TryAddLuaBundle(std::string_view bundleName, std::unique_ptr<LuaLzmaBundle> pack) {
  Bundle* bundle = Find(bundleName);
  // An unknown name or a second pack under a name already filled is ignored, and the pack passed
  // in is destroyed on return.
  if (!luaState || !bundle || bundle->pack) return;
  bundle->pack = std::move(pack);
  bundle->isRemoved = false;
  // A pack that comes back after its removal keeps the names left over from its first time.
  // Scripts already served are not offered again, and the string pool does not run twice.
  if (bundle->waitingScripts) return;

  const std::vector<std::string>& names = bundle->pack->GetAllAssetNames();
  bundle->waitingScripts.emplace(names.begin(), names.end());
  // Must stay last: the call comes back through `require` into ReadFile, which needs both the pack
  // and its names in place.
  if (!bundle->stringPoolScript.empty()) RequireLuaFile(bundle->stringPoolScript);
}

std::optional<std::string_view> LuaBundleLoader::ReadFile(std::string_view fileName) {
  const auto hasArrived = [](const Bundle& bundle) { return bundle.waitingScripts.has_value(); };
  // Gives nothing without logging when packs are not in use or none has arrived yet; the failures
  // below log their reason, apart from a pack that returns no bytes.
  if (!ReadLuaFileInBundle() || std::ranges::none_of(bundles, hasArrived)) return std::nullopt;
  if (!hasArrived(*Find(Names::loginLuaLzmaName))) {
    Log::Error("[LuaBundleLoader] BigBug,  loginAB还没有初始完毕？不符合预期， {}", fileName);
    return std::nullopt;
  }

  const std::string scriptName = ScriptNameOf(fileName);
  // The script counts as served from here on, even if a check below turns it down, so a repeated
  // request moves on to the next pack with that name.
  Bundle* bundle = Claim(scriptName);
  if (!bundle || bundle->isRemoved) {
    // Only for the message: with no pack found, "login" is reported under "lua/l".
    const std::string bundleName = bundle ? std::string(bundle->name) : "lua/" + scriptName.substr(0, 1);
    Log::Error("[LuaBundleLoader] ReadFile, 不存在luaAbItem {} , {}, {}", fileName, bundleName, scriptName);
    return std::nullopt;
  }
  if (!bundle->pack) {
    Log::Error("[LuaBundleLoader] ReadFile, AB已被释放，无法再请求加载 {} , {},  {}", fileName, bundle->name,
               scriptName);
    return std::nullopt;
  }

  const std::optional<ByteSpan> bytes = bundle->pack->LoadLuaBytes(scriptName);
  if (!bytes) return std::nullopt;
  const std::string_view text = AsText(*bytes);
  if (text.starts_with(kPrecompiledMark) && !allowPrecompiled) {
    Log::Error("[LuaBundleLoader] Refused {}: it is precompiled, and allowPrecompiledScripts is off", fileName);
    return std::nullopt;
  }
  return text;
}

void LuaBundleLoader::RequireLuaFile(std::string_view scriptName) {
  // The name comes from a download, so it goes in as an argument and never as source text.
  if (ReadLuaFileInBundle()) Guarded([&] { luaState->GetFunction("require").Call(scriptName); });
}

void LuaBundleLoader::ReleaseLuaAbBuffer(std::string_view bundleName, DestroyType destroyType) {
  if (!ReadLuaFileInBundle()) return;
  const Bundle* bundle = Find(bundleName);
  if (!bundle || !bundle->pack) return Log::Error("[LuaBundleLoader] ClearLoadBuffer, 不存在luaAbItem {}", bundleName);
  // Gives back the buffer and keeps the pack, so its remaining scripts can still be requested.
  bundle->pack->ReleaseLoadedBuffer(destroyType);
}

// The names still waiting are kept on purpose: Claim goes on finding the login's entry for them,
// and ReadFile refuses them because of isRemoved. At a frame time of 100 the check falls due at
// 130.
void LuaBundleLoader::OnEnterGameScene() {
  Bundle& login = *Find(Names::loginLuaLzmaName);
  login.pack.reset();
  login.isRemoved = true;
  nextCheckLoginLuaAbUnloadStateTime = Math::ToInt(SRPTime::GetFrameTime()) + kLoginPackCheckSeconds;
}

void LuaBundleLoader::OnExtendedListCreateSucc() { ReleaseLuaAbBuffer(Names::gameLuaLzmaName, DestroyType::Immediate); }

void LuaBundleLoader::Update() {
  if (nextCheckLoginLuaAbUnloadStateTime > 0) CheckLoginPackIsGone();
  for (const Bundle& bundle : bundles) {
    if (bundle.pack) bundle.pack->TryCompactionBuffer();
  }
}

void LuaBundleLoader::CheckLoginPackIsGone() {
  // While the scripts are not read from packs the check waits: it is due again once they are.
  if (!ReadLuaFileInBundle()) return;
  if (SRPTime::GetFrameTime() < static_cast<float>(nextCheckLoginLuaAbUnloadStateTime)) return;
  // Cleared before the test, so the check reports at most once for each entry into the game scene.
  nextCheckLoginLuaAbUnloadStateTime = 0;
  // OnEnterGameScene dropped this pack, so one found here has been added again since.
  if (Find(Names::loginLuaLzmaName)->pack) {
    Log::Error("[LuaBundleLoader] 优化失效, 没有释放掉loginLuaAb，将占用额外内存, 请重新收集, {}",
               Names::loginLuaLzmaName);
  }
}

// Returns null for a name outside the table. The login's name is in it, which is why its callers
// use the result without a test.
LuaBundleLoader::Bundle* LuaBundleLoader::Find(std::string_view bundleName) {
  const auto found = std::ranges::find(bundles, bundleName, &Bundle::name);
  return found == bundles.end() ? nullptr : &*found;
}

// With "config" in two packs, the first request gets the earlier pack, the second the later one
// and the third null, because erase removes the name as it finds it. Packs that never arrived have
// no set and are passed over.
LuaBundleLoader::Bundle* LuaBundleLoader::Claim(std::string_view scriptName) {
  const std::string name(scriptName);
  for (Bundle& bundle : bundles) {
    if (bundle.waitingScripts && bundle.waitingScripts->erase(name) > 0) return &bundle;
  }
  return nullptr;
}

}  // namespace Quorvel
