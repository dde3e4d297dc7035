/*
 * Runs a camera's draws in a fixed order, with feature hooks between the stages. Each draw is
 * described by a Pass, which Draw turns into drawing and filtering settings; DrawByLevel may split
 * it in two by level of detail. The optional depth pass, the render state of the opaque passes and
 * the alpha-test keyword all depend on the same PreZSetting and have to agree. DrawPass also
 * registers itself for the final copy, which comes later through BlitToBackBuffer.
 */
#include "render/core/steps/draw_pass.h"

#include "render/core/pipeline_util.h"
#include "render/core/shader_names.h"
#include "render/core/steps/depth_map.h"
#include "render/features/features.h"
#include "render/modules/gpu_instances.h"
#include "render/occlusion/cullings.h"
#include "render/shadows/main_shadowmap.h"

namespace Quorvel {
namespace {

const PropertyId kDepthOnlyTags[] = {ShaderTagIds::DepthOnly};
const PropertyId kDepthOnlyMidTags[] = {ShaderTagIds::DepthOnly_Mid};
const PropertyId kForwardTags[] = {ShaderTagIds::Forward, ShaderTagIds::SRPDefaultUnlit};
const PropertyId kForwardMidTags[] = {ShaderTagIds::Forward_Mid};

// The two ranges meet without overlapping: this one stops one below AlphaTest, where the next
// begins. An overlap would draw the shared queues twice.
constexpr RenderQueueRange kOpaqueNoAlphaTestQueue{RenderQueue::Background, RenderQueue::AlphaTest - 1};
constexpr RenderQueueRange kAlphaTestQueue{RenderQueue::AlphaTest, RenderQueue::GeometryLast};
// Bits 1 and 8, so the mask is 9 and one pass takes renderers of either level.
constexpr uint32_t kBothLevels = RenderingLayerMask::Default | RenderingLayerMask::DefaultMidLod;

/// One call of DrawRenderers.
struct Pass {
  std::span<const PropertyId> tags;
  RenderQueueRange queues;
  uint32_t renderingLayers = kBothLevels;
  Ref<Material> overrideMaterial;
  RenderStateBlock state;
  SortingCriteria sorting = SortingCriteria::CommonOpaque;
  bool perObjectData = true;
};

void Draw(PipelineContext& context, const Pass& pass) {
  DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(context, pass.tags, pass.sorting);
  drawing.overrideMaterial = pass.overrideMaterial;
  // The depth pass shades nothing, so lightmaps and light indices are left out of its per-object
  // data.
  if (!pass.perObjectData) drawing.lightmaps = drawing.lightIndices = false;
  const FilteringSettings filter = RenderPipelineUtil::CreateFilteringSettings(
      context, pass.queues, context.camera->cullingMask, pass.renderingLayers);
  context.context->DrawRenderers(context.cullingResults, drawing, filter, pass.state);
}

/// With the middle level of detail on, its renderers get a pass of their own, with `midTags` and no override.
void DrawByLevel(PipelineContext& context, Pass pass, std::span<const PropertyId> midTags) {
  // With the option off, the pass keeps its default mask of 9 and the middle level is drawn with
  // the ordinary tags.
  if (!context.optimize->useForwardMidLod) return Draw(context, pass);
  // `pass` is a copy, so it can be changed for the second draw without affecting the caller.
  pass.renderingLayers = RenderingLayerMask::Default;
  Draw(context, pass);
  pass.tags = midTags;
  pass.renderingLayers = RenderingLayerMask::DefaultMidLod;
  pass.overrideMaterial = nullptr;
  Draw(context, pass);
}

void PreDrawOpaque(PipelineContext& context) {
  const PreZSetting& preZ = context.optimize->preZSetting;
  if (!preZ.usePreZ) return;
  // Whatever range is chosen here must match GetRenderStateBlock, which relies on depth already
  // being laid down for it.
  const RenderQueueRange queues = preZ.onlyAlphaTest ? kAlphaTestQueue : RenderQueueRange::Opaque();
  DrawByLevel(context, {.tags = kDepthOnlyTags, .queues = queues, .perObjectData = false}, kDepthOnlyMidTags);
}

/// Where the depth pass has been, only the surfaces that it left in the depth buffer are shaded.
RenderStateBlock GetRenderStateBlock(const PipelineContext& context, bool isAlphaTest) {
  const PreZSetting& preZ = context.optimize->preZSetting;
  // With `usePreZ` and `onlyAlphaTest` both on, ordinary opaque surfaces get the default state and
  // alpha-tested ones get Equal without depth writes. With `onlyAlphaTest` off, both get Equal.
  // Applying Equal to queues that the depth pass skipped would make their surfaces fail the test.
  if (!preZ.usePreZ || (!isAlphaTest && preZ.onlyAlphaTest)) return {};
  return {.depthWrite = false, .depthTest = CompareFunction::Equal};
}

void DrawOpaque(PipelineContext& context, bool isAlphaTest) {
  const Pass pass{.tags = kForwardTags,
                  .queues = isAlphaTest ? kAlphaTestQueue : kOpaqueNoAlphaTestQueue,
                  .overrideMaterial = RenderPipelineUtil::overrideOpaqueMaterial,
                  .state = GetRenderStateBlock(context, isAlphaTest)};
  DrawByLevel(context, pass, kForwardMidTags);
}

void SetAlphaTestOff(PipelineContext& context, bool off) {
  // The depth pass covers the alpha-tested queue in either of its modes, and the Equal test then
  // rejects the cut-out pixels, so the forward shader need not test alpha again.
  if (!context.optimize->preZSetting.usePreZ) return;
  RenderPipelineUtil::SetKeyword(context, "OffAlphaTest(On)", ShaderKeywordStrings::OffAlphaTest, off);
}

void DrawSkybox(PipelineContext& context) {
  const bool clearsToSky = context.camera->clearFlags == CameraClearFlags::Skybox;
  if (ISkybox* own = Features::Instance().GetOVerrideSkybox()) {
    // A feature's skybox replaces the built-in one and is drawn for the main camera even if that
    // camera does not clear to the sky.
    if (clearsToSky || context.isMainCamera) own->Draw(context);
  } else if (clearsToSky) {
    context.context->DrawSkybox();
  }
}

void DrawTransparent(PipelineContext& context) {
  Ref<Material> replacement = RenderPipelineUtil::overrideTransparentMaterial;
  // The transparent override comes first; the overdraw material is a fallback for the main camera
  // alone.
  if (!replacement && context.isMainCamera) replacement = RenderPipelineUtil::overdrawMaterial;
  Draw(context, {.tags = kForwardTags,
                 .queues = RenderQueueRange::Transparent(),
                 .overrideMaterial = replacement,
                 .sorting = SortingCriteria::CommonTransparent});
}

}  // namespace

AttributeFlag DrawPass::GetAttributeFlag(const PipelineContext& context) const {
  const PipelineQualitySetting& quality = context.quality;
  // The second comparison matters only when the main resolution is Full, as any other value
  // already passes the first. With Full and Percent50, 50 < 100 holds, so the camera needs an
  // off-screen target.
  const bool mainIsReduced = quality.mainCameraResolution != RtDimensionSize::Full ||
                             quality.mainCameraTransparentResolution < quality.mainCameraResolution;
  const bool isReduced =
      context.isMainCamera ? mainIsReduced : context.isUIcamera && quality.uiCameraResolution != RtDimensionSize::Full;
  return isReduced ? AttributeFlag::Intermediate : AttributeFlag::None;
}

void DrawPass::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep != ProcessStep::CamerRender) return;
  RenderTarget::Instance()->SetFinalBlit(this);
  if (context.isUISceneCamera) {
    Draw(context, {.tags = kForwardTags,
                   .queues = RenderQueueRange::Opaque(),
                   .overrideMaterial = RenderPipelineUtil::overrideOpaqueMaterial});
  } else if (!context.isUIcamera) {
    DrawScene(context);
  }
  if (!context.isUIcamera) Features::Instance().Execute(PassEvent::AfterRenderingOpaques, context);
  Features::Instance().Execute(PassEvent::BeforeRenderingTransparents, context);
  DrawTransparent(context);
  cullings_.TryGenerateHizMap(context);
  Features::Instance().Execute(PassEvent::AfterRenderingTransparents, context);
}

void DrawPass::DrawScene(PipelineContext& context) {
  PreDrawOpaque(context);
  DrawOpaque(context, false);
  // The keyword is global state, so it is switched on just for the alpha-tested draw and off
  // straight after, before other shaders run.
  SetAlphaTestOff(context, true);
  DrawOpaque(context, true);
  SetAlphaTestOff(context, false);
  DrawSkybox(context);
  GPUInstances::Instance().Draw(context);
  // Stays behind the opaque draws and the instances, so that whatever they left in the depth
  // buffer is in the copy.
  depthMap_.CopyDepthMap(context);
  shadowmap_.ResolveScreenSpaceShadow(context);
}

void DrawPass::BlitToBackBuffer(PipelineContext& context, RenderTargetId colorTarget) {
  const PooledCommandList commands("FinalBlit");
  Material* material = context.TryGetSharedMaterial(context.resources->builtinShaders.finalBlit.Get());
  RenderPipelineUtil::BlitToBackBuffer(context, *commands, colorTarget, material);
}

}  // namespace Quorvel
