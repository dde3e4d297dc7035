#pragma once

#include "entity/components/rgui_com.h"
#include "platform/graphics/scene/line_renderer.h"
#include "platform/graphics/scene/trail_renderer.h"

namespace Quorvel {

/// A line names its own material, a table material, where the other renderers get theirs from an attachment.
struct LineRendererItem {
  static constexpr std::string_view kPoolName = "RGUILineRendererComDataPool";

  bool loop = false;
  /// Null for none: the width is then 1 all along.
  const AnimationCurve* widthCurve = nullptr;
  /// Null for the default: white all along.
  const Gradient* colorGradient = nullptr;
  uint16_t numCornerVertices = 0;
  uint16_t numCapVertices = 0;
  LineAlignment alignment = LineAlignment::View;
  std::vector<Vector3> positions{{0, 0, 0}, {0, 0, 1}};
  LineTextureMode textureMode = LineTextureMode::Stretch;
  bool useWorldSpace = true;
  int32_t sortingLayerID = 0;
  int16_t sortingOrder = 0;
  /// 0 for none: the renderer keeps the material it has.
  int32_t materialId = 0;

  void Describe(RecordFields& f);
  void ApplyTo(LineRenderer& line) const;
  void ToClassic(ClassicNode& node) const;
};

/// The stored order is not the order in which the renderer is set.
struct TrailRendererItem {
  static constexpr std::string_view kPoolName = "RGUITrailRendererComDataPool";

  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::Off;
  uint32_t renderingLayerMask = 1;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  float minVertexDistance = 0.1f;
  float shadowBias = 0.5f;
  float time = 5;
  bool autodestruct = false;
  bool emitting = true;
  int32_t numCornerVertices = 0;
  int32_t numCapVertices = 0;
  bool generateLightingData = false;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::View;
  Color startColor = Color::White();
  Color endColor = Color::White();
  /// Null for the default: the start and end colours.
  const Gradient* colorGradient = nullptr;
  /// Null for none: the start and end widths.
  const AnimationCurve* widthCurve = nullptr;

  void Describe(RecordFields& f);
  void ApplyTo(TrailRenderer& trail) const;
  void ToClassic(ClassicNode& node) const;
};

/// Sets the pooled object's line renderer, and holds the table material that the record names until it is released.
class RGUILineRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUILineRenderer, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnDestroyInNodeTree() override;
  void Release() override;
  Component* GetComponent() const override { return line_.Get(); }
  void RetakeComponent() override {
    if (line_.IsSet()) line_ = GetGameObject()->GetComponent<LineRenderer>();
  }

 private:
  LineRenderer& TakeLine(bool enabled);

  Ref<LineRenderer> line_;
  int32_t heldMaterialId_ = 0;
};

/// Sets the pooled object's trail renderer, and clears the trail when the node jumps more than ten units between two
/// frames, so that a move by script leaves no streak across the map.
class RGUITrailRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUITrailRenderer, RGUICom);

 public:
  static constexpr float kJumpDistance = 10;

  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;
  void OnDestroyInNodeTree() override;
  void Release() override;
  Component* GetComponent() const override { return trail_.Get(); }
  void RetakeComponent() override {
    if (trail_.IsSet()) trail_ = GetGameObject()->GetComponent<TrailRenderer>();
  }

 private:
  TrailRenderer& TakeTrail(bool enabled);

  Ref<TrailRenderer> trail_;
  Vector3 lastPosition_;
};

}  // namespace Quorvel
