/*
 * Hands engine and game events to a fixed row of profile objects, one for each slot, and gives
 * them shared services such as pixel ratio, script memory and report downloads. All state lives in
 * the hub of the current ProfilingState; the static methods here keep nothing themselves.
 * OpenProfile raises the open flag, fills the slots and installs the listener, Update then drives
 * the summary and the profiles, and OnGameStop closes the hub and empties the slots. Event hooks
 * test the flag first, then either fan out over the slots or reach the profiles concerned through
 * Get.
 */
#include "profiling/profiles.h"

#include <fmt/format.h>

#include "foundation/time/srp_scheduler.h"
#include "loading/download/load_utility.h"
#include "loading/download/webgl_load.h"
#include "loading/residency/memory.h"
#include "platform/io/http/web_request.h"
#include "platform/objects/transform.h"
#include "profiling/hub_listener.h"
#include "profiling/profiles/content/bundle_profiles.h"
#include "profiling/profiles/content/loading_profiles.h"
#include "profiling/profiles/frame/cpu_profile.h"
#include "profiling/profiles/frame/fps_profile.h"
#include "profiling/profiles/frame/memory_profile.h"
#include "profiling/profiles/game/error_log_profile.h"
#include "profiling/profiles/game/login_profiles.h"
#include "profiling/profiles/game/scene_profile.h"
#include "profiling/profiles/game/socket_profile.h"
#include "profiling/profiles/game/ui_profile.h"
#include "profiling/profiles/rendering/effect_profiles.h"
#include "profiling/profiles/rendering/frame_debug_profile.h"
#include "profiling/profiles/rendering/render_info_profile.h"
#include "profiling/profiles/rendering/skin_profile.h"
#include "profiling/profiles/tools/lua_profile.h"
#include "profiling/profiles/tools/power_profile.h"
#include "profiling/profiles/tools/verify_profiles.h"
#include "profiling/profiling_state.h"
#include "profiling/reports/generate_reports.h"

