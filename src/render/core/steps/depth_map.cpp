/*
 * Provides the camera's depth texture either by drawing opaque depth separately at the start of
 * the camera or by copying the depth buffer after the opaque passes. CalcDepthDrawMode has to run
 * first for a camera, because Execute and CopyDepthMap merely obey the mode it stored. A copy goes
 * through a compute kernel into a texture kept between cameras, or through a blit into a temporary
 * one. Both end up under the same global name.
 */
#include "render/core/steps/depth_map.h"

#include "foundation/tables/system_infos.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_util.h"
#include "render/core/shader_names.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"

namespace Quorvel {
namespace {

constexpr int kDepthBits = 16;
constexpr int kAllLayers = -1;
/// The size of a work group of the copy kernel.
constexpr Vector2Int kGroupSize{32, 16};

// Not owning: points to the instance constructed last, so that the static GetDepthmapIdentifier
// can reach its state. The destructor clears it only if it still points to the dying object, which
// keeps a newer instance registered.
DepthMap* impl = nullptr;

// GetDepthmapIdentifier and CopyDepthMap both ask this, so the texture handed out is the one that
// the copy fills. Keep the test in one place.
bool UsesKernel(const PipelineContext& context) {
  return (context.gpuDrivenFlag & GPUDrivenFlag::GenDepthMap) != 0 && SystemInfos::IsSupportComputeShader() &&
         RenderTexture::Supports(RenderTextureFormat::RFloat);
}

// Division rounded up, so that a partly filled last group still runs. For 1080 rows in groups of
// 16, (1080 + 15) / 16 gives 68, where plain division gives 67 and leaves 8 rows unwritten.
int GroupsToCover(int pixels, int groupSize) { return (pixels + groupSize - 1) / groupSize; }

}  // namespace

DepthMap::DepthMap() { impl = this; }

DepthMap::~DepthMap() {
  if (impl == this) impl = nullptr;
}

RenderTargetId DepthMap::GetDepthmapIdentifier(const PipelineContext& context) {
  // A pre-drawn depth map never goes through the kernel.
  if (impl && impl->drawMode_ == DrawMode::DelayBlit && UsesKernel(context)) return impl->gpuDepthMap_.Get();
  return kCameraDepthTexture;
}

AttributeFlag DepthMap::GetAttributeFlag(const PipelineContext& context) const {
  // A copy needs a render texture whose depth can be read, hence Intermediate beside DepthMap.
  // Auto adds nothing here, since it follows the flags already gathered for the camera.
  if (context.isUIcamera || context.depthMapOption != DepthMapOption::DelayBlit) return AttributeFlag::None;
  return AttributeFlag::DepthMap | AttributeFlag::Intermediate;
}

void DepthMap::CalcDepthDrawMode(const PipelineContext& context) {
  // An explicit option wins over the flags. Under Auto, ExpensivePreDepthMap is tested before
  // DepthMap, so a camera with both is pre-drawn.
  if (context.depthMapOption != DepthMapOption::Auto) {
    drawMode_ = context.depthMapOption == DepthMapOption::PerDraw ? DrawMode::PreDraw : DrawMode::DelayBlit;
  } else if (HasAny(context.curCameraAtrributeFlag, AttributeFlag::ExpensivePreDepthMap)) {
    drawMode_ = DrawMode::PreDraw;
  } else {
    drawMode_ = HasAny(context.curCameraAtrributeFlag, AttributeFlag::DepthMap) ? DrawMode::DelayBlit : DrawMode::None;
  }
}

void DepthMap::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::PipelineDispose) ReleaseGPUDepthMap();
  if (processStep == ProcessStep::CamerRender) PreDrawDepthMap(context);
}

