/*
 * Takes script packs through two walks over one list: the download walk fetches them, and the
 * unpack walk reads them and registers them with the script bundle loader. The state of each item
 * links the two, as unpacking waits for LoadSucc. A pack that cannot be fetched or read goes to
 * OnPackFailed, which sends the download walk back to it or ends the walks it affects with false.
 * The list has to be filled by CreateLuaAssetBundleItems before a walk has anything to do.
 */
#include "app/startup/script_pack_loader.h"

#include <algorithm>

#include "app/startup/content_failover.h"
#include "foundation/log/login_log.h"
#include "foundation/text/text_edit.h"
#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "loading/packs/lua_lzma_bundles.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {
namespace {

using Names = ScriptPackNames;

// Positions matter as well as names: Begin takes the first entry alone as the newbie range, and
// the walks index the list built in this order.
constexpr std::string_view kPackOrder[] = {Names::xinshouLuaLzmaName, Names::miscLuaLzmaName, Names::gameCfgLuaLzmaName,
                                           Names::gameLuaLzmaName};

}  // namespace

void ScriptPackLoader::Walk::Finish(bool success) {
  // The walk is inactive before its completion runs, so the completion may begin a new one on it.
  // The index stays, and the next call goes on from there.
  end = 0;
  progress = nullptr;
  if (const Complete done = std::exchange(complete, nullptr)) done(success);
}

std::string ScriptPackLoader::DownloadName(std::string_view packName, bool isOpenProfile) {
  return isOpenProfile ? ReplaceAll(packName, "lzmas/", "lzmas/profile/") : std::string(packName);
}

bool ScriptPackLoader::CreateLuaAssetBundleItems(bool isProfiling) {
  // Kept for later, since ReadLoginPack and the unpacking read their packs according to this flag.
  isOpenProfile = isProfiling;
  luaBundleItemList.clear();
  const auto& listed = WebGLAssetBundleManifest::luaAbList;
  for (const std::string_view name : kPackOrder) {
    // Looked up by the plain name even when profiling; only the download name gets the profile
    // folder.
    const auto entry = std::ranges::find(listed, name, &WebGLAssetBundleManifest::LuaAssetBundleItem::name);
    if (entry == listed.end()) {
      Log::Error("[WebGLLoader] The start-up configuration does not list {}", name);
      return false;
    }
    luaBundleItemList.push_back({name, DownloadName(name, isOpenProfile), entry->md5});
  }
  return true;
}

bool ScriptPackLoader::ReadLoginPack(std::string_view version, SharedBufferPtr buffer, std::string_view filePath) {
  auto pack = WebGLLuaLzmaBundles::ReadLzma(Names::loginLuaLzmaName, version, buffer, filePath, false, !isOpenProfile);
  if (!pack) return false;
  luaBundleLoader.TryAddLuaBundle(Names::loginLuaLzmaName, std::move(pack));
  return true;
}

void ScriptPackLoader::LoadLuaLzmaBundles(Progress progress, Complete complete, bool isXinshou) {
  // Failed packs are made ready for another try. Left in LoadFail, they would be stepped over by
  // the download walk as if they had arrived.
  for (Item& item : luaBundleItemList) {
    if (item.state == LoadState::LoadFail) item.state = LoadState::WaitLoad;
  }
  if (!Begin(download, std::move(progress), std::move(complete), isXinshou)) return;
  WebGLLoginLog::LogStep(isXinshou ? "[WebGLLoader] LoadXinshouLuaLzmaBundles"
                                   : "[WebGLLoader] LoadGameLuaLzmaBundles");
  TryUpdateLoadLuaLzmaBundle();
}

void ScriptPackLoader::DeCompressLuaLzmaBundles(Progress progress, Complete complete, bool isXinshou) {
  if (!Begin(unpack, std::move(progress), std::move(complete), isXinshou)) return;
  WebGLLoginLog::LogStep("[WebGLLoader] DeCompressLuaLzmaBundles");
  TryDecompressLoadLuaLzmaBundle();
}

bool ScriptPackLoader::Begin(Walk& walk, Progress progress, Complete complete, bool isXinshou) {
  // The newbie range ends at 1 and the full one at 4, or sooner if the list is shorter. After a
  // newbie walk the index is 1, so a second newbie call completes at once and a full call goes on
  // with the second pack.
  const size_t end = std::min(isXinshou ? 1 : std::size(kPackOrder), luaBundleItemList.size());
  if (luaBundleLoader.ReadLuaFileInBundle() && walk.index < end) {
    walk = {walk.index, end, std::move(progress), std::move(complete)};
    return true;
  }
  // The progress callback may bring this object to its end, so the reference is tested before the
  // completion is called.
  const Ref<Object> running = this;
  if (progress) progress(1);
  if (complete && running) complete(true);
  return false;
}

void ScriptPackLoader::Advance(Walk& walk) {
  ++walk.index;
  // Called through a copy, since the callback may replace or stop the walk that owns it. For the
  // same reason the walk is tested again below. With an end of 4, finishing the second pack
  // reports 0.5.
  if (const Progress progress = walk.progress) progress(static_cast<float>(walk.index) / static_cast<float>(walk.end));
  if (walk.IsActive() && walk.index >= walk.end) walk.Finish(true);
}

void ScriptPackLoader::Update() {
  TryUpdateLoadLuaLzmaBundle();
  TryDecompressLoadLuaLzmaBundle();
}

void ScriptPackLoader::Stop() {
  Recycle();
  download = {};
  unpack = {};
  for (Item& item : luaBundleItemList)
    WebGLSharedBuffers::Release(std::move(item.sharedBuffer), DestroyType::Immediate);
  luaBundleItemList.clear();
}