namespace Quorvel {
namespace {

constexpr int kDownloadTimeoutSeconds = 60;

/// The kind of each slot. A slot whose profile this build does not have keeps the base profile, which collects nothing
/// and answers the summary at once.
std::shared_ptr<WebGLBaseProfile> NewProfile(WebGLProfileType type) {
  // Get casts a slot's object to the asked type without checking, so each case must build exactly
  // the class whose kType is that value. Keep the cases in step with HasProfile, which lists the
  // same values by hand.
  switch (type) {
    case WebGLProfileType::WebGLFpsProfile: return std::make_shared<WebGLFpsProfile>();
    case WebGLProfileType::WebGLCpuProfile: return std::make_shared<WebGLCpuProfile>();
    case WebGLProfileType::WebGLABProfile: return std::make_shared<WebGLABProfile>();
    case WebGLProfileType::WebGLAssetProfile: return std::make_shared<WebGLAssetProfile>();
    case WebGLProfileType::WebGLDownloadProfile: return std::make_shared<WebGLDownloadProfile>();
    case WebGLProfileType::WebGLLoadProfile: return std::make_shared<WebGLLoadProfile>();
    case WebGLProfileType::WebGLGoProfile: return std::make_shared<WebGLGoProfile>();
    case WebGLProfileType::WebGLErrorLogProfile: return std::make_shared<WebGLErrorLogProfile>();
    case WebGLProfileType::WebGLSocketProfiles: return std::make_shared<WebGLSocketProfile>();
    case WebGLProfileType::WebGLMemoryProfile: return std::make_shared<WebGLMemoryProfile>();
    case WebGLProfileType::WebGLLoginProfile: return std::make_shared<WebGLLoginProfile>();
    case WebGLProfileType::WebGLGLRenderInfoProfile: return std::make_shared<WebGLGLRenderInfoProfile>();
    case WebGLProfileType::WebGLParticleSystemProfile: return std::make_shared<WebGLParticleSystemProfile>();
    case WebGLProfileType::WebGLSkinProfile: return std::make_shared<WebGLSkinProfile>();
    case WebGLProfileType::WebGLEffectProfile: return std::make_shared<WebGLEffectProfile>();
    case WebGLProfileType::WebGLSceneProfile: return std::make_shared<WebGLSceneProfile>();
    case WebGLProfileType::WebGLUIProfile: return std::make_shared<WebGLUIProfile>();
    case WebGLProfileType::WebGLFrameDebugProfile: return std::make_shared<WebGLFrameDebugProfile>();
    case WebGLProfileType::WebGLLuaProfile: return std::make_shared<WebGLLuaProfile>();
    case WebGLProfileType::WebGLPowerProfile: return std::make_shared<WebGLPowerProfile>();
    case WebGLProfileType::WebGLVerifyProfiles: return std::make_shared<WebGLVerifyProfiles>();
    default: return std::make_shared<WebGLBaseProfile>();
  }
}

}  // namespace

bool WebGLProfiles::HasProfile(WebGLProfileType type) {
  switch (type) {
    case WebGLProfileType::WebGLFpsProfile:
    case WebGLProfileType::WebGLCpuProfile:
    case WebGLProfileType::WebGLABProfile:
    case WebGLProfileType::WebGLAssetProfile:
    case WebGLProfileType::WebGLDownloadProfile:
    case WebGLProfileType::WebGLLoadProfile:
    case WebGLProfileType::WebGLGoProfile:
    case WebGLProfileType::WebGLErrorLogProfile:
    case WebGLProfileType::WebGLSocketProfiles:
    case WebGLProfileType::WebGLMemoryProfile:
    case WebGLProfileType::WebGLLoginProfile:
    case WebGLProfileType::WebGLGLRenderInfoProfile:
    case WebGLProfileType::WebGLParticleSystemProfile:
    case WebGLProfileType::WebGLSkinProfile:
    case WebGLProfileType::WebGLEffectProfile:
    case WebGLProfileType::WebGLSceneProfile:
    case WebGLProfileType::WebGLUIProfile:
    case WebGLProfileType::WebGLFrameDebugProfile:
    case WebGLProfileType::WebGLLuaProfile:
    case WebGLProfileType::WebGLPowerProfile:
    case WebGLProfileType::WebGLVerifyProfiles: return true;
    default: return false;
  }
}

namespace {

ProfilingState::Hub& Hub() { return ProfilingState::Current().hub; }

bool IsSlot(WebGLProfileType type) {
  return static_cast<int>(type) >= 0 && static_cast<int>(type) < WebGLProfiles::kSlotCount;
}

// The parameters are taken by value because a coroutine keeps its own copies across the
// suspension; references would point at DownloadFile's locals, which are gone by the time the
// request finishes.
Routine AwaitDownload(WebRequest request, ProfileCallback complete) {
  co_await request;
  if (complete) complete(request.Succeeded(), request.Text());
}

}  // namespace

void WebGLProfiles::OpenProfile() {
  Hub().isOpen = true;
  for (int slot = 0; slot < kSlotCount; ++slot) CreateProfile(static_cast<WebGLProfileType>(slot));
  HubListener::Install();
}

void WebGLProfiles::CreateProfile(WebGLProfileType profileType) {
  if (IsSlot(profileType)) Hub().profileList[static_cast<size_t>(profileType)] = NewProfile(profileType);
}

void WebGLProfiles::OnGameStop() {
  // The flag drops before the profiles are told, so hooks that they set off on their way down
  // return at once.
  Hub().isOpen = false;
  HubListener::Uninstall();
  for (const auto& profile : Hub().profileList) {
    if (profile) profile->OnGameStop();
  }
  // Emptied only after the loop, which walks the array by reference. Weak handles from WeakProfile
  // expire here unless another owner, such as the copy held by Update, remains.
  Hub().profileList = {};
  WebGLGenerateReports::OnGameStop();
}

void WebGLProfiles::Update() {
  if (!Hub().isOpen) return;
  WebGLGenerateReports::Update();
  // The flag is not tested again in the loop; a stop midway leaves null slots, which the pointer
  // test skips. Each pass holds its own shared copy, so a profile whose step empties the slots
  // lives until that step returns.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // A profile's step may restart the game, which empties the slots.
    if (const auto profile = Hub().profileList[static_cast<size_t>(slot)]) profile->Update();
  }
}

