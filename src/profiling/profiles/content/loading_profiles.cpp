/*
 * Keeps three tables: downloads with unpacked packs, asset loads with game events among them, and
 * scene objects created from assets. For the first two, a start hook appends a row and notes its
 * index under the name; the completion hook finds the row by that name, so a completion without a
 * recorded start is ignored. Repeated completions raise a count and leave the first figures
 * standing. Stop closes a table and uploads it, GenerateReport passes the same text on for the
 * summary, and neither clears the rows.
 */
#include "profiling/profiles/content/loading_profiles.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

#include "entity/components/rgui_entity.h"
#include "entity/nodes/rgui_node_tree.h"
#include "foundation/tables/game_flags.h"
#include "foundation/time/srp_time.h"
#include "loading/download/update_url.h"
#include "platform/objects/scene_object.h"
#include "profiling/reports/report_upload.h"
#include "render/modules/srp_effect.h"
#include "scene_components/effects/rgui_srp_effect.h"

namespace Quorvel {
namespace {

constexpr TableReport kDownloadReport{"download.csv", "【Download】"};
constexpr TableReport kLoadReport{"load.csv", "【Load】"};
constexpr TableReport kGoReport{"go.csv", "【Res-SceneObject】"};

// Indexed by the value of LoadPriority, so the order must follow that enum: 4 reads as
// SceneActorLow.
constexpr std::array<std::string_view, 17> kPriorityNames{
    "Steal",      "AttachEffect",       "SceneLow",       "Low",       "SceneActorLow", "SceneActorNormal",
    "Normal",     "ActorAnimationClip", "SceneActorHigh", "UISprite",  "UIRawImage",    "High",
    "RenderSync", "UIRenderSync",       "Sync",           "LogicSync", "WxSync"};

std::string ThreeDecimals(float value) { return fmt::format("{:.3f}", value); }

/// Without `prefix` and the one character after it.
bool StripAddress(std::string_view& name, std::string_view prefix) {
  // An empty prefix would match any name and cost it its first character, hence the first test.
  // The minimum below covers a name equal to the prefix, which becomes empty: with prefix base,
  // base/a.ab gives a.ab and base gives nothing.
  if (prefix.empty() || !name.starts_with(prefix)) return false;
  name.remove_prefix(std::min(name.size(), prefix.size() + 1));
  return true;
}

/// The renderers that the object's effect culls: the effect of ordinary objects, or that of an entity.
int CulledRendererCount(const Engine::SceneObject* object) {
  if (!object) return 0;
  // An effect on the object itself wins. Only without one does the search go from the object's
  // node to its entity and that entity's effect; a gap anywhere on the way gives 0.
  if (const auto* effect = object->GetComponent<SRPEffect>()) return effect->CullingRendererCount();
  const RGUINode* node = RGUINodeTree::GetNodeInGo(object);
  const RGUIEntity* entity = node ? node->entity : nullptr;
  const auto* effect = entity ? Engine::Cast<RGUISRPEffect>(entity->GetCom(ComType::SRPEffect)) : nullptr;
  return effect ? effect->CullingRendererCount() : 0;
}

}  // namespace

std::string_view LoadPriorityName(LoadPriority priority) {
  const auto index = static_cast<size_t>(priority);
  return index < kPriorityNames.size() ? kPriorityNames[index] : "MaxPriorityCount";
}

std::string_view ShortDownloadName(std::string_view name, std::string_view updateUrl1, std::string_view updateUrl2) {
  if (!name.starts_with("http")) return name;
  // StripAddress shortens the name in place and the second call runs only if the first fails, so
  // at most one address is removed. The result views the caller's text and must not outlive it.
  if (StripAddress(name, updateUrl1) || StripAddress(name, updateUrl2)) return name;
  return name;
}

std::string_view PackNameWithoutVersion(std::string_view lzmaName) {
  // The part after the last underscore must be exactly this long and parse whole as a decimal
  // 32-bit number. So ui_0000000000000042 becomes ui, while ui_1234567890123456 overflows and
  // stays whole, as does ui_42, whose tail is too short.
  constexpr size_t kVersionLength = 16;
  const size_t cut = lzmaName.rfind('_');
  if (cut == std::string_view::npos || lzmaName.size() - cut - 1 != kVersionLength) return lzmaName;
  // The tail goes only when it reads as a 32-bit number, as the packs' names were always read.
  const std::string_view tail = lzmaName.substr(cut + 1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
  // The error covers overflow and a tail that does not start with a number; the end test catches
  // digits followed by other characters.
  if (error != std::errc() || end != tail.data() + tail.size()) return lzmaName;
  return lzmaName.substr(0, cut);
}

std::string_view WebGLDownloadProfile::ShortName(std::string_view name) const {
  return ShortDownloadName(name, WebGLUpdateUrl::UpdateUrl1(), WebGLUpdateUrl::UpdateUrl2());
}

void WebGLDownloadProfile::OnDownloadStart(std::string_view name, int waitFrameInQueue, LoadPriority loadPriority,
                                           float now) {
  if (!isOpen || name.starts_with("file://")) return;
  const std::string_view shortName = ShortName(name);
  if (downloadDic.contains(shortName)) return;  // only the first start of a name is kept
  // The size before the append is the index of the new row. An index stays right as the list
  // grows, also when unpacked packs add rows between downloads.
  downloadDic.emplace(std::string(shortName), downloadList.size());
  downloadList.push_back({.name = std::string(shortName),
                          .loadPriority = loadPriority,
                          .waitFrameInQueue = waitFrameInQueue,
                          .reqDownloadTime = now,
                          .roleLevel = GameFlags::roleLevel});
}

void WebGLDownloadProfile::OnDownloadComplete(std::string_view name, int64_t byteSize, float now) {
  if (!isOpen || name.starts_with("file://")) return;
  const auto found = downloadDic.find(ShortName(name));
  if (found == downloadDic.end()) return;
  DownloadItem& item = downloadList[found->second];
  // Counts each completion but lets only the first set time and size. A request at 10.0 s that
  // completes at 12.5 s costs 2.5 s, whatever later completions bring.
  if (item.count++ > 0) return;
  item.costTime = now - item.reqDownloadTime;
  item.size = byteSize;
}

void WebGLDownloadProfile::OnUnCompressLzma(std::string_view lzmaName, int64_t byteSize, float now) {
  if (!isOpen) return;
  const std::string_view packName = PackNameWithoutVersion(lzmaName);
  // The version is cut off first, so two versions of one pack share a single row, that of the
  // first. These rows are not entered in downloadDic, so OnDownloadComplete cannot reach them.
  if (!reportSet.emplace(packName).second) return;
  downloadList.push_back({.recordType = RecordType::Lzma,
                          .name = std::string(packName),
                          .size = byteSize,
                          .reqDownloadTime = now,
                          .roleLevel = GameFlags::roleLevel});
}

std::string WebGLDownloadProfile::BuildReport() const {
  std::string text = "Index, Name, Time(s), CostTime(s), WaitFrameInQueue, Size(kb), Priority, RoleLevel, Count\n";
  for (size_t index = 0; index < downloadList.size(); ++index) {
    const DownloadItem& item = downloadList[index];
    // Pack rows have no request of their own, so the columns that describe one get a dash.
    const bool isDownload = item.recordType == RecordType::Download;
    fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}, {}, Lv.{}, {}\n", index, item.name,
                   ThreeDecimals(item.reqDownloadTime), isDownload ? ThreeDecimals(item.costTime) : "-",
                   isDownload ? std::to_string(item.waitFrameInQueue) : "-", Kilobytes(item.size),
                   isDownload ? LoadPriorityName(item.loadPriority) : "-", item.roleLevel,
                   isDownload ? std::to_string(item.count) : "-");
  }
  return text;
}

void WebGLDownloadProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  kDownloadReport.Upload(BuildReport(), std::move(callback));
}

void WebGLDownloadProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kDownloadReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

// Goes from bundle to asset to row number, then into loadList. Use the pointer at once, since
// appending to the list may move its rows.
WebGLLoadProfile::LoadItem* WebGLLoadProfile::Find(std::string_view bundleName, std::string_view assetName) {
  auto* assets = abAssetLoadDic.Find(bundleName);
  const size_t* row = assets ? assets->Find(assetName) : nullptr;
  return row ? &loadList[*row] : nullptr;
}

void WebGLLoadProfile::OnLoadStart(std::string_view bundleName, std::string_view assetName, LoadPriority loadPriority,
                                   bool isAsync, float now) {
  if (!isOpen) return;
  auto& assets = abAssetLoadDic.FindOrAdd(bundleName, [] { return FirstSeenMap<size_t>(); });
  if (assets.Find(assetName)) return;  // one row for the first load
  // The row number is noted before the append. Event rows share the list, so after two loads and
  // one event the next load gets row 3, and numbers here may skip.
  assets.FindOrAdd(assetName, [this] { return loadList.size(); });
  loadList.push_back({.bundleName = std::string(bundleName),
                      .assetName = std::string(assetName),
                      .loadPriority = loadPriority,
                      .isAsync = isAsync,
                      .roleLevel = GameFlags::roleLevel,
                      .time = now});
}

