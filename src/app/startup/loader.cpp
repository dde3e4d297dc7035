/*
 * Runs the start-up load as a state machine over loadStepDic. Update polls it: a waiting query or
 * pack gets its request, and OnLoadStepSuccess sets the following step to WaitLoad, until the last
 * one queues the preloads and calls the completion. OnLoadFail ends the load at the first failed
 * step. loadResult.isLoading guards both the polling and the step results, because a callback may
 * stop the loader at any of them.
 */
#include "app/startup/loader.h"

#include <algorithm>

#include "app/startup/host_preloader.h"
#include "app/startup/loading_services.h"
#include "foundation/log/login_log.h"
#include "foundation/time/srp_time.h"
#include "foundation/utilities/report_mgr.h"
#include "loading/download/load_utility.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

/// Lets the loading screen appear before the first request.
constexpr float kFirstStepDelay = 0.1f;
constexpr float kStepInterval = 0.01f;

/// A step's name, and its numbers at the report service; zero is not reported.
struct StepInfo {
  std::string_view name;
  int startReport = 0;
  int successReport = 0;
  int failureReport = 0;
};

// The step's number is the index, so the rows must keep the order of LoadStepType. Max has no row.
const StepInfo& InfoOf(LoadStepType step) {
  static constexpr StepInfo kSteps[] = {
      {"QueryUrl", 0, 9000, 9001},       {"ApkUpdate"},   {"VersionTxt"},
      {"InitCfgLzma", 9005, 9007, 9006}, {"InitResLzma"}, {"LoginLuaLzma", 9008, 9010, 9009},
  };
  return kSteps[static_cast<size_t>(step)];
}

void Report(int stepId) {
  if (stepId != 0) ReportMgr::Step(stepId);
}

}  // namespace

WebGLLoader::WebGLLoader(LuaBundleLoader& luaBundleLoader) : scriptPacks(luaBundleLoader, failover) {}

void WebGLLoader::StartLoad(LoadParams params, ProgressCallback progress, CompleteCallback complete) {
  loadParams = std::move(params);
  loadProgressCallback = std::move(progress);
  loadCompeteCallback = std::move(complete);
  loadResult = {.isLoading = true};

  if (loadParams.queryUrls.empty()) loadParams.queryUrls.emplace_back();  // Fails like any address that is no good.
  curQueryUrl = loadParams.auditQueryUrl.empty() ? loadParams.queryUrls.front() : loadParams.auditQueryUrl;
  StateOf(LoadStepType::QueryUrl) = LoadState::WaitLoad;
  nextLoadTime = SRPTime::GetFrameTime() + kFirstStepDelay;
  WebGLLoginLog::LogStep("[WebGLLoader] StartLoad");
}

void WebGLLoader::StopLoad() {
  HostPreloader::Clear();
  loadResult.isLoading = false;
  loadProgressCallback = nullptr;
  loadCompeteCallback = nullptr;
  Recycle();  // Completions that are still on their way find nobody.
  preloads.Stop();
  scriptPacks.Stop();
  ClearLoadingServices();
}

void WebGLLoader::Update() {
  UpdateLoadStep();
  UpdateLoadingServices();
  preloads.Update();
  scriptPacks.Update();
}

void WebGLLoader::UpdateLoadStep() {
  if (!loadResult.isLoading || SRPTime::GetFrameTime() < nextLoadTime) return;
  nextLoadTime = SRPTime::GetFrameTime() + kStepInterval;

  // The package check and the version are missing here because they follow from the query's answer.
  using enum LoadStepType;
  if (StateOf(QueryUrl) == LoadState::WaitLoad) return RequestQueryUrl();
  // At most one step is started per call. A pack that the page is still fetching stays in WaitLoad
  // and is asked for again at the next interval.
  for (const LoadStepType step : {InitCfgLzma, InitResLzma, LoginLuaLzma}) {
    if (StateOf(step) == LoadState::WaitLoad) return LoadPack(step);
  }
}

void WebGLLoader::OnLoadStepStart(LoadStepType step) {
  StateOf(step) = LoadState::Loading;
  WebGLLoginLog::LogStep(fmt::format("[WebGLLoader] OnLoadStepStart: {}", InfoOf(step).name));
  Report(InfoOf(step).startReport);
}

void WebGLLoader::OnLoadStepSuccess(LoadStepType step) {
  if (!loadResult.isLoading) return;
  WebGLLoginLog::LogStep(fmt::format("[WebGLLoader] OnLoadStepSuccess: {}, 1", InfoOf(step).name));
  StateOf(step) = LoadState::LoadSucc;
  // After InitResLzma (4) comes LoginLuaLzma (5); after that comes 6, which is Max and has no
  // state to set.
  const auto next = static_cast<LoadStepType>(static_cast<int>(step) + 1);
  if (next != LoadStepType::Max) StateOf(next) = LoadState::WaitLoad;
  Report(InfoOf(step).successReport);

  ReportProgress(step);
  // The progress callback may just have stopped the load, and the completion would then be empty;
  // calling an empty std::function throws.
  if (next == LoadStepType::Max && loadResult.isLoading) OnAllStepsSucceeded();
}

void WebGLLoader::ReportProgress(LoadStepType step) {
  // Calls a copy, because the callback may call StopLoad, which empties the member while the
  // function is still running.
  if (const ProgressCallback progress = loadProgressCallback) progress(step, 1);
}

void WebGLLoader::OnAllStepsSucceeded() {
  preloads.AddPreloadStep(PreLoadStepType::LoginBaseLzma);
  preloads.AddPreloadStep(PreLoadStepType::XinshouLuaLzma);
  preloads.Update();
  WebGLLoadUtility::FlushWxSyncReqDownload();
  Log::Info("[WebGLLoader] OnAllSucc!");

  loadResult = {.isSucc = true};
  // The result is stored first, so GetLoadResult agrees with what the callback is told. The
  // exchange empties the member before the call, so the completion cannot run twice.
  std::exchange(loadCompeteCallback, nullptr)(loadResult);
}

void WebGLLoader::OnLoadFail(LoadStepType step, std::string failedReason) {
  if (!loadResult.isLoading) return;
  StateOf(step) = LoadState::LoadFail;
  Report(InfoOf(step).failureReport);

  // Replacing the whole result also clears isLoading, which stops the polling and makes later step
  // results do nothing.
  loadResult = {.failedReason = std::move(failedReason)};
  std::exchange(loadCompeteCallback, nullptr)(loadResult);
}

}  // namespace Quorvel
