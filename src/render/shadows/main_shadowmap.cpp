/*
 * Draws the main light's cascades as tiles of one depth texture and publishes the matrices,
 * keywords and constants with which receivers read it. For the main or edit mode camera, Execute
 * has CalcShadowIsOpening size the map and fill csmData_; then either Render draws and publishes
 * from that state, or Close switches it all off. ResolveScreenSpaceShadow is a separate, later
 * step that depends on isUseScreenShadow_, which Render sets and Close clears. The texture is kept
 * from frame to frame until its size changes or Close gives it back.
 */
#include "render/shadows/main_shadowmap.h"

#include "foundation/tables/system_infos.h"
#include "platform/graphics/pipeline/shadow_cascade.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_util.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"

namespace Quorvel {
namespace {

const PropertyId kShadowmapTexture = "_MainLightShadowmapTexture";
const PropertyId kWorldToShadow = "_MainLightWorldToShadow";
const PropertyId kShadowParams = "_MainLightShadowParams";
const PropertyId kSpheres[] = {"_CascadeShadowSplitSpheres0", "_CascadeShadowSplitSpheres1",
                               "_CascadeShadowSplitSpheres2", "_CascadeShadowSplitSpheres3"};
const PropertyId kSphereRadii = "_CascadeShadowSplitSphereRadii";
const PropertyId kTapOffsets[] = {"_MainLightShadowOffset0", "_MainLightShadowOffset1", "_MainLightShadowOffset2",
                                  "_MainLightShadowOffset3"};
const PropertyId kShadowmapSize = "_MainLightShadowmapSize";
const PropertyId kScreenShadowIntensity = "_ScreenShadowIntensity";
const PropertyId kShadowBias = "_ShadowBias";
const PropertyId kLightDirection = "_LightDirection";

constexpr int kDepthBits = 16;
/// Left empty around each tile, so that filtering never reads a neighbour's casters.
constexpr int kTileMargin = 4;

const VisibleLight& MainLight(const PipelineContext& context) { return context.visibleLights[context.mainLightIndex]; }

}  // namespace

AttributeFlag MainShadowmap::GetAttributeFlag(const PipelineContext& context) const {
  const PipelineShadowSetting& setting = context.shadowSetting;
  const bool resolves = setting.isSupportShadow && setting.useScreenShadow && !context.isUIcamera;
  return resolves ? AttributeFlag::Intermediate | AttributeFlag::DepthMap : AttributeFlag::None;
}

void MainShadowmap::Execute(ProcessStep processStep, PipelineContext& context) {
  if (processStep == ProcessStep::PipelineDispose) Close();
  // Other cameras leave without Close, so the map and keywords set for the main camera stay in
  // force for them.
  if (processStep != ProcessStep::CamerRender || !(context.isMainCamera || context.isEditModeCamera)) return;
  if (CalcShadowIsOpening(context)) {
    Render(context);
  } else {
    Close();
  }
}

bool MainShadowmap::CalcShadowIsOpening(const PipelineContext& context) {
  const PipelineShadowSetting& setting = context.shadowSetting;
  if (!setting.isSupportShadow || context.cameraRenderIndex > 0 || context.mainLightIndex < 0) return false;
  if (MainLight(context).light->shadows == LightShadows::None) return false;

  const int size = setting.GetShadowmapResoulution();
  csmData_ = {.count = setting.GetCascadesCount()};
  // Two cascades lie side by side, so half the height is enough: 2048 by 1024 holds two tiles of
  // 1024. Four of that size fill a 2048 square, and a single one takes the whole square.
  shadowmapSize_ = {size, csmData_.count == 2 ? size / 2 : size};
  const int tile = ShadowUtils::GetMaxTileResolutionInAtlas(shadowmapSize_.x, shadowmapSize_.y, csmData_.count);
  for (int i = 0; i < csmData_.count; ++i) {
    if (!ExtractDirectionalLightMatrix(context, i, tile)) return false;
  }
  return true;
}

bool MainShadowmap::ExtractDirectionalLightMatrix(const PipelineContext& context, int index, int tileResolution) {
  const PipelineShadowSetting& setting = context.shadowSetting;
  const VisibleLight& light = MainLight(context);
  const Vector3 ratios = Vector3{setting.csSplit1, setting.csSplit2, setting.csSplit3} / 100;
  const auto cascade = ShadowCascade::Fit(context.cullingResults, light, {index, csmData_.count, ratios},
                                          tileResolution, light.light->shadowNearPlane);
  if (!cascade) return false;

  ShadowSliceData& slice = csmData_.slicesDatas[index];
  // Tiles run along a row, then start the next: with tiles of 1024, index 2 lies at (0, 1024) and
  // index 3 at (1024, 1024). The transform covers the whole map until ApplySliceTransform, which
  // reads these fields and so must come after.
  slice = {.viewMatrix = cascade->view,
           .projectionMatrix = cascade->projection,
           .shadowTransform = ShadowUtils::GetShadowTransform(cascade->projection, cascade->view),
           .offsetX = index % 2 * tileResolution,
           .offsetY = index / 2 * tileResolution,
           .resolution = tileResolution};
  ShadowUtils::ApplySliceTransform(slice, shadowmapSize_.x, shadowmapSize_.y);
  csmData_.cascadeSplitDistances[index] = cascade->sphere;
  return true;
}

void MainShadowmap::Render(PipelineContext& context) {
  const PipelineShadowSetting& setting = context.shadowSetting;
  isUseScreenShadow_ = setting.useScreenShadow;
  if (shadowmap_ && Vector2Int{shadowmap_->Width(), shadowmap_->Height()} != shadowmapSize_) ReleaseShadowmap();
  if (!shadowmap_) shadowmap_ = ShadowUtils::GetTemporaryShadowTexture(shadowmapSize_.x, shadowmapSize_.y, kDepthBits);

  RenderTarget::Instance()->PushColorRt(context, shadowmap_.Get(), RenderBufferAction::ColorLoadStoreClearAll());
  for (int i = 0; i < csmData_.count; ++i) RenderCascade(context, csmData_.slicesDatas[i]);
  RenderTarget::Instance()->Pop(context);
  // RenderCascade leaves the light's view and projection set, and later draws need the camera's.
  RenderPipelineUtil::RestoreCameraView(context);

  const Light& light = *MainLight(context).light;
  const bool isSoft = setting.isSupportSoftShadow && light.shadows == LightShadows::Soft;
  const PooledCommandList commands("Render Receive");
  // Surfaces must not sample the map when the screen pass darkens the image, or the shadow would
  // count twice. That pass leaves its own keyword on, so it is cleared here again.
  commands->SetGlobalKeyword(ShaderKeywordStrings::MainLightShadows, !isUseScreenShadow_);
  commands->SetGlobalKeyword(ShaderKeywordStrings::MainLightShadowScreen, false);
  commands->SetGlobalKeyword(ShaderKeywordStrings::MainLightShadowCascades, csmData_.count > 1);
  commands->SetGlobalKeyword(ShaderKeywordStrings::SoftShadows, isSoft);
  SetupMainLightShadowReceiverConstants(*commands, light);
  if (isSoft) SetupSoftShadows(*commands);
  context.context->Execute(*commands);
}

void MainShadowmap::RenderCascade(PipelineContext& context, const ShadowSliceData& slice) {
  const PipelineShadowSetting& setting = context.shadowSetting;
  const VisibleLight& light = MainLight(context);
  // In an orthographic projection the first element is 2 / width, so this is the world size of a
  // texel: 0.1 means a width of 20, and 20 / 1024 is about 0.02. The biases thus grow with the
  // cascade.
  const float texel = 2 / slice.projectionMatrix(0, 0) / static_cast<float>(slice.resolution);
  const int inner = slice.resolution - 2 * kTileMargin;

  const PooledCommandList commands("Render Main Shadowmap");
  commands->SetGlobalVector(kShadowBias, {-setting.shadowDepthBias * texel, -setting.shadowNormalBias * texel, 0, 0});
  commands->SetGlobalVector(kLightDirection, ToVector4(-light.localToWorld.columns[2].XYZ(), 0));
  // The viewport spans the whole tile and the scissor trims it, so the margin stays empty without
  // changing the scale that shadowTransform expects. A tile of 1024 draws 1016 texels a side.
  commands->SetViewport({slice.offsetX, slice.offsetY, slice.resolution, slice.resolution});
  commands->SetScissor(PixelRect{slice.offsetX + kTileMargin, slice.offsetY + kTileMargin, inner, inner});
  commands->SetViewProjection(slice.viewMatrix, slice.projectionMatrix);
  // The list has to run before DrawShadows, which goes to the context directly.
  context.context->Execute(*commands);

  // This changes the scene's own light, and the value stays there afterwards.
  light.light->renderingLayerMask = setting.renderingLayerMask;
  context.context->DrawShadows(context.cullingResults, setting.renderingLayerMask);

  commands->Clear();
  commands->SetScissor({});
  context.context->Execute(*commands);
}

void MainShadowmap::SetupMainLightShadowReceiverConstants(CommandList& commands, const Light& light) const {
  // A point in no cascade gets the last matrix, and a zero matrix means "lit".
  std::array<Matrix4x4, kMaxCascades + 1> matrices;
  matrices.fill(Matrix4x4::Zero());
  for (int i = 0; i < csmData_.count; ++i) matrices[i] = csmData_.slicesDatas[i].shadowTransform;
  commands.SetGlobalTexture(kShadowmapTexture, shadowmap_.Get());
  commands.SetGlobalMatrixArray(kWorldToShadow, matrices);
  commands.SetGlobalFloat(kShadowParams, light.shadowStrength);
  if (csmData_.count == 1) return;

  Vector4 squaredRadii;
  // Covers all four slots, so that those beyond count lose the values of an earlier setting.
  for (int i = 0; i < kMaxCascades; ++i) {
    const Vector4 sphere = csmData_.cascadeSplitDistances[i];
    commands.SetGlobalVector(kSpheres[i], sphere);
    squaredRadii[i] = sphere.w * sphere.w;
  }
  commands.SetGlobalVector(kSphereRadii, squaredRadii);
}

void MainShadowmap::SetupSoftShadows(CommandList& commands) const {
  const auto width = static_cast<float>(shadowmapSize_.x);
  const auto height = static_cast<float>(shadowmapSize_.y);
  commands.SetGlobalVector(kShadowmapSize, {1 / width, 1 / height, width, height});
  if (!SystemInfos::GetIsMobileDevice()) return;
  // Bit 0 of tap picks the side in x and bit 1 that in y, half a texel out: tap 2 gives -0.5 /
  // width and 0.5 / height.
  for (int tap = 0; tap < std::ssize(kTapOffsets); ++tap) {
    commands.SetGlobalVector(kTapOffsets[tap], {(tap % 2 ? 0.5f : -0.5f) / width, (tap / 2 ? 0.5f : -0.5f) / height});
  }
}

// Call it after Render in the frame, whose map and matrices it uses; after Close the flag is false
// and nothing is drawn.
void MainShadowmap::ResolveScreenSpaceShadow(PipelineContext& context) {
  if (!isUseScreenShadow_) return;
  const PipelineShadowSetting& setting = context.shadowSetting;
  if (!builtInScreenShader_) builtInScreenShader_ = Shader::Find("Hidden/ScreenShadow");
  const Ref<Shader> shader = setting.screenShadowShader ? setting.screenShadowShader : builtInScreenShader_;

  const PooledCommandList commands("ResolveScreenSpaceShadow");
  commands->SetGlobalKeyword(ShaderKeywordStrings::MainLightShadowScreen, true);
  commands->SetGlobalFloat(kScreenShadowIntensity, setting.screenShadowIntensity);
  // Takes a pixel and its depth back to the world, from where the cascade matrices lead into the
  // map.
  commands->SetGlobalMatrix(ShaderValueIds::InverseViewProjection, CameraUtility::GetGpuInvVpMatrix(*context.camera));
  RenderPipelineUtil::ProcessImage(context, *commands, context.TryGetSharedMaterial(shader.Get()));
}

void MainShadowmap::Close() {
  using namespace ShaderKeywordStrings;
  isUseScreenShadow_ = false;
  for (const PropertyId keyword : {MainLightShadows, MainLightShadowCascades, SoftShadows, MainLightShadowScreen}) {
    Shader::SetGlobalKeyword(keyword, false);
  }
  ReleaseShadowmap();
}

// Nulls the member first, so that repeated Close calls never give the same texture back twice.
void MainShadowmap::ReleaseShadowmap() { RenderTextures::ReleaseTemporary(std::exchange(shadowmap_, nullptr).Get()); }

}  // namespace Quorvel
