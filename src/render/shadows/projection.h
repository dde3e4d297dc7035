#pragma once

#include <array>

#include "platform/graphics/pipeline/culling.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/graphics/scene/projector.h"
#include "render/core/settings/quality_setting.h"
#include "render/features/feature.h"

namespace Quorvel {

/// Draws a projector's material over the renderers in its frustum. The material's "_ProjectionMatrix" takes the world
/// to texture coordinates (after dividing by w) and to a depth from 0 to 1. Its owner registers it with Features.
class Projection : public IFeature {
 public:
  /// Call it again when the projector's frustum has changed.
  void SetProjector(Projector* projector);
  void SetIsDraw(bool value) { isDraw = value; }
  void SetIsInTransparent(bool value) { isTransparent = value; }
  /// From the projector's space, as it lay at the last cull.
  Vector3 LocalToWorld(Vector3 point) const { return localToWorldMatrix_.MultiplyPointAffine(point); }

  std::string_view FeatureTypeName() const override { return "Quorvel.Feature.Projection"; }
  AttributeFlag GetAttributeFlag(PipelineContext&) final { return AttributeFlag::None; }
  using IFeature::Execute;
  void Execute(PassEvent passEvent, PipelineContext& context) override;

  /// When off, only the material's matrix is kept up to date.
  bool isDraw = true;
  /// The receivers are the transparent renderers instead of the opaque ones.
  bool isTransparent = false;

 protected:
  CullingParameters GetCullingParameters(const PipelineContext& context);
  void DrawReceivers(PipelineContext& context, const CullingResults& culled, const Matrix4x4& worldToTexture,
                     int32_t layerMask, uint32_t renderingLayerMask) const;

  Ref<Projector> projector_;
  CullingResults cullingResults_;

 private:
  void UpdateFrustum();
  void UpdateProjectionMatrix();

  Matrix4x4 projectionMatrix_;
  Matrix4x4 localToWorldMatrix_;
  /// Bit 2 of the index picks the far plane, bit 1 the right side, bit 0 the top.
  std::array<Vector3, 8> verticesVS_;
};

/// A projected shadow: the casters are drawn into "_ProjectionShadowTexture" as the projector sees them, and the
/// projector's material lays that over the receivers, through a "_ProjectionMatrix" from the world to clip space.
/// Register it at BeforeEarlyDrawPass, and at AfterRenderingOpaques or, in the interface, BeforeRenderingTransparents.
class QZShadowProject : public Projection {
 public:
  QZShadowProject();
  ~QZShadowProject() override { Dispose(); }

  /// Without an override material the casters draw themselves. The size counts when the texture is made.
  void SetProjector(Projector* projector, Material* overrideMaterial, RtDimensionSize rtDimensionSize);
  void SetIsInUI(bool value) { isInUI = value; }
  /// Gives the texture back.
  void Dispose();

  std::string_view FeatureTypeName() const override { return "Quorvel.Feature.QZShadowProject"; }
  using IFeature::Execute;
  void Execute(PassEvent passEvent, PipelineContext& context) override;

  /// The casters are the transparent renderers of the interface's 3D layer, instead of those marked ShadowCaster.
  bool isInUI = false;

 private:
  Matrix4x4 ViewMatrix() const;
  void RenderCasterShadow(PipelineContext& context, const CullingResults& culled);

  Ref<RenderTexture> shadowRt_;
  int32_t castShadowLayerMask_;
  Ref<Material> overrideMaterial_;
  RtDimensionSize rtDimensionSize_ = RtDimensionSize::Full;
};

}  // namespace Quorvel
