/*
 * Turns the context's settings into culling, drawing and filtering parameters, and wraps common
 * image copies and state changes in command lists. BlitToBackBuffer binds the camera's target and
 * hands over to BlitInDrawMesh, which draws and executes. ProcessImage instead moves the camera's
 * picture from one intermediate texture to the other. Between calls the class keeps just the
 * override materials, in static members.
 */
#include "render/core/pipeline_util.h"

#include <algorithm>

#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/log.h"
#include "render/core/shader_names.h"
#include "render/core/targets/render_target.h"

namespace Quorvel {
namespace {

uint32_t LimitedLayersAt(SRPQualityLevel level) {
  using namespace RenderingLayerMask;
  // The levels are cumulative: Perfect admits the layers of Good and Normal too. A level outside
  // these three admits none of the limited layers.
  switch (level) {
    case SRPQualityLevel::Perfect: return DefaultLimitInPQ | DefaultLimitInGQ | DefaultLimitInNQ;
    case SRPQualityLevel::Good: return DefaultLimitInGQ | DefaultLimitInNQ;
    case SRPQualityLevel::Normal: return DefaultLimitInNQ;
    default: return 0;
  }
}

std::string_view NameOf(const Material* material) { return material ? std::string_view(material->Name()) : ""; }

}  // namespace

void RenderPipelineUtil::GetCullingResults(const PipelineContext& context, bool isSimpleCull, CullingResults& results) {
  CullingParameters parameters = CullingParameters::Of(*context.camera);
  parameters.lights = !isSimpleCull;
  // Only the main camera draws a shadow map.
  parameters.shadowCasters = !isSimpleCull && context.shadowSetting.isSupportShadow && context.isMainCamera;
  parameters.shadowDistance = context.shadowSetting.shadowDistance;
  results.Cull(parameters);
}

DrawingSettings RenderPipelineUtil::CreateDrawingSettings(const PipelineContext& context,
                                                          std::span<const PropertyId> tags, SortingCriteria sorting) {
  DrawingSettings settings;
  if (tags.empty()) {
    Log::Error("CreateDrawingSettings Error!");
    return settings;
  }
  // Tags beyond the capacity of settings.tags are dropped; with fewer tags the remaining entries
  // keep their defaults.
  std::copy_n(tags.begin(), std::min(tags.size(), settings.tags.size()), settings.tags.begin());
  settings.sorting = TryGetOptimizeSortingCriteria(context, sorting);
  settings.SortFor(*context.camera);
  // OnCameraRenderBegin resets the count to 0, so settings made before the additional lights are
  // counted ask for no light indices.
  settings.lightIndices = context.additionalLightCount > 0;
  return settings;
}

SortingCriteria RenderPipelineUtil::TryGetOptimizeSortingCriteria(const PipelineContext& context,
                                                                  SortingCriteria sorting) {
  const SortSettting& configured = context.optimize->sortSettting;
  if (!configured.useSortOptimize) return sorting;
  if (sorting == SortingCriteria::CommonOpaque) return configured.opaqueSortingCriteria;
  return sorting == SortingCriteria::CommonTransparent ? configured.transparentSortingCriteria : sorting;
}

FilteringSettings RenderPipelineUtil::CreateFilteringSettings(const PipelineContext& context, RenderQueueRange queues,
                                                              int32_t layerMask, uint32_t renderingLayerMask) {
  // A mask without the Default bit passes unchanged, so a caller can pick out special layers
  // without the quality level adding to them. UI cameras count as Perfect, so a lower quality
  // hides none of their limited layers.
  if (renderingLayerMask & RenderingLayerMask::Default) {
    renderingLayerMask |= LimitedLayersAt(context.isUIcamera ? SRPQualityLevel::Perfect : context.quality.qualityLevel);
  }
  return {queues, layerMask, renderingLayerMask};
}

void RenderPipelineUtil::BlitToBackBuffer(PipelineContext& context, CommandList& commands, RenderTargetId colorTarget,
                                          Material* material) {
  // Shading is done in the screen's own colour space.
  commands.SetGlobalKeyword(ShaderKeywordStrings::LinearToSRGBConversion, false);
  RenderTarget::WrapperTarget(commands, RenderTargetId::CameraTarget(), RenderBufferAction::ColorOnlyStore(),
                              RenderTargetId::CameraTarget(), RenderBufferAction::DepthNoLoadNoStore());
  BlitInDrawMesh(context, commands, colorTarget, material);
}

void RenderPipelineUtil::BlitInDrawMesh(PipelineContext& context, CommandList& commands, RenderTargetId colorTarget,
                                        Material* material) {
  const Camera& camera = *context.camera;
  commands.SetGlobalTexture(ShaderIds::MainTex, colorTarget);
  // With identity matrices the camera's view does not move the quad, which fills the viewport set
  // below.
  commands.SetViewProjection(Matrix4x4::Identity(), Matrix4x4::Identity());
  commands.SetViewport(camera.Viewport());
  commands.DrawMesh(RenderingUtils::FullscreenMesh(), Matrix4x4::Identity(), material);
  // The camera's own matrices go back in the same list, or later draws would still use the
  // identity ones.
  commands.SetViewProjection(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
  context.context->Execute(commands);
}

void RenderPipelineUtil::ProcessImage(PipelineContext& context, CommandList& commands, Material* material, int pass) {
  RenderTarget& targets = *RenderTarget::Instance();
  auto* source = Cast<RenderTexture>(targets.GetActiveColorRT().texture.Get());
  if (!source) return;
  // The source must be taken before this call, which moves the camera on to the other texture;
  // asked for afterwards, it would be the target itself.
  RenderTexture* next = targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
  commands.Blit(source, next, material, pass);
  if (RenderTexture* depth = source->DepthTexture()) {
    commands.Blit(depth, next, context.TryGetSharedMaterial(context.resources->builtinShaders.copyDepth.Get()));
  }
  context.context->Execute(commands);
}

void RenderPipelineUtil::RestoreCameraView(PipelineContext& context) {
  const PooledCommandList commands("RestoreCameraView");
  commands->SetViewProjection(context.camera->WorldToCameraMatrix(), context.camera->ProjectionMatrix());
  // A mirrored view flips triangle winding, so inverted culling is switched off along with
  // restoring the matrices.
  commands->SetInvertCulling(false);
  context.context->Execute(*commands);
}

void RenderPipelineUtil::SetKeyword(PipelineContext& context, std::string_view cmdName, PropertyId keyword,
                                    bool value) {
  const PooledCommandList commands(cmdName);
  commands->SetGlobalKeyword(keyword, value);
  context.context->Execute(*commands);
}

int RenderPipelineUtil::GetMainLightIndex(const PipelineContext& context) {
  int brightest = -1;
  float brightestIntensity = 0;
  for (int i = 0; i < std::ssize(context.visibleLights); ++i) {
    const Light* light = context.visibleLights[i].light.Get();
    if (!light || context.visibleLights[i].type != LightType::Directional) continue;
    // The sun is returned at once, whatever its intensity, but it must be among the visible
    // directional lights.
    if (RenderSettings::Current().sun == light) return i;
    // The strict comparison keeps the first of equals and passes over lights of zero intensity:
    // 0.8, 1.2, 1.2 gives index 1, and all zeros give -1.
    if (light->intensity > brightestIntensity) {
      brightest = i;
      brightestIntensity = light->intensity;
    }
  }
  return brightest;
}

// Both are replaced together, so passing null for one clears it even when the other is set.
void RenderPipelineUtil::SetOverrideMaterial(Material* opaque, Material* transparent) {
  overrideOpaqueMaterial = opaque;
  overrideTransparentMaterial = transparent;
  Log::Error("[RenderPipelineUtil]SetMainCameraOverrideMaterial: {}, {}", NameOf(opaque), NameOf(transparent));
}

void RenderPipelineUtil::SetOverdrawMaterial(Material* material) {
  overdrawMaterial = material;
  Log::Error("[RenderPipelineUtil]SetOverdrawMaterial: {}", NameOf(material));
}

}  // namespace Quorvel
