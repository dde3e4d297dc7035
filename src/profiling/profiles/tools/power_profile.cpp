/*
 * Builds a row of test buttons whose handlers flip a flag or step a value, pass it on to the
 * rendering, camera, pixel ratio or Lua GC settings, and rewrite the button's label. Update drives
 * the two jobs that take time, the download lap and the battery test, and does nothing while the
 * view is closed. The battery test moves through testingState: one click adds a record, a second
 * click or the time limit fills in its end, and the table of all records is uploaded. Battery,
 * download and upload answers may come late, so their callbacks hold a weak pointer and return if
 * the profile is gone.
 */
#include "profiling/profiles/tools/power_profile.h"

#include <fmt/format.h>

#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "platform/graphics/resources/material.h"
#include "pools/classic/main_camera_cull_ui.h"
#include "pools/scene/renderer_visibles.h"
#include "profiling/profiles.h"
#include "profiling/reports/report_upload.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_util.h"

namespace Quorvel {
namespace {

using Tag = Renderers::RendererTag;
constexpr std::string_view kShaders = "shaders";
constexpr int32_t kDownloadCacheSeconds = 1;

/// One more reference on the cached bundle for each call, which nothing gives back; null when it is not cached.
Engine::Material* SharedMaterial(std::string_view assetName) {
  Archive* shaders = WebGLBundleCache::GetAssetBundle(kShaders);
  return shaders ? shaders->Load<Engine::Material>(assetName) : nullptr;
}

}  // namespace

// Has to come before the first Start, because CreateView copies the template handed over here.
void WebGLPowerProfile::SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text,
                                Engine::SceneObject* parentBtn) {
  view.SetView(buttonTemplate, text, parentBtn);
}

// The buttons are made on the first opening only; later openings show the same ones again, with
// the labels and switch states they had.
void WebGLPowerProfile::Start() {
  isOpen = true;
  if (!view.IsCreated()) return CreateView();
  view.SetActive(true);
}

// Hides the buttons and stops the work of Update, but resets nothing. A battery test left running
// keeps its start time, so the time spent closed counts towards its length when the view opens
// again.
void WebGLPowerProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  view.SetActive(false);
  if (callback) callback(true, {});
}

void WebGLPowerProfile::CreateView() {
  view.BeginCreate();
  // Read before a click can change it: OnClickPixelRationBtn multiplies this value by its scale,
  // so it must stay the device's own ratio and not one that was already stepped.
  defaultPixelRatio = WebGLProfiles::GetPixelRatio();
  cameraScale = Cameras::MainCameraScale();
  // Each handler finds the profile only while the hub keeps it.
  const auto bind = [self = weak_from_this()](void (WebGLPowerProfile::*handler)()) {
    // The member pointer is bound to a weak reference and not to this, because the button can
    // outlive the profile; a click after that does nothing.
    return [self, handler] {
      if (const auto profile = self.lock()) (static_cast<WebGLPowerProfile&>(*profile).*handler)();
    };
  };
  // The order of these calls must match the Btn enum: Add numbers the buttons as they come, and
  // SetLabel finds them by the enum value. A button put in the middle of one list only would shift
  // all labels after it.
  view.Add("隐藏场景", bind(&WebGLPowerProfile::OnClickSceneVisibilityBtn));
  view.Add("隐藏特效", bind(&WebGLPowerProfile::OnClickEffectVisibilityBtn));
  view.Add("隐藏角色", bind(&WebGLPowerProfile::OnClickRoleVisibilityBtn));
  view.Add("隐藏UI", bind(&WebGLPowerProfile::OnClickUIVisibilityBtn));
  view.Add(fmt::format("PixelRatio({:.1f})", defaultPixelRatio), bind(&WebGLPowerProfile::OnClickPixelRationBtn));
  view.Add(fmt::format("CameraScale({:.2f})", cameraScale), bind(&WebGLPowerProfile::OnClickCameraScaleBtn));
  view.Add("替换Material", bind(&WebGLPowerProfile::OnClickOverrideMaterialBtn));
  view.Add("开启Overdraw", bind(&WebGLPowerProfile::OnClickOverdrawMaterialBtn));
  view.Add("暂停LuaGC", bind(&WebGLPowerProfile::OnClickLuaGCBtn));
  view.Add("开始下载", bind(&WebGLPowerProfile::OnClickDownloadBtn));
  view.Add("开始加载", bind(&WebGLPowerProfile::OnClickLoadBtn));
  view.Add("开始Testing", bind(&WebGLPowerProfile::OnClickTestingBtn));
  // These values match the labels given above. Each label names what the next click will do, so
  // "hide" stands on a button while its part is still visible.
  sceneVisible = effectVisible = roleVisible = uiVisible = true;
  isLuaGC = true;
  isDownloading = isLoading = false;
  testingState = TestingState::None;
  view.EndCreate();
}