void ScriptPackLoader::TryUpdateLoadLuaLzmaBundle() {
  if (!download.IsActive()) return;
  const size_t index = download.index;
  Item& item = luaBundleItemList[index];
  // Update comes through here again and again, and this keeps it from sending a second request for
  // the same pack.
  if (item.state == LoadState::Loading) return;
  // It is here already if the walk went back for a pack that proved unreadable.
  if (item.state != LoadState::WaitLoad) return Advance(download);

  item.state = LoadState::Loading;
  // Remembered per item because the current address may have changed by the time the request
  // fails, and the failover needs the one that was used.
  item.address = WebGLUpdateUrl::curUpdateUrl;
  WebGLLoginLog::LogStep(
      fmt::format("[WebGLLoader] LuaLzmaBundles load start: {}, {}, {}", item.downloadName, download.end - 1, index));
  const auto onPack = [this, index](bool success, SharedBufferPtr buffer) {
    OnLuaLzmaBundleLoadComplete(index, success, std::move(buffer));
  };
  WebGLLoadUtility::RequestGetLzma(fmt::format("{}/{}", item.address, item.FilePath()), WhileAlive(*this, onPack),
                                   kStartupTries, kStartupTimeoutSeconds, true);
}

void ScriptPackLoader::OnLuaLzmaBundleLoadComplete(size_t index, bool success, SharedBufferPtr buffer) {
  if (!success) {
    WebGLSharedBuffers::Release(buffer, DestroyType::Immediate);
    return OnPackFailed(index);
  }
  Item& item = luaBundleItemList[index];
  item.sharedBuffer = std::move(buffer);
  item.state = LoadState::LoadSucc;
  // The walk may have been sent back to an earlier pack meanwhile. The buffer is kept with its
  // item all the same, and the walk steps over it when it gets there.
  if (!download.IsActive() || download.index != index) return;
  WebGLLoginLog::LogStep(fmt::format("[WebGLLoader] LuaLzmaBundles load complete: {}, {}, {}", item.downloadName,
                                     download.end - 1, index));
  Advance(download);
}

void ScriptPackLoader::OnPackFailed(size_t index) {
  Item& item = luaBundleItemList[index];
  // If pack 1 proves unreadable while pack 3 is being fetched, the walk returns to 1, and later
  // steps over 2, which is already here.
  download.index = std::min(download.index, index);
  if (failover.TryOtherAddress(item.address)) {
    item.state = LoadState::WaitLoad;
    // Wakes a download walk that had finished: its end was 0, and for pack 1 it becomes 2, so just
    // that pack is fetched again. A walk still under way keeps its farther end.
    download.end = std::max(download.end, index + 1);
    return;
  }
  item.state = LoadState::LoadFail;
  Log::Error("[WebGLLoader] TryUpdateLoadLuaLzmaBundle Fail {}  {}", item.downloadName, item.md5);

  // Both are taken out first, since either completion may ask again.
  const auto take = [](Walk& walk) { return std::exchange(walk, {walk.index}); };
  Walk failedDownload = take(download);
  // The unpack walk fails only if the lost pack lies in its range. One that ends at 1 goes on when
  // pack 2 is lost.
  Walk failedUnpack = index < unpack.end ? take(unpack) : Walk();
  const Ref<Object> running = this;
  failedDownload.Finish(false);
  if (running) failedUnpack.Finish(false);
}

void ScriptPackLoader::TryDecompressLoadLuaLzmaBundle() {
  if (!unpack.IsActive()) return;
  const size_t index = unpack.index;
  Item& item = luaBundleItemList[index];
  // Waits for the download walk to deliver the pack. If that fails for good, OnPackFailed ends
  // this walk too.
  if (item.state != LoadState::LoadSucc) return;

  // The miscellaneous scripts stay for the whole game, so they do not take a turn with the shared buffer.
  const std::string_view name = item.name;
  const bool needsOwnBuffer = isOpenProfile || name == Names::miscLuaLzmaName;
  // The buffer is moved out of the item, so an unreadable pack has to be fetched anew and cannot
  // be read a second time from here.
  auto pack = WebGLLuaLzmaBundles::ReadLzma(item.downloadName, item.md5, std::move(item.sharedBuffer), item.FilePath(),
                                            needsOwnBuffer, !isOpenProfile);
  if (!pack) return OnPackFailed(index);
  item.state = LoadState::DecompressEnd;

  // From here on scripts run, and any of them may restart the game.
  const Ref<Object> running = this;
  const bool runsAtOnce = name == Names::gameCfgLuaLzmaName && !isOpenProfile;
  // The names are read now because the next line moves the pack away.
  const std::vector<std::string> scriptNames = runsAtOnce ? pack->GetAllAssetNames() : std::vector<std::string>();
  luaBundleLoader.TryAddLuaBundle(name, std::move(pack));
  if (runsAtOnce) RequireAllLuaFiles(name, scriptNames);
  if (!running) return;

  if (index + 1 == unpack.end) WebGLLoginLog::LogStep("[WebGLLoader] AllLuaLzmaBundles decompress complete");
  Advance(unpack);
}

void ScriptPackLoader::RequireAllLuaFiles(std::string_view packName, const std::vector<std::string>& scriptNames) {
  const float start = Time::RealTime();
  for (const std::string& scriptName : scriptNames) luaBundleLoader.RequireLuaFile(scriptName);
  WebGLLoginLog::LogStep(fmt::format("[WebGLLoader] RequireAllLuaFiles: {}, Count:{}, Cost:{}", packName,
                                     scriptNames.size(), Time::RealTime() - start));
  // Given up only after the loop, once each script of the pack has been required.
  luaBundleLoader.ReleaseLuaAbBuffer(packName, DestroyType::Delay);
}

}  // namespace Quorvel
