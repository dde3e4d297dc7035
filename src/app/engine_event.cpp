/*
 * Turns what the scripts report about login, role level and screens into engine state. Flags are
 * written before the services are called, because many of those calls take no argument and the
 * flag is the way to pass the news. The profile listener is optional and is tested before each
 * use.
 */
#include "app/engine_event.h"

#include "entity/creation/game_objects.h"
#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/log/login_log.h"
#include "foundation/packs/shared_buffers.h"
#include "foundation/profile_hooks.h"
#include "hosts/page/js_gc.h"
#include "loading/download/disk_cache.h"
#include "loading/download/load_utility.h"
#include "loading/residency/base_res.h"
#include "loading/residency/bundle_cache.h"
#include "net/clients/base_net_client.h"
#include "platform/objects/log.h"
#include "pools/core/asset_pools.h"
#include "pools/interface/text_warmup.h"
#include "pools/materials/shader_warmup.h"

namespace Quorvel {
namespace {

// Pairs the exact text from the scripts with its step. None is left out, so the text "None" leaves
// the current step as it was.
constexpr std::pair<std::string_view, LoginStepAction> kLoginSteps[] = {
    {"LoginStep_OpenLoginView", LoginStepAction::LoginStep_OpenLoginView},
    {"LoginStep_StartGame", LoginStepAction::LoginStep_StartGame},
    {"LoginStep_CloseLoginView", LoginStepAction::LoginStep_CloseLoginView},
    {"LoginStep_EnterGameScene", LoginStepAction::LoginStep_EnterGameScene},
};
constexpr int kNewRoleLevel = 1;
constexpr float kShaderWarmupPause = 0.3f;

// Ends the login phase by stopping the warm-ups and closing the login logs. There is no guard
// against repeats: it runs each time the scripts report the step.
void OnEnterGameScene() {
  WebGLDiskCache::UpdateCacheMode();
  WebGLJSGC::OnEnterGameScene();
  WebGLLoadUtility::CalcBackgroundLoadingPriority();
  ShaderWarmup::StopWarmup();
  TextWarmup::StopWarmup();
  WebGLSharedBuffers::DestroyAllUnused();
  WebGLLoginLog::TryCompleteLoginLog();
  WebGLSharedBuffers::TryCompleteLoginLog();
  if (auto* profile = ProfileHooks::listener) profile->OnEnterGameScene();
}

// Moves the three switches together, so that object creation, network processing and asset pools
// are all limited or all free.
void UseFrameBudgets(bool isOn) {
  GameObjects::isUseBudgetLimit = isOn;
  BaseNetClient::SetUseProcessBudgetLimit(isOn);
  WebGLAssetPools::isUseBudgetLimit = isOn;
}

}  // namespace

void WebGLGameEngineEvent::OnExcute(std::string_view action) {
  Log::Info("[WebGLGameEngineEvent] OnExcute : {}", action);
  for (const auto& [name, step] : kLoginSteps) {
    if (name != action) continue;
    // Set before OnEnterGameScene, so that whatever it calls already finds the new step.
    loginStepAction = step;
    if (step == LoginStepAction::LoginStep_EnterGameScene) OnEnterGameScene();
  }
}

void WebGLGameEngineEvent::OnSetNowRole(int level, int prof, int sex) {
  roleLevel = level;
  roleProf = prof;
  roleSex = sex;
}

void WebGLGameEngineEvent::OnReqRoleLogin(int level, int prof, int sex) {
  OnSetNowRole(level, prof, sex);
  Log::Info("[WebGLGameEngineEvent], OnReqRoleLogin: level={}, prof={}, sex={}", level, prof, sex);
  // A role at level 1 gets the assets of its birth scene queued, provided the base resource
  // exists. A role at level 2 skips this but still starts the shader warm-up, which
  // OnEnterGameScene stops.
  if (level <= kNewRoleLevel && WebGLBundleCache::baseRes) {
    WebGLBundleCache::baseRes->TryAddBornScenePreloadAsset(prof, sex);
  }
  ShaderWarmup::StartWarmup(kShaderWarmupPause, kShaderWarmupPause);
}

void WebGLGameEngineEvent::OnRoleLevelUp(int level) {
  // Must come first: the recalculations below are not handed the level.
  roleLevel = level;
  WebGLStealDownload::OnRoleLevelChange();
  WebGLStealLoad::OnRoleLevelChange();
  WebGLDiskCache::UpdateCacheMode();
  WebGLLoadUtility::CalcBackgroundLoadingPriority();
  if (auto* profile = ProfileHooks::listener) profile->OnRoleLevelUp(level);
}

void WebGLGameEngineEvent::OnOpenLoadingSceneView() { UseFrameBudgets(false); }

void WebGLGameEngineEvent::OnCloseLoadingSceneView() { UseFrameBudgets(true); }

void WebGLGameEngineEvent::SetIsInFullScreenView(bool value) {
  // A repeated value ends here, so the loading priority and the UI engine hear of real changes
  // only.
  if (value == isInFullScreenView) return;
  isInFullScreenView = value;
  WebGLLoadUtility::isUseUIHighPriority = value;
  WebGLLoadUtility::CalcBackgroundLoadingPriority();
  RGUIEngine::OnSetIsInFullScreenView(value);
}

void WebGLGameEngineEvent::OnOtherEvent(std::string_view eventName) {
  if (auto* profile = ProfileHooks::listener) profile->OnOtherEvent(eventName);
}

void WebGLGameEngineEvent::LogStep(std::string_view step) {
  // Tested before formatting, so that a closed log costs no string.
  if (WebGLLoginLog::isOpenLog) WebGLLoginLog::LogStep(fmt::format("[LuaLogStep] {}", step));
}

}  // namespace Quorvel
