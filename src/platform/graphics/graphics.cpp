/*
 * Drives the Render phase: it sorts the cameras, blackens the screen, passes all cameras to one
 * pipeline in a single call, then draws the overlay. The functions share one State, which holds
 * the context, the asset, the pipeline it made and the listeners. A pipeline is made at the first
 * render that needs it, not when its asset is set. The `rendering` flag refuses a render inside
 * another, and tells SetPipelineAsset to park the old pipeline until the running one returns.
 */
#include "platform/graphics/graphics.h"
#include <algorithm>

#include "platform/assets/fields/stored_types.h"
#include "platform/assets/resources.h"
#include "platform/graphics/pipeline/render_context.h"
#include "platform/graphics/pipeline/render_pipeline.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/line_renderer.h"
#include "platform/graphics/scene/lod_group.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/graphics/scene/trail_renderer.h"
#include "platform/graphics/screen.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"

namespace Engine {
namespace {

/// Draws while no pipeline asset is set.
class PlainPipeline : public RenderPipeline {
 public:
  void Render(RenderContext& context, std::span<Camera* const> cameras) override {
    for (Camera* camera : cameras) {
      Graphics::OnBeginCamera().InvokeGuarded(*camera);
      Draw(context, *camera);
      Graphics::OnEndCamera().InvokeGuarded(*camera);
    }
  }

 private:
  void Draw(RenderContext& context, Camera& camera) {
    static const DrawingSettings kForward{.tags = {"Forward", "SRPDefaultUnlit"}};
    context.SetupCamera(camera);
    // Skybox and SolidColor both clear everything, since the sky is drawn later; Depth keeps the
    // colours that earlier cameras left, and Nothing keeps those and the depth too.
    if (camera.clearFlags != CameraClearFlags::Nothing) {
      const PooledCommandList commands("Clear");
      commands->ClearRenderTarget(camera.clearFlags == CameraClearFlags::Depth ? ClearFlag::Depth : ClearFlag::All,
                                  camera.backgroundColor);
      context.Execute(*commands);
    }
    culled_.Cull(CullingParameters::Of(camera));
    DrawingSettings drawing = kForward;
    drawing.SortFor(camera);
    context.DrawRenderers(culled_, drawing, {RenderQueueRange::Opaque()});
    // The sky goes between the two draws so that transparent surfaces blend over it.
    if (camera.clearFlags == CameraClearFlags::Skybox) context.DrawSkybox();
    // Replaces the sorting order for the second draw, so it must come after the opaque one.
    drawing.sorting = SortingCriteria::CommonTransparent;
    context.DrawRenderers(culled_, drawing, {RenderQueueRange::Transparent()});
    context.Submit();
  }

