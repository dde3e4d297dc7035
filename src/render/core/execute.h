#pragma once

#include <cstdint>

namespace Quorvel {

struct PipelineContext;

/// The phases of a frame. The middle three run once for each camera.
enum class ProcessStep : int32_t {
  MonitorRenderBegin,
  CameraRenderBegin,
  CamerRender,
  CamerRenderEnd,
  MonitorRenderEnd,
  PipelineDispose,
};

/// What a camera needs. Every step reports its part before the first camera is drawn.
enum class AttributeFlag : int32_t {
  None = 0,
  /// It draws into a texture, which is copied to the screen later.
  Intermediate = 1,
  DepthMap = 2,
  /// From a feature: only one of its class runs at each pass event.
  SingleInPassEvent = 4,
  IncludeTransparentDepthMap = 8,
  /// The depth texture is drawn in a pass of its own.
  ExpensivePreDepthMap = 16,
  HDR = 32,
  /// It draws into the override texture of RenderTarget, if one is set.
  OverrideIntermediate = 64,
};

constexpr AttributeFlag operator|(AttributeFlag a, AttributeFlag b) {
  return static_cast<AttributeFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr AttributeFlag& operator|=(AttributeFlag& a, AttributeFlag b) { return a = a | b; }
constexpr bool HasAny(AttributeFlag flags, AttributeFlag wanted) {
  return (static_cast<int32_t>(flags) & static_cast<int32_t>(wanted)) != 0;
}

/// A step of the pipeline, or an executer: called in every phase, it decides for itself where it has work.
class IExecute {
 public:
  /// Leaves Executers, which does not own it.
  virtual ~IExecute();

  virtual void Execute(ProcessStep processStep, PipelineContext& context) = 0;
};

}  // namespace Quorvel
