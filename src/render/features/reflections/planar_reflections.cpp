/*
 * Draws what level mirrors show, along with a sky texture and a copy of the screen, and hands them
 * to materials as textures. At CameraRenderBegin a dirty flag, here or in the setting, makes it
 * drop the render list and build it again from `planars`. The pass events then work on that list:
 * the early one finds the mirrors in view and draws the sky and the reflections, the one after the
 * opaques copies the screen. Dispose gives back the materials and textures that the component
 * holds, so it runs before each Initialize, on disable and when the pipeline goes.
 */
#include "render/features/reflections/planar_reflections.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/log.h"
#include "pools/materials/material_datas.h"
#include "pools/materials/material_mgr.h"
#include "render/core/pipeline_util.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"
#include "render/features/features.h"

namespace Quorvel {
namespace {

const PropertyId kWaterReflection = "_WaterRefelctionTexture";
const PropertyId kSkyReflection = "_SkyReflectionTexture";
const PropertyId kGrabTexture = "_GrabTexture";
const PropertyId kDepthKeyword = "ENABLE_DEPTH";

constexpr int kDepthBits = 16;
constexpr int32_t kAllLayers = -1;

SRPSceneReflectionSetting* SettingOf(const PipelineContext& context) {
  return context.srpFeaturesSettings ? context.srpFeaturesSettings->GetCom<SRPSceneReflectionSetting>() : nullptr;
}

RenderTextureDescriptor CheapColor(RtDimensionSize size, int depthBits) {
  const auto [width, height] = RenderTextures::GetRenderTextureSize(size);
  return {width, height, RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false), depthBits};
}

// Empties the reference before the texture goes back, so a second call cannot return the same
// texture twice.
void Release(Ref<RenderTexture>& texture) { RenderTextures::ReleaseTemporary(std::exchange(texture, nullptr).Get()); }

/// Says whether the texture is a new one: at first, and when the window has changed its size.
bool Renew(Ref<RenderTexture>& texture, const RenderTextureDescriptor& wanted) {
  if (texture && texture->Descriptor() == wanted) return false;
  Release(texture);
  texture = RenderTextures::GetTemporary(wanted);
  return true;
}

void DrawMirrored(PipelineContext& context, const CullingResults& culled, RenderQueueRange queues,
                  SortingCriteria sorting, Vector3 eye) {
  DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(context, {&ShaderTagIds::BaseOnly, 1}, sorting);
  drawing.eye = eye;
  // A level mirror turns only the y of a direction: (0.6, -0.8, 0) becomes (0.6, 0.8, 0). A tilted
  // mirror would need more than this.
  if (drawing.viewAxis) drawing.viewAxis->y *= -1;
  // Goes with the culling in ReflectionPass, which leaves the lights out.
  drawing.lightIndices = false;
  context.context->DrawRenderers(
      culled, drawing,
      RenderPipelineUtil::CreateFilteringSettings(context, queues, kAllLayers, RenderingLayerMask::Reflection));
}

void RefractionPass(PipelineContext& context, const SRPSceneReflectionSetting& setting) {
  const PooledCommandList commands("RefractionPass");
  commands->GetTemporaryRT(kGrabTexture, CheapColor(setting.refractionRtSize, 0));
  commands->Blit(RenderTarget::Instance()->GetActiveColorRT(), kGrabTexture);
  context.context->Execute(*commands);
  // The blit wrote to another target, and the passes that follow draw into the camera's own. The
  // grab texture is not released here, so they can still read it.
  RenderTarget::Instance()->RevertRenderTarget(context);
}

}  // namespace

SRPSceneReflectionSetting::SRPSceneReflectionSetting() {
  typeFeatureFullName = SRPScenePlanarReflections::kFeatureName;
}

void SRPSceneReflectionSetting::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("useReflectionTex", useReflectionTex);
  f.Field("useRefractionTex", useRefractionTex);
  f.Field("useDepthTex", useDepthTex);
  f.VisitNumber("skyReflectionRtSize", NumberField::Of(skyReflectionRtSize));
  f.VisitNumber("reflectionRtSize", NumberField::Of(reflectionRtSize));
  f.VisitNumber("refractionRtSize", NumberField::Of(refractionRtSize));
}

void SRPScenePlanarReflections::Describe(Fields& f) {
  f.Field("planars", planars);
  f.Field("isRealtimeSkyReflection", isRealtimeSkyReflection);
}

void SRPScenePlanarReflections::OnEnable() {
  isDirty = true;
  for (const PassEvent passEvent : {PassEvent::BeforeEarlyDrawPass, PassEvent::AfterRenderingOpaques}) {
    Features::Instance().AddFeature(this, CameraTagFlag::MainCamera, passEvent, true, nullptr, false);
  }
}

