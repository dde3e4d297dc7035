/*
 * Copies the main camera's image into a small temporary texture through a render feature that
 * lives as long as the component is enabled. OnEnable registers it with Features at passEvent,
 * Execute makes the copy and passes the image on, and OnDisable takes the feature off before it
 * gives the texture back. ReleaseRT is the one place that returns frameTexture.
 */
#include "profiling/devtools/tool_params_setting.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/pipeline/command_list.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/objects/scene_object.h"
#include "render/core/pipeline_context.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"
#include "render/features/features.h"

namespace Quorvel {

ToolParamsSetting::~ToolParamsSetting() { ReleaseRT(); }

void ToolParamsSetting::Describe(Fields& f) {
  Component::Describe(f);
  // The enum goes through the field visitor as an int32_t and is written back afterwards, so the
  // same code serves a visitor that reads the field and one that changes it.
  int32_t event = static_cast<int32_t>(passEvent);
  f.Field("passEvent", event);
  passEvent = static_cast<PassEvent>(event);
  f.Field("SetTime", SetTime);
  f.Field("_Time", _Time);
  f.Record("frameSize", [&] {
    f.Field("x", frameSize.x);
    f.Field("y", frameSize.y);
  });
}

void ToolParamsSetting::OnEnable() {
  Features::Instance().AddFeature(this, CameraTagFlag::MainCamera, passEvent, /*isExecuteInEditMode=*/true, this,
                                  /*ignoreQualityCheck=*/false);
}

void ToolParamsSetting::OnDisable() {
  Features::Instance().RemoveFeature(this);
  ReleaseRT();
}

void ToolParamsSetting::ReleaseRT() {
  // The pointer is cleared as the texture is given back, so calling this again, as the destructor
  // does after OnDisable, releases nothing twice.
  if (frameTexture) RenderTextures::ReleaseTemporary(std::exchange(frameTexture, nullptr));
}

void ToolParamsSetting::Execute(PassEvent, PipelineContext& context) {
  // The previous copy goes back first, so at most one texture is held and a changed frameSize
  // takes effect at the next execution.
  ReleaseRT();
  frameTexture = RenderTextures::GetTemporary(frameSize.x, frameSize.y, 0, Engine::RenderTextureFormat::ARGBHalf);
  RenderTarget& targets = *RenderTarget::Instance();
  RenderTexture* source = targets.GetIntermediateColorRT();
  if (!source || !frameTexture) return;
  RenderTexture* next = targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
  {
    const PooledCommandList commands("Blit");
    commands->Blit(source, frameTexture);  // scaled to the copy's size
    // The image also goes on unchanged into the next intermediate target, beside the small copy.
    commands->Blit(source, next);
    context.context->Execute(*commands);
  }
  targets.RevertRenderTarget(context);
}

void LimitSceneEffects::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("effects", effects);
  f.Field("curLayer", curLayer);
}

void DrawColorBoxColider::Describe(Fields& f) {
  Component::Describe(f);
  f.Field("_layer", _layer);
  f.Field("Color", Color);
}

void DrawColorBoxColider::OnCreate() { Engine::Destroy(this); }

}  // namespace Quorvel