void WebGLPowerProfile::OnClickSceneVisibilityBtn() {
  sceneVisible = !sceneVisible;
  // The renderer takes "forced off", the opposite of the flag kept here, hence the negation.
  Renderers::SetForceRenderingOffInPowerTesting(Tag::Scene, !sceneVisible);
  SetLabel(SceneBtn, sceneVisible ? "隐藏场景" : "显示场景");
}

void WebGLPowerProfile::OnClickEffectVisibilityBtn() {
  effectVisible = !effectVisible;
  Renderers::SetForceRenderingOffInPowerTesting(Tag::Effect, !effectVisible);
  SetLabel(EffectBtn, effectVisible ? "隐藏特效" : "显示特效");
}

void WebGLPowerProfile::OnClickRoleVisibilityBtn() {
  roleVisible = !roleVisible;
  Renderers::SetForceRenderingOffInPowerTesting(Tag::Actor, !roleVisible);
  SetLabel(RoleBtn, roleVisible ? "隐藏角色" : "显示角色");
}

void WebGLPowerProfile::OnClickUIVisibilityBtn() {
  uiVisible = !uiVisible;
  MainCamerCullUIs::SetAllForceRenderingOff(!uiVisible);
  SetLabel(UIBtn, uiVisible ? "隐藏UI" : "显示UI");
}

void WebGLPowerProfile::OnClickPixelRationBtn() {
  // In float, as the steps are meant: in double the tenths overshoot and the turn at 0.1 comes one step late.
  pixelRatioScale += static_cast<float>(pixelRatioScaleDir) * 0.1f;
  // The direction is tested along with the limit, so the turn happens once at each end. The scale
  // starts at 1 going down: the first click gives 0.9, and at 0.1 the direction flips, so the next
  // click goes up to 0.2.
  if (pixelRatioScaleDir == 1 && pixelRatioScale >= 1.0f) {
    pixelRatioScaleDir = -1;
  } else if (pixelRatioScaleDir == -1 && pixelRatioScale <= 0.1f) {
    pixelRatioScaleDir = 1;
  }
  // The scale is a share of the device's own ratio: with a default of 2.0, the first click sets
  // 0.9 * 2.0 = 1.8.
  const float ratio = pixelRatioScale * defaultPixelRatio;
  WebGLProfiles::SetPixelRatio(ratio);
  SetLabel(PixelRatioBtn, fmt::format("PixelRatio {:.1f}", ratio));
}

void WebGLPowerProfile::OnClickCameraScaleBtn() {
  // Steps from the scale the main camera had when the buttons were made, not from 1. With 0.8 at
  // that time, the first click gives 0.75; the direction turns at 0.1 and at 1.0 as for the pixel
  // ratio.
  cameraScale += static_cast<float>(cameraScaleDir) * 0.05f;
  if (cameraScaleDir == -1 && cameraScale <= 0.1f) {
    cameraScaleDir = 1;
  } else if (cameraScaleDir == 1 && cameraScale >= 1.0f) {
    cameraScaleDir = -1;
  }
  Cameras::SetMainCameraScale(cameraScale);
  SetLabel(CameraScaleBtn, fmt::format("CameraScale {:.2f}", cameraScale));
}

void WebGLPowerProfile::OnClickOverrideMaterialBtn() {
  isUseOverrideMaterial = !isUseOverrideMaterial;
  if (isUseOverrideMaterial) {
    Engine::Material* opaque = SharedMaterial("unlitopaquemat.mat");
    Engine::Material* transparent = SharedMaterial("unlittransparentmat.mat");
    RenderPipelineUtil::SetOverrideMaterial(opaque, transparent);
  } else {
    // Two nulls take the override away again, so the objects are drawn with their own materials.
    RenderPipelineUtil::SetOverrideMaterial(nullptr, nullptr);
  }
  SetLabel(OverrideMaterialBtn, isUseOverrideMaterial ? "恢复Material" : "替换Material");
}