void SRPScenePlanarReflections::OnDisable() {
  Features::Instance().RemoveFeature(this);
  Dispose();
}

AttributeFlag SRPScenePlanarReflections::GetAttributeFlag(PipelineContext& context) {
  const SRPSceneReflectionSetting* setting = SettingOf(context);
  AttributeFlag needs = AttributeFlag::None;
  if (!setting || !setting->active) return needs;
  // The keyword flag is gathered by Initialize, so depth is asked for only after the list has been
  // built and one of its materials wants it.
  if (setting->useDepthTex && isMaterialEnaleDepthOn_) needs |= AttributeFlag::DepthMap;
  // The screen itself cannot be read.
  if (setting->useRefractionTex) needs |= AttributeFlag::Intermediate;
  return needs;
}

void SRPScenePlanarReflections::Execute(ProcessStep processStep, PipelineContext& context) {
  // The next quality level may allow no reflections, and the mirrors must not keep showing the last one.
  if (processStep == ProcessStep::PipelineDispose) {
    // The list is empty after Dispose; without the flag no later camera would build it again.
    isDirty = true;
    return Dispose();
  }
  SRPSceneReflectionSetting* setting = SettingOf(context);
  // Returning here leaves the flags set, so a change made while the setting is inactive is still
  // picked up later.
  if (processStep != ProcessStep::CameraRenderBegin || !setting || !setting->active) return;
  if (!isDirty && !setting->isDirty) return;
  isDirty = setting->isDirty = false;
  // Must come first: it puts the original materials back. Otherwise Initialize would take the old
  // clones for originals and clone those.
  Dispose();
  Initialize();
}

void SRPScenePlanarReflections::Execute(PassEvent passEvent, PipelineContext& context) {
  const SRPSceneReflectionSetting* setting = SettingOf(context);
  if (!setting) return;
  if (passEvent == PassEvent::AfterRenderingOpaques) {
    if (setting->useRefractionTex) RefractionPass(context, *setting);
    return;
  }
  // Refreshes the flags that IsEnableReflection reads below, so it has to run before the loop.
  cullings_.FrustumCulling(context);
  SkyReflectionPass(context, *setting);
  for (size_t i = 0; setting->useReflectionTex && i < renderList_.size(); ++i) {
    const PlanarRenderItem& item = renderList_[i];
    if (item.renderer && item.material && cullings_.IsEnableReflection(&item.renderer->GetTransform())) {
      ReflectionPass(context, *setting, i);
    }
  }
}

// Two mirrors may share one material, and the texture is set on the material: without clones both
// would show the reflection drawn last. Needs `renderer` and `orignalMaterial` set, which
// Initialize sees to.
void SRPScenePlanarReflections::PlanarRenderItem::CloneMaterial() {
  isManaged = MaterialDatas::IsSharedMaterial(orignalMaterial.Get());
  if (isManaged) {
    material = MaterialMgr::Instance().GetClonedMaterial(renderer.Get());
  } else {
    material = orignalMaterial->Clone();
    renderer->SetSharedMaterial(material.Get());
  }
}

void SRPScenePlanarReflections::PlanarRenderItem::RestoreMaterial() const {
  // A material that someone has given the renderer since then stays.
  const bool isOnRenderer = renderer && material == renderer->SharedMaterial();
  if (isManaged) {
    if (isOnRenderer) MaterialMgr::Instance().ResumeSharedMaterials(renderer.Get());
    MaterialMgr::Instance().TryDestroyCloneMats(renderer);
  } else {
    // The original goes back before the clone is destroyed, so that the renderer is not left with
    // a dead material.
    if (isOnRenderer) renderer->SetSharedMaterial(orignalMaterial.Get());
    DestroyImmediate(material);
  }
}

// Skips entries that have no object, no active and enabled mesh renderer or no material. A
// renderer that is enabled later is therefore missing until `isDirty` is set again.
void SRPScenePlanarReflections::Initialize() {
  for (const Ref<SceneObject> planar : planars) {
    auto* renderer = planar ? planar->GetComponent<MeshRenderer>() : nullptr;
    Material* original = renderer && renderer->IsActiveAndEnabled() ? renderer->SharedMaterial() : nullptr;
    if (!original) continue;
    // Read from the original, and one material with the keyword is enough for the whole component.
    isMaterialEnaleDepthOn_ |= original->IsKeywordEnabled(kDepthKeyword);
    renderList_.emplace_back(renderer, original).CloneMaterial();
    cullings_.AddPlanar(&planar->GetTransform());
  }
}