void WebGLLoadProfile::OnLoadComplete(std::string_view bundleName, std::string_view assetName, int waitDownloadFrame,
                                      int waitLoadFrame) {
  if (!isOpen) return;
  LoadItem* item = Find(bundleName, assetName);
  // The null test must come first, as the count is raised in the same condition.
  if (!item || item->count++ > 0) return;
  item->waitDownloadFrame = waitDownloadFrame;
  item->waitLoadFrame = waitLoadFrame;
}

void WebGLLoadProfile::ChangeLoadPriority(std::string_view bundleName, std::string_view assetName,
                                          LoadPriority loadPriority) {
  if (!isOpen) return;
  // The priority may change only until the first completion, so the row keeps the one the load
  // finished with.
  if (LoadItem* item = Find(bundleName, assetName); item && item->count == 0) item->loadPriority = loadPriority;
}

void WebGLLoadProfile::AddEventName(std::string_view eventName) { AddEventAt(eventName, SRPTime::GetFrameTime()); }

void WebGLLoadProfile::AddEventAt(std::string_view eventName, float now) {
  // The set lets each event text through once, so a second event with the same text adds no row.
  if (!isOpen || !eventSet.emplace(eventName).second) return;
  loadList.push_back({.recordType = RecordType::Event,
                      .assetName = fmt::format("【Event】{}", eventName),
                      .roleLevel = GameFlags::roleLevel,
                      .time = now});
}

std::string WebGLLoadProfile::BuildReport() const {
  std::string text =
      "Index, Name, AssetBundle, Time(s), WaitDownloadFrame, WaitLoadFrame, Async, Priority, RoleLevel, Count\n";
  for (size_t index = 0; index < loadList.size(); ++index) {
    const LoadItem& item = loadList[index];
    const bool isLoad = item.recordType == RecordType::LoadAsset;
    fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}, {}, {}, Lv.{}, {}\n", index, item.assetName,
                   isLoad ? std::string_view(item.bundleName) : "-", ThreeDecimals(item.time),
                   isLoad ? std::to_string(item.waitDownloadFrame) : "-",
                   isLoad ? std::to_string(item.waitLoadFrame) : "-", isLoad ? TrueFalse(item.isAsync) : "-",
                   isLoad ? LoadPriorityName(item.loadPriority) : "-", item.roleLevel,
                   isLoad ? std::to_string(item.count) : "-");
  }
  return text;
}

void WebGLLoadProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  kLoadReport.Upload(BuildReport(), std::move(callback));
}

void WebGLLoadProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kLoadReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

void WebGLGoProfile::OnCreateGameObject(std::string_view bundleName, std::string_view assetName,
                                        const Engine::SceneObject* object, LoadPriority loadPriority, int frame) {
  if (!isOpen) return;
  auto& assets = goItemDic.FindOrAdd(bundleName, [] { return FirstSeenMap<GoItem>(); });
  // The renderer count and the priority come from the first instance alone, which spares the
  // component search on later ones. The instance count grows with each call, and the frame is that
  // of the latest.
  GoItem& item = assets.FindOrAdd(assetName, [object, loadPriority] {
    return GoItem{.particleCount = CulledRendererCount(object), .priority = loadPriority};
  });
  ++item.instantiateCount;
  item.frame = frame;
}

std::string WebGLGoProfile::BuildReport() const {
  std::string text = "Name, AssetBundle, InstantCount, Priority, ParticleCount, frame\n";
  for (const auto& [bundleName, assets] : goItemDic) {
    for (const auto& [assetName, item] : assets) {
      fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}\n", assetName, bundleName, item.instantiateCount,
                     LoadPriorityName(item.priority), item.particleCount, item.frame);
    }
  }
  return text;
}

void WebGLGoProfile::Stop(ProfileCallback callback) {
  // Recording ends before the text is built, but the items stay, so GenerateReport still gives the
  // full table afterwards.
  isOpen = false;
  kGoReport.Upload(BuildReport(), std::move(callback));
}

void WebGLGoProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kGoReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

}  // namespace Quorvel
