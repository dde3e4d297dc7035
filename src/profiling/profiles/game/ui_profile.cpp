/*
 * Turns "OpenView X" and "CloseView X" events into a row per view with its opens, total open time
 * and highest draw figure. An open view is held twice, by name in openUIDic and in opening order
 * in the shared openViewList. Both point to the same pooled item, so they have to change together.
 * A row is written on closing, so a view that is still open adds nothing to the report yet.
 */
#include "profiling/profiles/game/ui_profile.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/time/srp_time.h"
#include "profiling/profiling_state.h"

namespace Quorvel {
namespace {

constexpr TableReport kUIReport{"ui.csv", "【UI】"};
constexpr std::string_view kOpenView = "OpenView ";
constexpr std::string_view kCloseView = "CloseView ";

ProfilingState::OpenViews& Views() { return ProfilingState::Current().openViews; }

}  // namespace

const std::vector<WebGLUIProfile::UIItem*>& WebGLUIProfile::OpenViews() { return Views().openViewList; }

void WebGLUIProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  kUIReport.Upload(BuildReport(), std::move(callback));
}

void WebGLUIProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kUIReport.Generate(BuildReport(), stringBuilder, std::move(callBack));
}

void WebGLUIProfile::OnGameStop() {
  Views().CloseAll();
  // These pointers refer to the items of the shared list, so they go with it. The finished rows in
  // recordDic stay.
  openUIDic.clear();
}

// Not tied to isOpen, so views opened before recording starts are known too.
void WebGLUIProfile::AddEventName(std::string_view eventName) {
  if (eventName.starts_with(kOpenView)) {
    OnOpenView(eventName.substr(kOpenView.size()));
  } else if (eventName.starts_with(kCloseView)) {
    OnCloseView(eventName.substr(kCloseView.size()));
  }
}

void WebGLUIProfile::OnOpenView(std::string_view viewName) {
  // A second open without a close is ignored, and the first opening time stands.
  if (openUIDic.contains(viewName)) return;
  UIItem* item = Views().itemPool.Get();
  item->name = viewName;
  item->openTime = SRPTime::GetFrameTime();
  openUIDic.emplace(std::string(viewName), item);
  Views().openViewList.push_back(item);
}

void WebGLUIProfile::OnCloseView(std::string_view viewName) {
  const auto found = openUIDic.find(viewName);
  if (found == openUIDic.end()) return;
  UIItem* item = found->second;
  std::erase(Views().openViewList, item);
  RecordItem& record = recordDic.FindOrAdd(viewName, [&] { return RecordItem{.name = std::string(viewName)}; });
  ++record.openCount;
  record.totalTime += SRPTime::GetFrameTime() - item->openTime;
  record.dc = std::max(record.dc, item->dc);
  openUIDic.erase(found);
  // Released last, because the pool may hand the item out again and its time and draw figure are
  // read above.
  Views().itemPool.Release(item);
}

void WebGLUIProfile::RecordGLRenderInfo(int32_t dc) {
  const auto& openViewList = Views().openViewList;
  if (!isOpen || openViewList.empty()) return;
  // The whole figure is credited to the view opened last among those still open.
  UIItem& top = *openViewList.back();
  top.dc = std::max(top.dc, dc);
}

std::string WebGLUIProfile::BuildReport() const {
  std::string text = "name, openCount, totalTime(s), dc\n";
  for (const auto& [name, record] : recordDic) {
    fmt::format_to(std::back_inserter(text), "{},{},{},{}\n", record.name, record.openCount,
                   static_cast<int64_t>(record.totalTime), record.dc);
  }
  return text;
}

}  // namespace Quorvel
