/*
 * Downloads listed bundles one at a time through a single shared walk. The section readers fill
 * its lists, the start call sets it going, and each update that finds it due takes entries until a
 * download is under way. The completion callback then hands the walk back for the next one. The
 * lists must be read before the start, which does nothing on an empty list.
 */
#include "entity/idle/steal_download.h"

#include <unordered_set>

#include "entity/idle/level_walk.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/tables/system_infos.h"
#include "loading/download/load_utility.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/init_cfg_bundle.h"
#include "loading/tables/string_pool.h"

namespace Quorvel {
namespace {

using Walk = LevelWalk<WebGLStealDownload::LoadAbItem>;
static_assert(sizeof(WebGLStealDownload::LoadAbItem) == 8);

constexpr float kPauseSeconds = 0.05f;

Walk walk;
int64_t stealDownloadSize = 0;
std::unordered_set<int32_t> waitDownloadAbNameStrIdSet;

void OnDownloadComplete(const std::string& bundleName, bool isSucc) {
  // A failed download adds no size, but the walk still moves on and does not retry it.
  if (isSucc) stealDownloadSize += WebGLAssetBundleManifest::TryGetABSize(bundleName);
  walk.Complete(kPauseSeconds);
}

}  // namespace

void WebGLStealDownload::Initialize() {
  using Config = WebGLInitCfgLzmaBundle;
  Config::SetSectionReader(Config::SerializeID::StealDownload, [](ByteSpan in) { return ReadDataInBuffer(in, 0); });
  Config::SetSectionReader(Config::SerializeID::StealDownload1, [](ByteSpan in) { return ReadDataInBuffer(in, 1); });
}

bool WebGLStealDownload::ReadDataInBuffer(ByteSpan section, int settingId) { return walk.Read(section, settingId); }

void WebGLStealDownload::SetUseSttingId(int settingId) { walk.UseSetting(settingId); }

void WebGLStealDownload::StartStealXinshou() {
  if (walk.state != Walk::State::None || !SystemInfos::s_isAssetBundle || !walk.Start()) return;
  // Takes in entries beyond the present target too. With levels 1, 3, 5, 9 and a role at 4, the
  // walk starts at index 2, so the bundles for 5 and 9 are waiting.
  for (const LoadAbItem& item : walk.List().subspan(walk.index)) waitDownloadAbNameStrIdSet.insert(item.nameStrId);
}

void WebGLStealDownload::Update() {
  if (!walk.IsDue()) return;
  // An entry that needs no download completes inside the call, and the next follows at once.
  while (walk.state == Walk::State::WaitLoad && walk.Current()) {
    const int32_t nameStrId = walk.Current()->nameStrId;
    ++walk.index;
    waitDownloadAbNameStrIdSet.erase(nameStrId);
    const std::string_view name = StringPool::GetString(nameStrId);
    if (RGUIEngine::IsOpen() && name.ends_with("_prefab")) continue;  // Classic templates.
    // Set before the call, because Complete ignores any state but Loading and the callback may run
    // inside it.
    walk.state = Walk::State::Loading;
    if (WebGLLoadUtility::StealDownload(name, true, OnDownloadComplete, Walk::HoldTime())) return;
  }
}

void WebGLStealDownload::OnRoleLevelChange() { walk.OnRoleLevelChange(); }

void WebGLStealDownload::Clear() {
  walk = {};
  stealDownloadSize = 0;
  waitDownloadAbNameStrIdSet.clear();
}

bool WebGLStealDownload::IsInWaitStealDownload(int32_t abNameStrId) {
  return waitDownloadAbNameStrIdSet.contains(abNameStrId);
}

WebGLStealDownload::Progress WebGLStealDownload::GetProgress() {
  return {walk.index, walk.targetIndex, stealDownloadSize};
}

}  // namespace Quorvel
