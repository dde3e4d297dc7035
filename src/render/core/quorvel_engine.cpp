/*
 * Brings the rendering and timing services up and down and steps them once per update.
 * OnProgramLoaded makes sure that a pipeline asset is set, starts the services and then creates
 * the scene object, whose OnUpdate drives InternalUpdate unless the caller steps by hand through
 * ExecuteUpdate. The state lives in file-level variables, so a restart can stop and start the
 * services while the object stays. Shutdown goes through OnDestroy, which resets that state as
 * well.
 */
#include "render/core/quorvel_engine.h"

#include <set>

#include "foundation/time/jobs.h"
#include "foundation/time/srp_scheduler.h"
#include "foundation/time/srp_time.h"
#include "platform/assets/resources.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pipeline/command_list.h"
#include "render/core/cameras.h"
#include "render/core/executers.h"
#include "render/core/render_pipeline.h"
#include "render/core/settings/pipeline_asset.h"
#include "render/core/targets/render_textures.h"
#include "render/features/features.h"
#include "render/modules/bounds_cullings.h"
#include "render/modules/effects.h"
#include "render/render_types.h"

namespace Quorvel {
namespace {

constexpr std::string_view kObjectName = "QuorvelEngine";

Ref<QuorvelEngine> impl;
bool isEngineRunning = false;
Ref<QuorvelRenderPipelineAsset> defaultRenderPipleineAsset;
std::set<Ref<Asset>> assetsNeedUnloadWhenGameRestart;
std::set<Ref<Asset>> assetsNeedUnloadWhenSceneChange;

void Unload(std::set<Ref<Asset>>& assets) {
  // The set is emptied before the first asset is destroyed, so a RemoveAsset or AddAsset call made
  // during destruction cannot disturb this loop.
  for (const Ref<Asset> asset : std::exchange(assets, {})) DestroyImmediate(asset);
}

}  // namespace

void QuorvelEngine::OnProgramLoaded() {
  // Comes first because the lines below load or create an asset of a render type.
  RegisterRenderTypes();
  // An asset that is already set stays, even one of another kind. This has to be settled before
  // the scene object exists, since OnCreate remembers the current asset as the one to put back.
  if (!Graphics::PipelineAsset()) {
    auto* shipped = Resources::Load<QuorvelRenderPipelineAsset>(kPipelineResource);
    Graphics::SetPipelineAsset(shipped ? shipped : New<QuorvelRenderPipelineAsset>());
  }
  StartUpEngine();
  CheckRuntimeInstance();
}

void QuorvelEngine::StartUpEngine() {
  if (isEngineRunning) return;
  Log::Info("[QuorvelEngine] StartUp");
  isEngineRunning = true;
  RenderTextures::Initialize();
  Executers::Instance().Initialize();
  Features::Instance().Initialize();
  Effects::Instance().Initialize();
  WebGLBoundsCullings::Instance().Initialize();
  SRPScheduler::Instance().Initialize();
  WebGLJobs::Instance().Initialize();
}

void QuorvelEngine::DisposeEngine() {
  // Lowered first: a frame rendered from here on fails TryInitialize and only clears the screen,
  // instead of using services that are being taken down.
  isEngineRunning = false;
  // A pipeline of another kind is left in place. Ours has to go before the services, which are
  // then disposed in the reverse of their start order.
  if (dynamic_cast<QuorvelRenderPipeline*>(Graphics::CurrentPipeline())) Graphics::SetPipelineAsset(nullptr);
  ClearColor();
  WebGLJobs::Instance().Dispose();
  SRPScheduler::Instance().Dispose();
  WebGLBoundsCullings::Instance().Dispose();
  Effects::Instance().Dispose();
  Features::Instance().Dispose();
  Executers::Instance().Dispose();
  RenderTextures::Dispose();
  // Skipped during shutdown, because OnDestroy has already emptied the reference by then.
  if (defaultRenderPipleineAsset) Graphics::SetPipelineAsset(defaultRenderPipleineAsset.Get());
}

bool QuorvelEngine::IsEngineRunning() { return isEngineRunning; }

void QuorvelEngine::CheckRuntimeInstance() {
  if (impl) return;
  SceneObject* object = SceneObject::Find(kObjectName);
  if (!object) object = New<SceneObject>(kObjectName);
  object->KeepAcrossSceneLoads();
  impl = object->GetOrAddComponent<QuorvelEngine>();
  SRPScheduler::Instance().SetHasEngineObject(true);
}

void QuorvelEngine::OnCreate() {
  // Taken once and kept over restarts, so a different asset set later does not replace it. It
  // stays null if the current asset is of another kind.
  if (!defaultRenderPipleineAsset) defaultRenderPipleineAsset = GetPipelineAsset();
}

void QuorvelEngine::OnUpdate() {
  if (isAutoUpdate) InternalUpdate();
}

// Only a shutdown destroys the object. The next program in this process must find the state of a fresh one.
void QuorvelEngine::OnDestroy() {
  // A second component of this type must not tear down the engine that belongs to the registered
  // one.
  if (impl != this) return;
  SRPScheduler::Instance().SetHasEngineObject(false);
  // Has to precede DisposeEngine, which would otherwise set this asset again while the program
  // ends.
  defaultRenderPipleineAsset = nullptr;
  if (isEngineRunning) DisposeEngine();
  isAutoUpdate = true;
  assetsNeedUnloadWhenGameRestart.clear();
  assetsNeedUnloadWhenSceneChange.clear();
  Cameras::Reset();
}

// The error is only logged and the step still runs, so a call with isAutoUpdate on comes on top of
// the step that OnUpdate makes.
void QuorvelEngine::ExecuteUpdate() {
  if (!impl) return;
  if (isAutoUpdate) Log::Error("[QuorvelEngine] ExecuteUpdateEngine, 必须关掉isAutoUpdate才能调用该方法!");
  InternalUpdate();
}

void QuorvelEngine::InternalUpdate() {
  if (!isEngineRunning) return;
  // The frame counter moves before the scheduler runs its work and before temporary textures age,
  // so both belong to the new frame.
  SRPTime::Update();
  SRPScheduler::Instance().Update();
  RenderTextures::Update();
}

QuorvelRenderPipelineAsset* QuorvelEngine::GetPipelineAsset() {
  return Cast<QuorvelRenderPipelineAsset>(Graphics::PipelineAsset());
}

void QuorvelEngine::ClearColor() {
  const PooledCommandList commands("ClearColor");
  commands->SetRenderTarget(RenderTargetId::CameraTarget());
  commands->ClearRenderTarget(ClearFlag::All, Color::Black());
  Graphics::Execute(*commands);
}

void QuorvelEngine::AddAsset(Asset* asset, bool unloadWhenSceneChange) {
  (unloadWhenSceneChange ? assetsNeedUnloadWhenSceneChange : assetsNeedUnloadWhenGameRestart).insert(asset);
}

// Only takes the marks away and destroys nothing. Both sets are searched because the caller does
// not say which one the asset was added to.
void QuorvelEngine::RemoveAsset(Asset* asset) {
  assetsNeedUnloadWhenGameRestart.erase(asset);
  assetsNeedUnloadWhenSceneChange.erase(asset);
}

void QuorvelEngine::UnloadAllAssets() {
  Unload(assetsNeedUnloadWhenGameRestart);
  Unload(assetsNeedUnloadWhenSceneChange);
}

void QuorvelEngine::OnPrepareChangeScene() { Unload(assetsNeedUnloadWhenSceneChange); }

RoutineId QuorvelEngine::ExecuteStartCoroutine(Routine routine) {
  return SRPScheduler::Instance().RunCoroutine(std::move(routine));
}

void QuorvelEngine::ExecuteStopCoroutine(RoutineId id) { SRPScheduler::Instance().StopShcCoroutine(id); }

void QuorvelEngine::ExecuteStopAllCoroutines() { SRPScheduler::Instance().StopAllCoroutines(); }

}  // namespace Quorvel