  CullingResults culled_;
};

struct State {
  RenderContext context;
  PlainPipeline plain;
  Ref<RenderPipelineAsset> asset;
  std::unique_ptr<RenderPipeline> pipeline;
  /// One that was replaced from inside its own frame, and waits for that to end.
  std::unique_ptr<RenderPipeline> retired;
  bool rendering = false;
  std::vector<Camera*> cameras;
  Listeners<> onBeginFrame;
  Listeners<> onEndFrame;
  Listeners<Camera&> onBeginCamera;
  Listeners<Camera&> onEndCamera;
};

// Allocated once and not deleted, so no destructor runs at process exit. The address also serves
// as the owner under which Install registers its listeners.
State& Get() {
  static auto* state = new State;
  return *state;
}

// Empties `retired` before calling Dispose, so that a call from there back into here finds nothing
// to dispose twice.
void DisposeRetired() {
  if (const auto pipeline = std::move(Get().retired)) Guarded([&] { pipeline->Dispose(); });
}

void RenderCameras(std::span<Camera* const> cameras) {
  State& state = Get();
  if (state.rendering) return Log::Error("[Graphics] A camera cannot be rendered while another is");
  // If the asset yields no pipeline, the plain one draws and the next call asks the asset again.
  if (!state.pipeline && state.asset) state.pipeline = state.asset->CreatePipeline();
  // This reference outlives a change of asset during Render, because SetPipelineAsset moves the
  // object into `retired` instead of destroying it.
  RenderPipeline& pipeline = state.pipeline ? *state.pipeline : state.plain;
  state.rendering = true;
  Guarded([&] { pipeline.Render(state.context, cameras); });
  state.rendering = false;
  // Comes before DisposeRetired, so that a replaced pipeline still exists while the last of its
  // work is submitted.
  state.context.Submit();
  DisposeRetired();
}

/// An insertion sort: stable, and unlike the library's it allocates nothing.
void SortCameras(std::vector<Camera*>& cameras) {
  // False sorts before true, so cameras with a texture lead whatever their depth: screen 0,
  // texture 5, screen -1 becomes texture 5, screen -1, screen 0.
  const auto key = [](const Camera* camera) { return std::pair(!camera->targetTexture, camera->depth); };
  for (auto next = cameras.begin(); next != cameras.end(); ++next) {
    // Everything before `next` is already sorted. The rotation moves this camera in front of the
    // first one with a greater key, hence behind its equals.
    std::rotate(std::ranges::upper_bound(cameras.begin(), next, key(*next), {}, key), next, next + 1);
  }
}

/// What a swap leaves in the screen's buffers is undefined, and cameras need not cover or clear it.
void ClearScreen() {
  const PooledCommandList commands("ClearScreen");
  commands->SetRenderTarget(RenderTargetId::CameraTarget());
  commands->ClearRenderTarget(ClearFlag::All, Color::Black());
  Graphics::Execute(*commands);
}

Asset* FindBuiltIn(std::string_view path, const Type& type) {
  constexpr std::string_view kShaders = "Shaders/";
  Asset* asset = nullptr;
  if (path.starts_with(kShaders)) asset = Shader::Find(path.substr(kShaders.size()));
  if (path == "Meshes/Quad") asset = &Mesh::Quad();
  if (path == "Meshes/Cube") asset = &Mesh::Cube();
  // The path alone is not enough: "Meshes/Quad" requested as a type that a mesh is not gives null.
  return asset && asset->IsA(type) ? asset : nullptr;
}

}  // namespace

void Graphics::Install() {
  StoredTypes::Add<Texture2D, Cubemap, RenderTexture, Mesh, Shader, Material, Camera, Light, MeshFilter, MeshRenderer,
                   LineRenderer, TrailRenderer, LODGroup>();
  Resources::AddSource(FindBuiltIn);
  const auto join = [](Listeners<>& event, void (*call)()) {
    // Removing first keeps a second Install from registering the same call twice.
    event.RemoveOwner(&Get());
    event.Add(call, &Get());
  };
  join(PlayerLoop::On(Phase::Render), RenderFrame);
  // What runs in the process after that, such as another start, renders only once it installs again: an empty frame
  // then costs nothing for the graphics that came before.
  join(Application::OnQuit(), [] {
    Reset();
    PlayerLoop::On(Phase::Render).RemoveOwner(&Get());
  });
}

void Graphics::Reset() {
  SetPipelineAsset(nullptr);
  RenderSettings::Current() = {};
  QualitySettings::Current() = {};
  Shader::ResetGlobals();
  RenderTexture::DestroyTemporaries();
}

void Graphics::RenderFrame() {
  State& state = Get();
  state.onBeginFrame.InvokeGuarded();
  // Copied after the listeners ran, so cameras they add or remove count in this frame, and sorting
  // leaves the order of Camera::All() alone.
  state.cameras.assign(Camera::All().begin(), Camera::All().end());
  SortCameras(state.cameras);
  ClearScreen();
  RenderCameras(state.cameras);
  state.context.DrawOverlay();
  state.onEndFrame.InvokeGuarded();
  RenderTexture::AgeTemporaries();
}

void Graphics::RenderCamera(Camera& camera) {
  Camera* const one[] = {&camera};
  RenderCameras(one);
}

RenderPipelineAsset* Graphics::PipelineAsset() { return Get().asset.Get(); }

void Graphics::SetPipelineAsset(RenderPipelineAsset* asset) {
  State& state = Get();
  // Null does not return early, so Reset still disposes a pipeline when no asset is set.
  if (asset && state.asset == asset) return;
  state.asset = asset;
  if (state.pipeline) state.retired = std::move(state.pipeline);
  if (!state.rendering) DisposeRetired();
}

RenderPipeline* Graphics::CurrentPipeline() { return Get().pipeline.get(); }

void RenderPipelineAsset::OnDestroy() {
  // Leaves the current pipeline alone when some other asset is destroyed.
  if (Graphics::PipelineAsset() == this) Graphics::SetPipelineAsset(nullptr);
}

void Graphics::Execute(const CommandList& commands) { Get().context.Execute(commands); }

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
  const PooledCommandList commands("Blit");
  commands->Blit(source, destination ? destination : RenderTargetId::CameraTarget(), material, pass);
  Execute(*commands);
}

Picture Graphics::CaptureScreen() {
  Picture picture = Picture::Filled(Screen::Width(), Screen::Height(), Color32::Black());
  GraphicsDevice::Current().ReadPixels({}, {0, 0, picture.width, picture.height}, picture.pixels);
  // Blending can leave other alpha values in the screen's buffer, which would make the picture
  // partly transparent.
  for (Color32& pixel : picture.pixels) pixel.a = Color32::Black().a;
  return picture;
}

Listeners<>& Graphics::OnBeginFrame() { return Get().onBeginFrame; }
Listeners<>& Graphics::OnEndFrame() { return Get().onEndFrame; }
Listeners<Camera&>& Graphics::OnBeginCamera() { return Get().onBeginCamera; }
Listeners<Camera&>& Graphics::OnEndCamera() { return Get().onEndCamera; }

}  // namespace Engine