void WebGLPowerProfile::OnClickOverdrawMaterialBtn() {
  isUseOverdrawMaterial = !isUseOverdrawMaterial;
  RenderPipelineUtil::SetOverdrawMaterial(isUseOverdrawMaterial ? SharedMaterial("overdrawtmat.mat") : nullptr);
  SetLabel(OverdrawMaterialBtn, isUseOverdrawMaterial ? "结束Overdraw" : "开启Overdraw");
}

void WebGLPowerProfile::OnClickLuaGCBtn() {
  isLuaGC = !isLuaGC;
  WebGLProfiles::SetLuaGCState(isLuaGC);
  SetLabel(LuaGCBtn, isLuaGC ? "暂停LuaGC" : "恢复LuaGC");
}

// Starting zeroes the figures and opens a new run; stopping only keeps Update from asking for
// more, and answers still in flight count until the next start. Example: stopped with 4 in flight
// and started again, the count is 0 and the 4 late answers carry the old run number. Without that
// number they would bring the count to -4 and let too many downloads through.
void WebGLPowerProfile::OnClickDownloadBtn() {
  isDownloading = !isDownloading;
  if (isDownloading) {
    downloadIndex = downloadingCount = totalDownloadCount = totalDownloadSize = 0;
    ++downloadRun;
    downloadABNameList = WebGLAssetBundleManifest::BundleNames();
  }
  SetLabel(DownloadBtn, isDownloading ? "停止下载" : "开始下载");
}

void WebGLPowerProfile::OnClickLoadBtn() {
  isLoading = !isLoading;
  SetLabel(LoadBtn, isLoading ? "停止加载" : "开始加载");
}

void WebGLPowerProfile::InternalDownloadAb() {
  // One lap of the list a frame at most: a bundle that is already here, missing or in a pack answers at once and
  // leaves the count unchanged, so a loop until six are in flight would never end once all were fetched.
  const size_t count = downloadABNameList.size();
  for (size_t tried = 0; tried < count && downloadingCount < kMaxDownloading; ++tried) {
    // The index wraps round, so the test goes through the list again and again until it is
    // stopped.
    if (downloadIndex >= static_cast<int32_t>(count)) downloadIndex = 0;
    const std::string name = downloadABNameList[static_cast<size_t>(downloadIndex++)];
    // Counted before the call, since the answer may come inside it. With 5 in flight this makes 6;
    // an answer at once brings it back to 5 and the loop tries the next name, while a real
    // download leaves 6 and ends the loop.
    ++downloadingCount;
    WebGLLoadUtility::StealDownload(
        name, true,
        [self = weak_from_this(), run = downloadRun](const std::string& bundleName, bool) {
          const auto profile = std::static_pointer_cast<WebGLPowerProfile>(self.lock());
          // A restarted test begins its figures at zero; answers of the one before no longer touch them.
          if (!profile || run != profile->downloadRun) return;
          // The success flag is not read here, so a failed download frees its slot as well.
          --profile->downloadingCount;
          ++profile->totalDownloadCount;
          profile->totalDownloadSize += WebGLAssetBundleManifest::TryGetABSize(bundleName);
        },
        kDownloadCacheSeconds);
  }
}

// A click starts a test, ends the running one, or sends the table again after a failed upload.
// While an upload is under way clicks are ignored, so the same table is not sent twice at once.
void WebGLPowerProfile::OnClickTestingBtn() {
  switch (testingState) {
    case TestingState::None: {
      SetLabel(TestingBtn, "停止并上报");
      testingState = TestingState::Testing;
      // The start charge is taken as 100 until the battery query answers and replaces it.
      recordList.push_back({.startTime = SRPTime::GetFrameTime(), .startTimeStr = LocalTimeOfDay(), .startPower = 100});
      const size_t index = recordList.size() - 1;
      // The callback keeps the index and not a reference, because a later push_back may move the
      // records in memory. Records are only ever added, so the index stays right.
      WebGLProfiles::GetSystemBatteryAsync([self = weak_from_this(), index](int level) {
        if (const auto profile = std::static_pointer_cast<WebGLPowerProfile>(self.lock())) {
          profile->recordList[index].startPower = level;
        }
      });
      return;
    }
    case TestingState::Testing:
    case TestingState::UploadFail: return StopAndRepot(nullptr);
    case TestingState::Uploading:
    case TestingState::UploadSucc: return;
  }
}

