#pragma once

#include <string_view>

#include "render/core/execute.h"

namespace Quorvel {

/// The points of a camera's frame where features draw, in their order.
enum class PassEvent : int32_t {
  /// Before the camera's target is pushed.
  BeforeEarlyDrawPass,
  /// Not raised for the interface camera.
  AfterRenderingOpaques,
  BeforeRenderingTransparents,
  AfterRenderingTransparents,
  BeforeRenderingPostProcessing,
  AfterRenderingPostProcessing,
};

// Features owns none of the three kinds below. Each leaves it when its memory goes, even in the middle of a frame.

/// Drawing that hooks into the pipeline.
class IFeature : public IExecute {
 public:
  ~IFeature() override;

  /// The full class name, such as "Quorvel.Blur", by which feature profiles know it.
  virtual std::string_view FeatureTypeName() const = 0;
  virtual void Execute(PassEvent passEvent, PipelineContext& context) = 0;
  void Execute(ProcessStep, PipelineContext&) override {}
  /// What it needs of the context's camera.
  virtual AttributeFlag GetAttributeFlag(PipelineContext&) { return AttributeFlag::None; }
};

/// Decides whether a feature runs for the context's camera. It is asked at every check.
class IFeatureTrigger {
 public:
  virtual ~IFeatureTrigger();
  virtual bool OnCheckTrigger(PipelineContext& context) = 0;
};

/// A sky that replaces the scene's.
class ISkybox {
 public:
  virtual ~ISkybox();
  /// Says whether it drew.
  virtual bool Draw(PipelineContext& context) = 0;
};

}  // namespace Quorvel