WebGLBaseProfile& WebGLProfiles::GetProfile(WebGLProfileType profileType) {
  // A value outside the slots throws std::out_of_range here, where CreateProfile would ignore it.
  // The local refers to the hub's own entry, so it sees the profile that CreateProfile stores
  // before it is dereferenced.
  auto& slot = Hub().profileList.at(static_cast<size_t>(profileType));
  if (!slot) CreateProfile(profileType);
  return *slot;
}

std::weak_ptr<WebGLBaseProfile> WebGLProfiles::WeakProfile(WebGLProfileType profileType) {
  // Called for its side effect: it fills an empty slot, without which the weak handle would start
  // out expired.
  GetProfile(profileType);
  return Hub().profileList.at(static_cast<size_t>(profileType));
}

bool WebGLProfiles::IsOpenProfile() { return Hub().isOpen; }

const std::string& WebGLProfiles::GetReportGameId() { return Hub().gameId; }

// Reads the slot directly instead of going through Get, so that asking never creates the profile.
// The null test must come before the dereference, as OnGameStop leaves the slots empty.
bool WebGLProfiles::IsPowerProfiling() {
  const auto& power = Hub().profileList[static_cast<size_t>(WebGLProfileType::WebGLPowerProfile)];
  return Hub().isOpen && power && static_cast<const WebGLPowerProfile&>(*power).IsOpen();
}

void WebGLProfiles::SetPixelRatioAction(GetPixelRatioAction getAction, std::function<void(float)> setActoin) {
  Hub().getPixelRatioAction = std::move(getAction);
  Hub().setPixelRatioAction = std::move(setActoin);
}

float WebGLProfiles::GetPixelRatio() { return Hub().getPixelRatioAction ? Hub().getPixelRatioAction() : 0.0f; }

void WebGLProfiles::SetPixelRatio(float pixelRatio) {
  if (Hub().setPixelRatioAction) Hub().setPixelRatioAction(pixelRatio);
}

void WebGLProfiles::SetLuaCollectgarbageAction(LuaCollectgarbageAction getAction) {
  Hub().luaCollectgarbageAction = std::move(getAction);
}

double WebGLProfiles::GetLuaMem() {
  return Hub().luaCollectgarbageAction ? Hub().luaCollectgarbageAction("count") : 0.0;
}

void WebGLProfiles::SetLuaGCState(bool isLuaGC) {
  // In Lua, stop switches automatic collection off until restart is given, so a false here needs a
  // later true or the script heap keeps growing.
  if (Hub().luaCollectgarbageAction) Hub().luaCollectgarbageAction(isLuaGC ? "restart" : "stop");
}

void WebGLProfiles::SetSystemBatteryAsyncAction(BatteryAction action) {
  Hub().getBatteryAsyncAction = std::move(action);
}

void WebGLProfiles::GetSystemBatteryAsync(std::function<void(int level)> callback) {
  // Returning here keeps the fallback below from using a callback that has been moved from.
  // Without an action the callback runs before this method returns, so callers must be ready for
  // an immediate answer.
  if (Hub().getBatteryAsyncAction) return Hub().getBatteryAsyncAction(std::move(callback));
  if (callback) callback(0);
}

void WebGLProfiles::SetReportUrl(std::string url, std::string id) {
  Hub().reportUrl = std::move(url);
  Hub().gameId = std::move(id);
}