bool DepthMap::PreDrawDepthMap(PipelineContext& context) {
  if (drawMode_ != DrawMode::PreDraw || !context.isMainCamera) return false;
  const PooledCommandList commands("PerDrawDepthmap");
  commands->GetTemporaryRT(kCameraDepthTexture, RenderTextures::GetDepthRtDescriptor(kDepthBits), FilterMode::Point);
  // Executed before the push below, because the temporary texture must exist before it can be
  // bound.
  context.context->Execute(*commands);

  const auto drawing =
      RenderPipelineUtil::CreateDrawingSettings(context, {&ShaderTagIds::DepthOnly, 1}, SortingCriteria::CommonOpaque);
  const auto filter = RenderPipelineUtil::CreateFilteringSettings(
      context, RenderQueueRange::Opaque(), kAllLayers, RenderingLayerMask::Default | RenderingLayerMask::DefaultMidLod);
  RenderTarget::Instance()->PushColorRt(context, kCameraDepthTexture, RenderBufferAction::ColorOnlyStoreClearAll());
  context.context->DrawRenderers(context.cullingResults, drawing, filter);
  RenderTarget::Instance()->Pop(context);
  return true;
}

void DepthMap::CopyDepthMap(PipelineContext& context) {
  if (drawMode_ != DrawMode::DelayBlit) return;
  auto* target = Cast<RenderTexture>(RenderTarget::Instance()->GetActiveColorRT().texture.Get());
  RenderTexture* source = target ? target->DepthTexture() : nullptr;
  // Without a render texture bound, or without a depth texture on it, the copy is skipped
  // silently.
  if (!source) return;
  if (UsesKernel(context)) {
    CopyDepthMapInGPU(context, *source);
  } else {
    BlitDepthMap(context, *source);
  }
}

void DepthMap::CopyDepthMapInGPU(PipelineContext& context, RenderTexture& source) {
  // Must come first: the kernel's output and the group counts below are taken from `gpuDepthMap_`.
  TryCreateGPUDepthMap();
  Shader& shader = *context.resources->builtinShaders.copyDepthCS;
  kernelInputs_.SetTexture(ComputeParamNames::DestTex, gpuDepthMap_);
  kernelInputs_.SetTexture(ComputeParamNames::SourceTex, &source);
  const PooledCommandList commands("CopyDetphMap(GPUDriven)");
  commands->DispatchCompute(&shader, shader.FindPass("CopyDepth"), GroupsToCover(gpuDepthMap_->Width(), kGroupSize.x),
                            GroupsToCover(gpuDepthMap_->Height(), kGroupSize.y), 1, &kernelInputs_);
  commands->SetGlobalTexture(kCameraDepthTexture, gpuDepthMap_.Get());
  context.context->Execute(*commands);
}

void DepthMap::BlitDepthMap(PipelineContext& context, RenderTexture& source) {
  const PooledCommandList commands("CopyDepthMap");
  commands->GetTemporaryRT(kCameraDepthTexture, source.Descriptor(), FilterMode::Point);
  commands->Blit(&source, kCameraDepthTexture,
                 context.TryGetSharedMaterial(context.resources->builtinShaders.copyDepth.Get()));
  context.context->Execute(*commands);
  // The blit leaves its destination bound, so the camera's target is bound again for the draws
  // that follow. The kernel route binds no target and needs no such step.
  RenderTarget::Instance()->RevertRenderTarget(context);
}

void DepthMap::TryCreateGPUDepthMap() {
  const RenderTextureDescriptor wanted = RenderTextures::GetGPUDepthRtDescriptor(RtDimensionSize::Full, kDepthBits);
  if (gpuDepthMap_ && gpuDepthMap_->Descriptor() == wanted) return;
  // A changed descriptor means a new texture, and the old one goes back first. On first creation
  // the member is still null, and ReleaseTemporary is handed that null.
  ReleaseGPUDepthMap();
  gpuDepthMap_ = RenderTexture::GetTemporary(wanted);
  gpuDepthMap_->SetName(kCameraDepthTexture.Name());
  gpuDepthMap_->filterMode = FilterMode::Point;
}

void DepthMap::ReleaseGPUDepthMap() { RenderTexture::ReleaseTemporary(std::exchange(gpuDepthMap_, nullptr).Get()); }

}  // namespace Quorvel
