/*
 * Runs a table of preload steps one at a time, each going from WaitLoad through Loading to
 * LoadSucc. Update picks the first step that may start, and Run hands its loader a completion that
 * leads to OnCompletePreloadStep. That frees the table for the next step and checks whether the
 * game base steps are all in, which fires the registered callback. Stopping a step sets
 * LoadCancel, which frees the table as well.
 */
#include "app/startup/preload_steps.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/startup/script_pack_loader.h"
#include "entity/creation/asset_load_pools.h"
#include "entity/creation/pre_load.h"
#include "entity/idle/steal_download.h"
#include "entity/idle/steal_load.h"
#include "foundation/log/login_log.h"
#include "foundation/tables/game_flags.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/alias_atlas.h"
#include "platform/canvas/sprite.h"
#include "pools/interface/sprite_atlas_pools.h"
#include "pools/interface/text_warmup.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"

namespace Quorvel {
namespace {

using enum PreLoadStepType;
using Packs = WebGLLzmaBundles;

constexpr float kStepInterval = 0.05f;
constexpr int kKeepBundleSeconds = 60;
constexpr std::string_view kLoginCgBundle = "cg/v20_cg_xuanjue_prefab";
constexpr int kKeepLoginCgSeconds = 30;
constexpr float kTextWarmupDelay = 0.03f;
constexpr float kTextWarmupInterval = 0.3f;

// With asset bundles, all six have to reach LoadSucc before the game base callback fires, so one
// that was never added holds it back.
constexpr PreLoadStepType kGameBaseSteps[] = {GamebaseLzma,          GamebaseXinshouLzma, GameAttachLzma,
                                              GameAttachXinshouLzma, SmallGameLzma,       MainUIAliasSpriteAtlas};

std::string_view NameOf(PreLoadStepType step) {
  // Indexed by the enum's value, so the entries must keep the order of PreLoadStepType. Max has no
  // entry and must not be passed in.
  static constexpr std::string_view kNames[] = {
      "LoginBaseLzma",         "LoginCgAB",           "XinshouLuaLzma",         "GameLuaLzma",
      "GamebaseLzma",          "GamebaseXinshouLzma", "FontDefaultTTF",         "GameAttachLzma",
      "GameAttachXinshouLzma", "SmallGameLzma",       "MainUIAliasSpriteAtlas", "XinshouSceneLzma",
      "GameSceneAB",           "Xinshou0Lzma",        "Xinshou1Lzma",           "StealXinshou"};
  return kNames[static_cast<size_t>(step)];
}

/// Asking for any one bundle of a pack brings in the whole pack.
void LoadLzmaAndLoadAB(std::string_view packName, std::function<void()> done) {
  const std::string bundleName = Packs::IsValid(packName) ? Packs::GetFirstABName(packName) : "";
  // An invalid pack, or one without a bundle, counts as done at once, so it cannot block the steps
  // behind it.
  if (bundleName.empty()) return done();

  WebGLLoginLog::LogStep(fmt::format("[WebGLLoader] LoadLzmaAndLoadAB start, lzmaname = {}", packName));
  const auto onBundle = [packName = std::string(packName), bundleName, done](Archive* bundle, LoadResult) {
    WebGLLoginLog::LogStep(fmt::format("[WebGLLoader] LoadLzmaAndLoadAB complete,  lzmaname = {}", packName));
    // Only the pack was wanted, so the reference to the bundle is given back. After a failure
    // there is no bundle to give back, but done is still called.
    if (bundle) WebGLBundleCache::TryDecAssetBundleRef(bundleName);
    done();
  };
  WebGLLoadUtility::DownloadAssetBundle(bundleName, onBundle, LoadPriority::WxSync);
}

void LoadNewbiePack(std::string_view packName, std::function<void()> done) {
  // The limit itself belongs to both sides: if it were 10, level 9 would load the newbie packs
  // only, level 10 those and the main UI atlas, and level 11 the atlas only.
  if (GameFlags::roleLevel > WebGLAliasAtlas::aliasAtlasName_Xinshou0_Level) return done();
  LoadLzmaAndLoadAB(packName, std::move(done));
}

void DownloadWhenIdle(std::string_view bundleName, std::function<void()> done) {
  if (bundleName.empty()) return done();
  WebGLLoadUtility::StealDownload(
      bundleName, true, [done](const std::string&, bool) { done(); }, kKeepBundleSeconds);
}

/// Nobody holds the atlas afterwards, so it stays for as long as the pool keeps what is unused.
void LoadMainUIAtlas(std::function<void()> done) {
  if (GameFlags::roleLevel < WebGLAliasAtlas::aliasAtlasName_Xinshou0_Level) return done();
  const auto onAtlas = [done](int id, Object*) {
    AssetLoadPools::Release(id);
    done();
  };
  AssetLoadPools::LoadAsset(WebGLAliasAtlas::aliasAtlasAbName_MainUI, SpriteAtlasPools::imageAtlasName,
                            SpriteAtlas::kType, onAtlas, LoadPriority::WxSync, false, false);
}

// Only sets the idle services going. The step that calls this is complete at once and does not
// wait for their work.
void StartIdleWork() {
  WebGLStealLoad::StartSteal();
  WebGLStealDownload::StartStealXinshou();
  UILods::StartSteal();
  UIMinLods::StartLoadLzmas();
}

}  // namespace

void PreloadSteps::AddPreloadStep(PreLoadStepType step) {
  // Only None moves on, so adding a step again while it waits, or after it has loaded or been
  // cancelled, changes nothing.
  if (StateOf(step) == LoadState::None) StateOf(step) = LoadState::WaitLoad;
}

void PreloadSteps::StopPreloadStep(PreLoadStepType step) {
  LoadState& state = StateOf(step);
  // A finished step keeps LoadSucc, and one that was never added stays None and can still be added
  // later.
  if (state == LoadState::WaitLoad || state == LoadState::Loading) state = LoadState::LoadCancel;
}

void PreloadSteps::RegisterGameBaseLzmaLoadSuccCallback(std::function<void()> callback) {
  // A second registration replaces a callback that has not fired yet. The new one may fire before
  // this method returns.
  gameBaseLzmaLoadSuccCallback = std::move(callback);
  CallBackIfGameBaseIsIn();
}

void PreloadSteps::Update() {
  // Without asset bundles no step ever starts, and CallBackIfGameBaseIsIn then does not wait for
  // them.
  if (SRPTime::GetFrameTime() < nextPreloadTime || !SystemInfos::s_isAssetBundle) return;
  if (std::ranges::count(preloadStepDic, LoadState::Loading) > 0) return;

  for (size_t number = 0; number < preloadStepDic.size(); ++number) {
    const auto step = static_cast<PreLoadStepType>(number);
    // A step that may not start yet is passed over, not waited for: while scripts download, the
    // script steps stay in WaitLoad and later ones go ahead.
    if (!CanStart(step)) continue;
    // Counted from the start of a step, not its end: after one begun at 10.00 the next starts at
    // 10.05 at the earliest, even if the first was done at once.
    nextPreloadTime = SRPTime::GetFrameTime() + kStepInterval;
    // Must be set before Run, which may complete the step before it returns. Set afterwards, it
    // would overwrite LoadSucc with Loading, and the check above would then block every later
    // step.
    StateOf(step) = LoadState::Loading;
    LogStart(step);
    return Run(step, WhileAlive(*this, [this, step] { OnCompletePreloadStep(step); }));
  }
}

void PreloadSteps::Stop() {
  Recycle();
  // This is what makes the stop final, since AddPreloadStep only accepts steps in state None.
  preloadStepDic.fill(LoadState::LoadCancel);
  gameBaseLzmaLoadSuccCallback = nullptr;
}

bool PreloadSteps::CanStart(PreLoadStepType step) const {
  if (GetState(step) != LoadState::WaitLoad) return false;
  // It would take the download over from a script that waits for it.
  const bool fetchesScripts = step == XinshouLuaLzma || step == GameLuaLzma;
  return !(fetchesScripts && scriptPacks.IsDownloading());
}

void PreloadSteps::LogStart(PreLoadStepType step) const {
  std::string label(step == MainUIAliasSpriteAtlas ? "MainUIAliasSpriteAtals" : NameOf(step));
  if (step == GameSceneAB) {
    // Without a scene name nothing is logged, and Run completes the step at once.
    if (preloadParams.gameSceneBundleName.empty()) return;
    label += ", " + preloadParams.gameSceneBundleName;
  }
  WebGLLoginLog::LogStep("[WebGLLoader] UpdatePreloadStep: " + label);
}

void PreloadSteps::Run(PreLoadStepType step, const Done& done) {
  // Each branch has to lead to a call of done, now or later. A branch that dropped it would leave
  // its step in Loading, and Update would start nothing more until that step was stopped.
  switch (step) {
    case LoginBaseLzma: return LoadLzmaAndLoadAB(Packs::loginBaseresLzma, done);
    case GamebaseLzma: return LoadLzmaAndLoadAB(Packs::gameBaseres_lzma, done);
    case GameAttachLzma: return LoadLzmaAndLoadAB(Packs::gameAttachres_lzma, done);
    case XinshouSceneLzma: return LoadLzmaAndLoadAB(Packs::xinshouscene_lzma, done);
    case Xinshou0Lzma: return LoadLzmaAndLoadAB(Packs::xinshou0_lzma, done);
    case Xinshou1Lzma: return LoadLzmaAndLoadAB(Packs::xinshou1_lzma, done);
    case SmallGameLzma: return LoadLzmaAndLoadAB(smallGameLzmaName, done);
    case GamebaseXinshouLzma: return LoadNewbiePack(Packs::gameBaseResXinshou_lzma, done);
    case GameAttachXinshouLzma: return LoadNewbiePack(Packs::gameAttachresXinshou_lzma, done);
    case XinshouLuaLzma:
    case GameLuaLzma:
      // The result is dropped here, so the step also ends when a script pack could not be fetched.
      return scriptPacks.LoadLuaLzmaBundles(
          {}, [done](bool) { done(); }, step == XinshouLuaLzma);
    case FontDefaultTTF: return DownloadWhenIdle("font_ttfs", done);
    case GameSceneAB: return DownloadWhenIdle(preloadParams.gameSceneBundleName, done);
    case LoginCgAB: return LoadLoginCGAB(done);
    case MainUIAliasSpriteAtlas: return LoadMainUIAtlas(done);
    case StealXinshou: StartIdleWork(); return done();
    case Max: return done();
  }
}

void PreloadSteps::LoadLoginCGAB(const Done& done) {
  std::vector<std::string>& names = preloadParams.loginCgs;
  // Stopping the step takes effect here, between two cut-scenes: the one under way finishes, and
  // the rest of the list is not requested.
  if (names.empty() || GetState(LoginCgAB) == LoadState::LoadCancel) return done();
  // The name is moved out before its entry is erased. With two names, the first call loads one,
  // its completion calls again for the other, and the third call finds the list empty and calls
  // done.
  const std::string name = std::move(names.front());
  names.erase(names.begin());

  WebGLLoginLog::LogStep("[WebGLLoader] LoadLoginCGAB start, assetName = " + name);
  const auto next = WhileAlive(*this, [this, name, done] {
    WebGLLoginLog::LogStep("[WebGLLoader] LoadLoginCGAB complete,  assetName = " + name);
    LoadLoginCGAB(done);
  });
  WebGLPreLoad::LoadAsset(kLoginCgBundle, name, SceneObject::kType, next, LoadPriority::Steal, kKeepLoginCgSeconds,
                          true);
}

void PreloadSteps::OnCompletePreloadStep(PreLoadStepType step) {
  StateOf(step) = LoadState::LoadSucc;
  WebGLLoginLog::LogStep(fmt::format("[WebGLLoader] OnCompletePreloadStep: {}", NameOf(step)));
  // The warm-up also starts when the font download failed, since the step's completion carries no
  // result.
  if (step == FontDefaultTTF) TextWarmup::StartWarmup(kTextWarmupDelay, kTextWarmupInterval);
  CallBackIfGameBaseIsIn();
}

void PreloadSteps::CallBackIfGameBaseIsIn() {
  const auto isDone = [this](PreLoadStepType step) { return GetState(step) == LoadState::LoadSucc; };
  if (SystemInfos::s_isAssetBundle && !std::ranges::all_of(kGameBaseSteps, isDone)) return;
  // The member is emptied before the call, so the callback runs once at most and may itself
  // register another.
  if (const auto callback = std::exchange(gameBaseLzmaLoadSuccCallback, nullptr)) callback();
}

}  // namespace Quorvel