// Puts an underscore and the game id before each dot, then swaps the upload path for the summary
// path. With id 7 and report address base/profile/report, fps.csv becomes base/json/fps_7.csv. A
// name with two dots gets the id twice, one without a dot not at all.
std::string WebGLProfiles::DownloadAddress(std::string_view fileName) {
  std::string remoteName;
  for (const char c : fileName) {
    if (c == '.') {
      remoteName += '_';
      remoteName += Hub().gameId;
    }
    remoteName += c;
  }
  std::string address = Hub().reportUrl;
  constexpr std::string_view kUploadPath = "/profile/report";
  constexpr std::string_view kSummaryPath = "/json";
  // Each match shrinks from 15 characters to 5, and the search goes on 5 characters after its
  // start. Inserted text is thus not scanned again and the loop ends, while later occurrences are
  // still replaced.
  for (size_t at = address.find(kUploadPath); at != std::string::npos;
       at = address.find(kUploadPath, at + kSummaryPath.size())) {
    address.replace(at, kUploadPath.size(), kSummaryPath);
  }
  return fmt::format("{}/{}", address, remoteName);
}

void WebGLProfiles::DownloadFile(std::string_view fileName, ProfileCallback callback) {
  WebRequest request = WebRequest::Get(DownloadAddress(fileName), kDownloadTimeoutSeconds);
  SRPScheduler::Instance().RunCoroutine(AwaitDownload(std::move(request), std::move(callback)));
}

const std::string& WebGLProfiles::GetTitle() {
  // An empty title means not known yet, so a missing host or an empty answer leads to another try
  // on the next call. The result refers to the hub's own string and changes when a later call
  // fills it.
  if (Hub().fileTitle.empty()) {
    if (IWebGLLoad* host = WebGLLoadUtility::iWebglLoad) Hub().fileTitle = host->GetReportTitle();
  }
  return Hub().fileTitle;
}

std::string_view WebGLProfiles::GetPlatformName() {
  // Goes by the memory class and not by the operating system; a class other than Low yields
  // Android.
  return WebGLMemory::memoryCapacity == MemoryCapacity::Low ? "IOS" : "Android";
}

void WebGLProfiles::OnEnterGameScene() {
  if (!Hub().isOpen) return;
  WebGLGenerateReports::OnEnterGameScene();
  for (int slot = 0; slot < kSlotCount && Hub().isOpen; ++slot) {
    if (const auto profile = Hub().profileList[static_cast<size_t>(slot)]) profile->OnEnterGameScene();
  }
}

// The name may view a temporary string, as it does from OnRoleLevelUp and OnLoadSceneBegin, so a
// profile that keeps it has to copy it. WebGLLoadProfile does so when it formats its row.
void WebGLProfiles::OnOtherEvent(std::string_view eventName) {
  if (!Hub().isOpen) return;
  for (int slot = 0; slot < kSlotCount && Hub().isOpen; ++slot) {
    if (const auto profile = Hub().profileList[static_cast<size_t>(slot)]) profile->AddEventName(eventName);
  }
}

void WebGLProfiles::OnRoleLevelUp(int level) {
  if (!Hub().isOpen) return;
  OnOtherEvent(fmt::format("OnRoleLevelUp {}", level));
}

// Marks this work with the same Lua module that OnLuaUpdateBegin uses, so only the CPU profile's
// section name tells the two apart. The end hook passes no name to End, so begin and end calls
// must come in pairs.
void WebGLProfiles::OnNetClientProcessReadBufferBegin() {
  if (!Hub().isOpen) return;
  Get<WebGLFpsProfile>().BeginModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  Get<WebGLCpuProfile>().Begin("NetClient_Update");
}

void WebGLProfiles::OnNetClientProcessReadBufferEnd() {
  if (!Hub().isOpen) return;
  Get<WebGLFpsProfile>().EndModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  Get<WebGLCpuProfile>().End();
}

void WebGLProfiles::OnLuaUpdateBegin() {
  if (!Hub().isOpen) return;
  Get<WebGLFpsProfile>().BeginModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  Get<WebGLCpuProfile>().Begin("LuaLooper_Update");
}