void WebGLPowerProfile::StopAndRepot(ProfileCallback callback) {
  if (testingState == TestingState::None || recordList.empty()) {
    if (callback) callback(true, {});
    return;
  }
  // The end time is taken when the battery level arrives, so that time and charge belong to the
  // same moment.
  WebGLProfiles::GetSystemBatteryAsync([self = weak_from_this(), callback = std::move(callback)](int level) {
    const auto profile = std::static_pointer_cast<WebGLPowerProfile>(self.lock());
    if (!profile) return;
    RecordItem& record = profile->recordList.back();
    record.endTime = SRPTime::GetFrameTime();
    record.endTimeStr = LocalTimeOfDay();
    record.endPower = level;
    // Assigned and not appended, so sending the same record again does not double the text. The
    // parts are divided by semicolons because a comma would start a new column in the table:
    // "PixelRatio:1.5; 隐藏场景; ".
    record.desc = fmt::format("PixelRatio:{}; ", WebGLProfiles::GetPixelRatio());
    if (!profile->sceneVisible) record.desc += "隐藏场景; ";
    if (!profile->roleVisible) record.desc += "隐藏角色; ";
    if (!profile->effectVisible) record.desc += "隐藏特效; ";
    if (!profile->uiVisible) record.desc += "隐藏UI; ";
    // Set before Report, whose answer decides the final state; set afterwards, it would overwrite
    // an answer that came inside the call.
    profile->testingState = TestingState::Uploading;
    profile->SetLabel(TestingBtn, "上报中");
    profile->view.SetConsole("正在上传，请稍候...");
    profile->Report([self, callback](bool success, const std::string& info) {
      const auto again = std::static_pointer_cast<WebGLPowerProfile>(self.lock());
      if (!again) return;
      again->view.SetConsole(success ? "上传成功" : "上传失败");
      again->SetLabel(TestingBtn, success ? "开始Testing" : "继续上报");
      again->testingState = success ? TestingState::None : TestingState::UploadFail;
      if (callback) callback(success, info);
    });
  });
}

std::string WebGLPowerProfile::BuildReport() const {
  std::string text = "开始时间, 结束时间, 开始电量, 结束电量, 耗时(min), 耗电, 平均值, 描述,\n";
  for (const RecordItem& record : recordList) {
    // The rate uses the exact minutes, while the column shows whole ones. A test from 60 s to 690
    // s lasts 10.5 minutes; falling from 100 to 93 gives a drain of -7 and a rate of about -0.67,
    // with 10 in the time column.
    const float minutes = (record.endTime - record.startTime) / 60.0f;
    // The drain keeps its sign as end minus start, which readers of the file rely on.
    const int64_t drain = record.endPower - record.startPower;
    // A test shorter than a frame has no rate: 0 rather than a division by zero.
    const float average = minutes > 0.0f ? static_cast<float>(drain) / minutes : 0.0f;
    fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}, {}, {}\n", record.startTimeStr, record.endTimeStr,
                   record.startPower, record.endPower, static_cast<int32_t>(minutes), drain, average, record.desc);
  }
  return text;
}

void WebGLPowerProfile::Report(ProfileCallback callback) {
  UploadReport("power.csv", BuildReport(), ReportMime::Csv, std::move(callback));
}

void WebGLPowerProfile::Update() {
  if (!isOpen) return;
  consoleSb.clear();
  if (isDownloading) {
    InternalDownloadAb();
    // Whole units of 1048576 bytes, rounded down: 5767168 bytes are 5.5 of them and show as 5.
    fmt::format_to(std::back_inserter(consoleSb), "下载总个数：{}个, 大小：{}M", totalDownloadCount,
                   totalDownloadSize / 1048576);
  }
  if (testingState == TestingState::Testing && !recordList.empty()) {
    const float elapsed = SRPTime::GetFrameTime() - recordList.back().startTime;
    fmt::format_to(std::back_inserter(consoleSb), "当前收集时间:{}s", static_cast<int32_t>(elapsed));
    // The test ends by itself after testingReportTime seconds, 3600 unless it was set otherwise.
    if (elapsed >= static_cast<float>(testingReportTime)) StopAndRepot(nullptr);
  }
  // Written only when a job has something to show, so that the upload result set by StopAndRepot
  // stays on the line and is not wiped in the next frame.
  if (!consoleSb.empty()) view.SetConsole(consoleSb);
}

}  // namespace Quorvel