void SRPScenePlanarReflections::Dispose() {
  cullings_.RemoveAllPlanars();
  for (PlanarRenderItem& item : renderList_) {
    item.RestoreMaterial();
    Release(item.reflectionTexture);
  }
  renderList_.clear();

  // Clears the global only if it still holds this texture, and before the release, as a pooled
  // texture may soon serve another purpose.
  if (Shader::Globals().GetTexture(kSkyReflection) == skyReflectionRt_.Get()) {
    Shader::Globals().SetTexture(kSkyReflection, nullptr);
  }
  Release(skyReflectionRt_);
  // Initialize only ever adds to this flag, so without the reset a mirror taken off the list would
  // go on asking for depth.
  isMaterialEnaleDepthOn_ = false;
}

void SRPScenePlanarReflections::SkyReflectionPass(PipelineContext& context, const SRPSceneReflectionSetting& setting) {
  if (Renew(skyReflectionRt_, CheapColor(setting.skyReflectionRtSize, 0))) {
    skyReflectionRt_->SetName(kSkyReflection.Name());
    // A new texture holds no sky yet. After Dispose the reference is empty, so this is reached
    // then too.
    hadSkyReflectonTexture_ = false;
  }
  Shader::Globals().SetTexture(kSkyReflection, skyReflectionRt_);
  // The flag is set only by an override sky whose Draw returns true. Such a sky is drawn in the
  // first frame and skipped in the second; the camera's own skybox leaves the flag false and is
  // drawn every frame.
  if (hadSkyReflectonTexture_ && !isRealtimeSkyReflection) return;

  // Cleared, for a camera that has no sky to draw.
  RenderBufferAction action = RenderBufferAction::ColorOnlyStore();
  action.AddClear(ClearFlag::Color, context.camera->backgroundColor);
  RenderTarget::Instance()->PushColorRt(context, skyReflectionRt_.Get(), action);
  if (ISkybox* own = Features::Instance().GetOVerrideSkybox()) {
    hadSkyReflectonTexture_ |= own->Draw(context);
  } else if (context.camera->clearFlags == CameraClearFlags::Skybox) {
    context.context->DrawSkybox();
  }
  RenderTarget::Instance()->Pop(context);
}

void SRPScenePlanarReflections::ReflectionPass(PipelineContext& context, const SRPSceneReflectionSetting& setting,
                                               size_t index) {
  PlanarRenderItem& item = renderList_[index];
  // The mirror is taken as level, at the height of the renderer's position; its rotation does not
  // count.
  const auto [view, projection] =
      ReflectionUtility::GetMatrixs(*context.camera, Vector3::Up(), item.renderer->GetTransform().Position(), 0);
  // Needs a culling of its own: the mirrored camera sees objects that the main camera's results
  // leave out.
  mirroredResults_.Cull(
      {.frustum = Frustum::FromMatrix(projection * view), .layerMask = context.camera->cullingMask, .lights = false});

  if (Renew(item.reflectionTexture, CheapColor(setting.reflectionRtSize, kDepthBits))) {
    item.reflectionTexture->SetName(fmt::format("_ReflectionTexture{}", index));
  }
  RenderBufferAction action = RenderBufferAction::ColorOnlyStoreClearAll();
  // No sky is drawn in this pass, so white stays wherever no renderer covers the texture.
  action.AddClear(ClearFlag::Color, Color::White());
  RenderTarget& targets = *RenderTarget::Instance();
  targets.PushColorRt(context, item.reflectionTexture.Get(), action, RenderBufferAction::DepthMemoryless());

  const PooledCommandList commands("Reflection");
  commands->SetViewProjection(view, projection);
  // Mirroring reverses the winding of triangles; without this, front faces would be culled and
  // back faces drawn.
  commands->SetInvertCulling(true);
  context.context->Execute(*commands);

  // The mirrored camera's place: a camera at height 5 over a mirror at height 2 gives height -1.
  const Vector3 eye = Inverse(view).Position();
  DrawMirrored(context, mirroredResults_, RenderQueueRange::Opaque(), SortingCriteria::CommonOpaque, eye);
  DrawMirrored(context, mirroredResults_, RenderQueueRange::Transparent(), SortingCriteria::CommonTransparent, eye);

  targets.Pop(context);
  // The mirrored matrices were set on the context, and later passes need the camera's own.
  RenderPipelineUtil::RestoreCameraView(context);
  // Set after every draw, since Renew may have replaced the texture. It goes to the clone, so
  // other users of the original are unaffected.
  item.material->SetTexture(kWaterReflection, item.reflectionTexture);
}

}  // namespace Quorvel
