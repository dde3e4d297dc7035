#pragma once

#include "platform/assets/asset.h"
#include "render/core/camera_tag.h"
#include "render/features/feature.h"

namespace Quorvel {

/// A feature that is an asset: the pipeline asset lists it and registers it, with the quality check.
class BaseScriptableRender : public Asset, public IFeature {
  ENGINE_OBJECT(BaseScriptableRender, Asset);

 public:
  void Startup();
  void Stop();
  void MarkDirty() { isDirty = true; }

  using IFeature::Execute;
  void Execute(PassEvent, PipelineContext&) override {}
  AttributeFlag GetAttributeFlag(PipelineContext&) override { return attributeFlag; }

  void Describe(Fields& f) override;

  CameraTagFlag cameraTagFlag = CameraTagFlag::MainCamera;
  PassEvent passEvent = PassEvent::AfterRenderingOpaques;
  bool isExecuteInEditMode = false;
  AttributeFlag attributeFlag = AttributeFlag::None;
  /// While set, it is registered anew each frame. A subclass clears it once it has rebuilt its data.
  bool isDirty = true;

 protected:
  void OnDestroy() override { Stop(); }
};

}  // namespace Quorvel
