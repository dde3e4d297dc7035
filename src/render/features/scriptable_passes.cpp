/*
 * Holds two features that are set up as assets: one sends the camera's image through a material
 * pass, the other draws chosen renderers again, with override materials if given. Both turn their
 * names into ids and pass indices in TryUpdateData, which Execute calls but which does work only
 * while `isDirty` is set. The second one's Execute either draws straight into the current target
 * or binds a texture around the same Draw.
 */
#include "render/features/scriptable_passes.h"

#include "platform/assets/fields/fields.h"
#include "render/core/pipeline_util.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"
#include "render/features/features.h"

namespace Quorvel {
namespace {

constexpr int kDepthBits = 16;

// The result views the caller's string, so it must not outlive it.
std::string_view OrForward(std::string_view passName) { return passName.empty() ? ShaderPassName::Forward : passName; }

int FindPass(Ref<Material> material, std::string_view name) {
  return material ? material->UsableShader().FindPass(name) : 0;
}

}  // namespace

void ScriptableRenderFeature::TryUpdateData() {
  // Reads and clears the flag in one step. A name changed later has no effect until MarkDirty is
  // called.
  if (!std::exchange(isDirty, false)) return;
  rtHandle_ = renderTextureName;
  passIndex_ = FindPass(material, passName);
}

void ScriptableRenderFeature::Execute(PassEvent, PipelineContext& context) {
  // Leaves before the flag is cleared, so the pass is still looked up once a material has been
  // set.
  if (!material) return;
  TryUpdateData();
  const PooledCommandList commands(cmdName);
  if (renderType == RenderType::ProcessIRT) {
    return RenderPipelineUtil::ProcessImage(context, *commands, material.Get(), passIndex_);
  }
  commands->GetTemporaryRT(rtHandle_, RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false));
  commands->Blit(RenderTarget::Instance()->GetActiveColorRT(), rtHandle_, material.Get(), passIndex_);
  context.context->Execute(*commands);
  // The blit went to the texture; what follows must draw into the camera's target again.
  RenderTarget::Instance()->RevertRenderTarget(context);
}

void ScriptableRenderFeature::Describe(Fields& f) {
  Super::Describe(f);
  f.Enum("renderType", renderType, {"GenerateRT", "ProcessIRT"});
  f.Field("material", material);
  f.Field("passName", passName);
  f.Field("cmdName", cmdName);
  f.Field("renderTextureName", renderTextureName);
  f.VisitNumber("rtDimensionSize", NumberField::Of(rtDimensionSize));
  f.VisitNumber("colorRtForamt", NumberField::Of(colorRtForamt));
}

void ScriptableRenderObjects::TryUpdateData() {
  if (!std::exchange(isDirty, false)) return;
  const std::string_view opaquePass = OrForward(overrideOpaquePassName);
  const std::string_view transparentPass = OrForward(overrideTransparentPassName);
  shaderTagIdList_ = {PropertyId(opaquePass)};
  // Both tags serve both queues, and a shared one is listed once: "Forward" with an empty name
  // gives one entry, "Forward" with "Glow" gives two.
  if (transparentPass != opaquePass) shaderTagIdList_.emplace_back(transparentPass);
  rtHandle_ = renderTextureName;
  // The index is kept but the material is read at each draw, so a material swapped without
  // MarkDirty is drawn with the old one's index.
  opaquePassIndex_ = FindPass(overrideOpaqueMaterial, opaquePass);
  transparentPassIndex_ = FindPass(overrideTransparentMaterial, transparentPass);
}

AttributeFlag ScriptableRenderObjects::GetAttributeFlag(PipelineContext&) {
  // `attributeFlag` itself stays as set, so turning `isRenderToRT` off also drops the extra need.
  return isRenderToRT ? attributeFlag | AttributeFlag::Intermediate : attributeFlag;
}

void ScriptableRenderObjects::Execute(PassEvent, PipelineContext& context) {
  TryUpdateData();
  if (!isRenderToRT) return Draw(context);

  const auto [width, height] = RenderTextures::GetRenderTextureSize(rtDimensionSize);
  const PooledCommandList commands("Reflection");
  commands->GetTemporaryRT(rtHandle_,
                           {width, height, RenderTextures::GetRenderTextureFormat(colorRtForamt, false), kDepthBits});
  // Has to run before the push, which binds the texture that these commands create.
  context.context->Execute(*commands);
  RenderTarget::Instance()->PushColorRt(context, rtHandle_, RenderBufferAction::ColorOnlyStoreClearAll());
  Draw(context);
  RenderTarget::Instance()->Pop(context);
}

void ScriptableRenderObjects::Draw(PipelineContext& context) {
  // The sky comes after the opaques, so it need only fill what they leave open, and before the
  // transparents, which blend over it. Subclasses can replace the steps but not their order.
  DrawOpaque(context);
  if (isDrawkybox) DrawSkybox(context);
  DrawTransparent(context);
}

void ScriptableRenderObjects::DrawSkybox(PipelineContext& context) {
  // An override sky wins whatever the camera's clear flags say. With neither, nothing is drawn.
  if (ISkybox* own = Features::Instance().GetOVerrideSkybox()) {
    own->Draw(context);
  } else if (context.camera->clearFlags == CameraClearFlags::Skybox) {
    context.context->DrawSkybox();
  }
}

void ScriptableRenderObjects::DrawOpaque(PipelineContext& context) {
  DrawQueues(context, RenderQueueRange::Opaque(), SortingCriteria::CommonOpaque, overrideOpaqueMaterial,
             opaquePassIndex_);
}

void ScriptableRenderObjects::DrawTransparent(PipelineContext& context) {
  DrawQueues(context, RenderQueueRange::Transparent(), SortingCriteria::CommonTransparent, overrideTransparentMaterial,
             transparentPassIndex_);
}

void ScriptableRenderObjects::DrawQueues(PipelineContext& context, RenderQueueRange queues, SortingCriteria sorting,
                                         Ref<Material> replacement, int pass) const {
  DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList_, sorting);
  drawing.overrideMaterial = replacement;
  drawing.overrideMaterialPass = pass;
  if (isOffPerObjectData) drawing.lightmaps = drawing.lightIndices = false;
  // Uses the camera's own culling results, so queue, layer and rendering layer can only narrow
  // what the camera already sees.
  context.context->DrawRenderers(
      context.cullingResults, drawing,
      RenderPipelineUtil::CreateFilteringSettings(context, queues, layer, renderingLayerMask));
}

void ScriptableRenderObjects::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("layer", layer);
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Field("isDrawkybox", isDrawkybox);
  f.Field("overrideOpaqueMaterial", overrideOpaqueMaterial);
  f.Field("overrideOpaquePassName", overrideOpaquePassName);
  f.Field("overrideTransparentMaterial", overrideTransparentMaterial);
  f.Field("overrideTransparentPassName", overrideTransparentPassName);
  f.Field("cmdName", cmdName);
  f.Field("isOffPerObjectData", isOffPerObjectData);
  f.Field("isRenderToRT", isRenderToRT);
  f.Field("renderTextureName", renderTextureName);
  f.VisitNumber("rtDimensionSize", NumberField::Of(rtDimensionSize));
  f.VisitNumber("colorRtForamt", NumberField::Of(colorRtForamt));
}

}  // namespace Quorvel
