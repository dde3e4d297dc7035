/*
 * Builds a chain of ever smaller depth levels for the main camera and publishes it in the pipeline
 * context. The setting and the device decide between compute dispatches and fullscreen draws; both
 * fill level 0 from the depth map and each further level from the one above. The borrowed textures
 * are kept from one build to the next and go back when the descriptor changes, the feature goes
 * off or the pipeline is disposed.
 */
#include "render/occlusion/cullings.h"

#include <algorithm>
#include <bit>

#include "foundation/tables/system_infos.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_util.h"
#include "render/core/steps/depth_map.h"
#include "render/core/targets/render_target.h"

namespace Quorvel {
namespace {

/// The smallest level, and the size of the kernels' work groups.
constexpr Vector2Int kMinSize{32, 16};
// The values are pass numbers of the drawing shader, so a shader given in the setting needs its
// passes in this order.
enum Pass { kFirstLevel, kReduce, kCopyBack };

const PropertyId kHizCameraDepthTexture = "_HizCameraDepthTexture";
const PropertyId kMainTexParams = "_MainTexParams";

RenderTextureDescriptor GetRenderTextureDescriptor(const HizSetting& setting) {
  const auto [width, height] = HizGenerator::GetResoultion(setting.hizResolution);
  // Counts the levels down to kMinSize, both ends included: 512 / 32 is 16, whose bit width is 5,
  // for widths 512, 256, 128, 64 and 32. The default limit of 9 is thus cut to 5 at that size.
  const int levels = static_cast<int>(std::bit_width(static_cast<unsigned>(width / kMinSize.x)));
  // OpenGL ES has no image of one half float, so kernels need the full one.
  const bool usesKernels = setting.isGPUDriven && RenderTexture::Supports(RenderTextureFormat::RFloat);
  const bool isHalf = !usesKernels && RenderTexture::Supports(RenderTextureFormat::RHalf);
  return {.width = width,
          .height = height,
          .format = isHalf ? RenderTextureFormat::RHalf : RenderTextureFormat::RFloat,
          .useMipMap = true,
          .enableRandomWrite = usesKernels,
          .mipCount = std::clamp(setting.maxMipmapCount, 1, levels)};
}

// Point filtering keeps each read to one stored depth; a blend of neighbours would no longer be
// the farthest one.
RenderTexture* Borrow(const RenderTextureDescriptor& descriptor, std::string_view name) {
  RenderTexture* texture = RenderTexture::GetTemporary(descriptor);
  texture->SetName(name);
  texture->filterMode = FilterMode::Point;
  return texture;
}

// Texel size in x and y, size in z and w: level 1 of a 512 by 256 texture gives 1/256, 1/128, 256,
// 128.
Vector4 SizeParams(const Texture& texture, int level) {
  const auto width = static_cast<float>(texture.Width() >> level);
  const auto height = static_cast<float>(texture.Height() >> level);
  return {1 / width, 1 / height, width, height};
}

Shader& OrBuiltIn(Ref<Shader> own, Ref<Shader>& builtIn, std::string_view name) {
  if (!own && !builtIn) builtIn = Shader::Find(name);
  return own ? *own : *builtIn;
}

}  // namespace

bool HizGenerator::IsNeedGenerateHiz(const PipelineContext& context) {
  return context.cullingSetting && context.cullingSetting->hiz.useHiz && SystemInfos::IsSupportComputeShader() &&
         SystemInfos::IsSupportComputeGroupSize(kMinSize.x, kMinSize.y, 1);
}

Vector2Int HizGenerator::GetResoultion(HizSetting::HizResolution resolution) {
  switch (resolution) {
    case HizSetting::HizResolution::SIZE_512_256: return {512, 256};
    case HizSetting::HizResolution::SIZE_256_128: return {256, 128};
    default: return {1024, 512};
  }
}

// The members are emptied along with the release, so the next build borrows anew, and the context
// drops its reference so that nobody reads a texture that has been given back.
void HizGenerator::ReleaseHizMipmap(PipelineContext& context) {
  RenderTexture::ReleaseTemporary(std::exchange(hizMipmap_, nullptr).Get());
  RenderTexture::ReleaseTemporary(std::exchange(hizMipmapPingPong_, nullptr).Get());
  context.lastHizMipmap = nullptr;
}

void HizGenerator::TryGenHizMipmap(PipelineContext& context) {
  // Other cameras must neither replace nor release the main camera's pyramid.
  if (!context.isMainCamera) return;
  if (!IsNeedGenerateHiz(context)) return ReleaseHizMipmap(context);

  const HizSetting& setting = context.cullingSetting->hiz;
  const RenderTextureDescriptor descriptor = GetRenderTextureDescriptor(setting);
  // Both textures share one descriptor, so a change of size, format, level count or path returns
  // both.
  if (hizMipmap_ && hizMipmap_->Descriptor() != descriptor) ReleaseHizMipmap(context);
  if (!hizMipmap_) hizMipmap_ = Borrow(descriptor, "hizMipmap");

  if (descriptor.enableRandomWrite) {
    BuildWithKernels(context, OrBuiltIn(setting.genHizMipmapCS, builtInKernels_, "Hidden/HizCompute"));
  } else {
    if (!hizMipmapPingPong_) hizMipmapPingPong_ = Borrow(descriptor, "hizPingPong");
    BuildWithDraws(context, OrBuiltIn(setting.genHizMipmap, builtInPasses_, "Hidden/Hiz"));
  }
  // Texture and matrix belong together: a later test has to project with the matrix this depth was
  // drawn with.
  context.lastHizMipmap = hizMipmap_;
  context.lastVpMatrix = CameraUtility::GetGpuVpMatrix(*context.camera);
}

void HizGenerator::BuildWithKernels(PipelineContext& context, Shader& shader) {
  const PooledCommandList commands("Hiz-GenMipMap(GPUDriven)");
  commands->SetGlobalTexture(CullingShaderID::DepthMap, DepthMap::GetDepthmapIdentifier(context));
  kernelInputs_.SetVector(CullingShaderID::HizMipmapParams, SizeParams(*hizMipmap_, 0));
  for (int level = 0; level < hizMipmap_->MipCount(); ++level) {
    if (level > 0) kernelInputs_.SetTexture(CullingShaderID::SourceTex, hizMipmap_, level - 1);
    kernelInputs_.SetTexture(CullingShaderID::DestTex, hizMipmap_, level);
    // One group covers 32 by 16 texels: level 2 of 512 by 256 is 128 by 64, hence 4 by 4 groups.
    // The limit on levels keeps both counts at 1 or more.
    commands->DispatchCompute(&shader, shader.FindPass(level == 0 ? "GenHizMipmap0" : "GenHizMipmap"),
                              (hizMipmap_->Width() >> level) / kMinSize.x, (hizMipmap_->Height() >> level) / kMinSize.y,
                              1, &kernelInputs_);
  }
  context.context->Execute(*commands);
}

void HizGenerator::BuildWithDraws(PipelineContext& context, Shader& shader) {
  Material* material = context.TryGetSharedMaterial(&shader);
  RenderTexture* pyramid = hizMipmap_.Get();
  const PooledCommandList commands("Hiz-GenMipMap");
  commands->SetGlobalTexture(kHizCameraDepthTexture, pyramid);
  commands->SetGlobalVector(CullingShaderID::HizMipmapParams, SizeParams(*pyramid, 0));
  commands->Blit(DepthMap::GetDepthmapIdentifier(context), pyramid, material, kFirstLevel);

  for (int level = 1; level < pyramid->MipCount(); ++level) {
    const Vector4 above = SizeParams(*pyramid, level - 1);
    const auto draw = [&](RenderTexture* source, int sourceLevel, RenderTexture* target, Pass pass) {
      commands->SetRenderTarget(target, level);
      commands->SetGlobalTexture(ShaderIds::MainTex, source);
      commands->SetGlobalVector(kMainTexParams, {above.x, above.y, static_cast<float>(sourceLevel), 0});
      commands->DrawMesh(RenderingUtils::FullscreenMesh(), Matrix4x4::Identity(), material, 0, pass);
    };
    // The pyramid is not read and drawn to at once, so a level is reduced into the second texture
    // and copied back; the next round then finds it in the pyramid.
    draw(pyramid, level - 1, hizMipmapPingPong_.Get(), kReduce);
    draw(hizMipmapPingPong_.Get(), level, pyramid, kCopyBack);
  }
  context.context->Execute(*commands);
  RenderTarget::Instance()->RevertRenderTarget(context);
}

// Asks for the depth map under the same condition as the build, which reads it.
AttributeFlag Cullings::GetAttributeFlag(const PipelineContext& context) const {
  return context.isMainCamera && HizGenerator::IsNeedGenerateHiz(context) ? AttributeFlag::DepthMap
                                                                          : AttributeFlag::None;
}

void Cullings::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::PipelineDispose) hizGenerator_.ReleaseHizMipmap(context);
}

}  // namespace Quorvel