void WebGLProfiles::OnLuaUpdateEnd() {
  if (!Hub().isOpen) return;
  Get<WebGLFpsProfile>().EndModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  Get<WebGLCpuProfile>().End();
}

void WebGLProfiles::OnGameUpdateBegin() {
  if (Hub().isOpen) Get<WebGLCpuProfile>().Begin("GameRoot_Update");
}

void WebGLProfiles::OnGameUpdateEnd() {
  if (Hub().isOpen) Get<WebGLCpuProfile>().End();
}

void WebGLProfiles::OnPipelineMonitorRenderBegin() {
  if (!Hub().isOpen) return;
  Get<WebGLCpuProfile>().Begin("QuorvelRenderPipeline_Render");
  Get<WebGLFrameDebugProfile>().OnPipelineMonitorRenderBegin();
}

// The CPU section closes before the frame debug profile's end handler runs, so that handler falls
// outside the section, whereas its begin handler falls inside.
void WebGLProfiles::OnPipelineMonitorRenderEnd() {
  if (!Hub().isOpen) return;
  Get<WebGLCpuProfile>().End();
  Get<WebGLFrameDebugProfile>().OnPipelineMonitorRenderEnd();
}

void WebGLProfiles::OnCameraRenderBegin(const Engine::Camera* camera) {
  if (Hub().isOpen) Get<WebGLFrameDebugProfile>().OnCameraRenderBegin(camera);
}

void WebGLProfiles::OnLoadSceneBegin(std::string_view sceneName) {
  if (!Hub().isOpen) return;
  // Every profile marks the event first, so that the scene profile's new visit starts after it.
  OnOtherEvent(fmt::format("OnLoadScene {}", sceneName));
  Get<WebGLSceneProfile>().OnLoadSceneBegin(sceneName);
}

void WebGLProfiles::OnLoadSceneEnd(std::string_view sceneName) {
  if (Hub().isOpen) Get<WebGLSceneProfile>().OnLoadSceneEnd(sceneName);
}

void WebGLProfiles::OnSceneFocusTransformChange(Engine::Transform* focus) {
  if (Hub().isOpen) Get<WebGLVerifyProfiles>().SetSceneFocusTransform(focus);
}

// All three profiles get the effect whatever its kind. The disable and destroy hooks must address
// the same three, or a profile would hear of an effect's start but not of its end.
void WebGLProfiles::OnEffectEnable(ISrpEffect& effect) {
  if (!Hub().isOpen) return;
  Get<WebGLParticleSystemProfile>().OnEffectEnable(effect);
  Get<WebGLSkinProfile>().OnEffectEnable(effect);
  Get<WebGLEffectProfile>().OnEffectEnable(effect);
}

void WebGLProfiles::OnEffectDisable(ISrpEffect& effect) {
  if (!Hub().isOpen) return;
  Get<WebGLParticleSystemProfile>().OnEffectDisable(effect);
  Get<WebGLSkinProfile>().OnEffectDisable(effect);
  Get<WebGLEffectProfile>().OnEffectDisable(effect);
}

void WebGLProfiles::OnEffectDestroy(ISrpEffect& effect) {
  if (!Hub().isOpen) return;
  Get<WebGLParticleSystemProfile>().OnEffectDestroy(effect);
  Get<WebGLSkinProfile>().OnEffectDestroy(effect);
  Get<WebGLEffectProfile>().OnEffectDestroy(effect);
}

void WebGLProfiles::OnActorEnable(IActorRender& actorRender) {
  if (Hub().isOpen) Get<WebGLSkinProfile>().OnActorRenderEnable(actorRender);
}

void WebGLProfiles::OnActorDisable(IActorRender& actorRender) {
  if (Hub().isOpen) Get<WebGLSkinProfile>().OnActorRenderDisable(actorRender);
}

void WebGLProfiles::OnActorDestroy(IActorRender& actorRender) {
  if (Hub().isOpen) Get<WebGLSkinProfile>().OnActorRenderDestroy(actorRender);
}

}  // namespace Quorvel
