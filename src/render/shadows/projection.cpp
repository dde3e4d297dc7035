/*
 * Draws a projector's material over the renderers inside its frustum and, in the shadow variant,
 * first draws casters into a texture which that material then projects. SetProjector caches the
 * frustum corners and the matrix; Projection::Execute culls with them, then hands the matrix to
 * DrawReceivers. QZShadowProject::Execute acts at two events of a frame: the early one fills
 * shadowRt_, the later one binds it and draws the receivers, so the early one has to come first.
 * That texture is kept until Dispose.
 */
#include "render/shadows/projection.h"

#include "foundation/tables/game_layers.h"
#include "render/core/pipeline_util.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"

namespace Quorvel {
namespace {

const PropertyId kProjectionMatrix = "_ProjectionMatrix";
const PropertyId kShadowTexture = "_ProjectionShadowTexture";
const PropertyId kTags[] = {ShaderTagIds::Forward, ShaderTagIds::SRPDefaultUnlit};

constexpr int32_t kAllLayers = -1;
constexpr uint32_t kBothLevels = RenderingLayerMask::Default | RenderingLayerMask::DefaultMidLod;
/// Three corners of each side of the frustum, in the order that makes its normal face inwards.
constexpr int kPlaneCorners[6][3] = {{0, 1, 4}, {3, 2, 7}, {2, 0, 6}, {1, 3, 5}, {0, 2, 1}, {4, 5, 6}};

void DrawWith(Ref<Material> material, PipelineContext& context, const CullingResults& culled, RenderQueueRange queues,
              int32_t layerMask, uint32_t renderingLayerMask) {
  const bool isTransparent = queues.lowest > RenderQueue::GeometryLast;
  DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(
      context, kTags, isTransparent ? SortingCriteria::CommonTransparent : SortingCriteria::CommonOpaque);
  drawing.overrideMaterial = material;
  drawing.lightmaps = drawing.lightIndices = false;
  context.context->DrawRenderers(
      culled, drawing, RenderPipelineUtil::CreateFilteringSettings(context, queues, layerMask, renderingLayerMask));
}

}  // namespace

void Projection::SetProjector(Projector* projector) {
  projector_ = projector;
  if (!projector) return;
  UpdateFrustum();
  UpdateProjectionMatrix();
}

void Projection::UpdateFrustum() {
  const Projector& projector = *projector_;
  // Half the vertical angle gives half extents: at 60 degrees the slope is about 0.577, so at z =
  // 10 the height is 5.77, and an aspect ratio of 2 makes the width 11.5.
  const float slope = std::tan(projector.fieldOfView * Math::kDegToRad / 2);
  for (size_t corner = 0; corner < verticesVS_.size(); ++corner) {
    const float z = corner & 4 ? projector.farClipPlane : projector.nearClipPlane;
    const float height = projector.orthographic ? projector.orthographicSize : slope * z;
    const float width = height * projector.aspectRatio;
    verticesVS_[corner] = {corner & 2 ? width : -width, corner & 1 ? height : -height, z};
  }
}

void Projection::UpdateProjectionMatrix() {
  const Projector& projector = *projector_;
  const Matrix4x4 clip = projector.ProjectionMatrix();
  // The projector looks along +z, not -z: in perspective that makes w negative, so x and y must turn round too.
  const float scale = projector.orthographic ? 0.5f : -0.5f;
  const float depth = projector.farClipPlane - projector.nearClipPlane;
  projectionMatrix_ = clip;
  // Maps -1..1 to 0..1 once divided by w. At the right edge in perspective with z = 10, clip x is
  // 10 and w is -10, so the row gives -5 - 5 = -10, and -10 / -10 = 1; the left edge gives 5 - 5 =
  // 0.
  projectionMatrix_.SetRow(0, clip.Row(0) * scale + clip.Row(3) * 0.5f);
  projectionMatrix_.SetRow(1, clip.Row(1) * scale + clip.Row(3) * 0.5f);
  // This depth is linear and already runs from 0 to 1 before any division by w: with planes at 1
  // and 11, z = 6 gives 0.5.
  projectionMatrix_.SetRow(2, {0, 0, 1 / depth, -projector.nearClipPlane / depth});
}

// Also stores the projector's pose in localToWorldMatrix_, which LocalToWorld and
// Projection::Execute read, so it must run before them. The object's scale is left out, since the
// corners are already in world lengths.
CullingParameters Projection::GetCullingParameters(const PipelineContext& context) {
  const Transform& transform = projector_->GetTransform();
  localToWorldMatrix_ = Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
  CullingParameters parameters{.layerMask = context.camera->cullingMask, .lights = false};
  for (size_t side = 0; side < std::size(kPlaneCorners); ++side) {
    const auto corner = [&](int which) { return LocalToWorld(verticesVS_[kPlaneCorners[side][which]]); };
    parameters.frustum.planes[side] = Plane::Through(corner(0), corner(1), corner(2));
  }
  return parameters;
}

void Projection::Execute(PassEvent, PipelineContext& context) {
  if (!projector_ || !projector_->material) return;
  cullingResults_.Cull(GetCullingParameters(context));
  DrawReceivers(context, cullingResults_, projectionMatrix_ * Inverse(localToWorldMatrix_), ~projector_->ignoreLayers,
                kBothLevels);
}

void Projection::DrawReceivers(PipelineContext& context, const CullingResults& culled, const Matrix4x4& worldToTexture,
                               int32_t layerMask, uint32_t renderingLayerMask) const {
  const Ref<Material> material = projector_->material;
  // Projection::Execute has tested this already, but QZShadowProject::Execute has not.
  if (!material) return;
  material->SetMatrix(kProjectionMatrix, worldToTexture);
  if (!isDraw) return;
  DrawWith(material, context, culled, isTransparent ? RenderQueueRange::Transparent() : RenderQueueRange::Opaque(),
           layerMask, renderingLayerMask);
}

QZShadowProject::QZShadowProject() : castShadowLayerMask_(1 << RGameLayers::UI3D()) {}

void QZShadowProject::SetProjector(Projector* projector, Material* overrideMaterial, RtDimensionSize rtDimensionSize) {
  Projection::SetProjector(projector);
  overrideMaterial_ = overrideMaterial;
  rtDimensionSize_ = rtDimensionSize;
}

// The next caster pass makes a new texture, which is how a changed rtDimensionSize_ takes effect.
void QZShadowProject::Dispose() { RenderTextures::ReleaseTemporary(std::exchange(shadowRt_, nullptr).Get()); }

Matrix4x4 QZShadowProject::ViewMatrix() const {
  return Matrix4x4::View(projector_->GetTransform().Position(), projector_->GetTransform().Rotation());
}

void QZShadowProject::Execute(PassEvent passEvent, PipelineContext& context) {
  if (!projector_) return;
  const PassEvent receiversEvent = isInUI ? PassEvent::BeforeRenderingTransparents : PassEvent::AfterRenderingOpaques;
  if (passEvent != PassEvent::BeforeEarlyDrawPass && passEvent != receiversEvent) return;

  // Culled for each of the two passes: results point at renderers, and must not be kept for a later frame.
  if (isInUI) {
    CullingParameters parameters = GetCullingParameters(context);
    // Replaces the camera's mask. The caster layer is added even if the projector ignores it,
    // because the same parameters serve the caster pass and the receiver pass.
    parameters.layerMask = castShadowLayerMask_ | ~projector_->ignoreLayers;
    cullingResults_.Cull(parameters);
  }
  const CullingResults& culled = isInUI ? cullingResults_ : context.cullingResults;
  if (passEvent == PassEvent::BeforeEarlyDrawPass) return RenderCasterShadow(context, culled);

  // Each projector has a texture of its own under the one name.
  if (shadowRt_) Shader::Globals().SetTexture(kShadowTexture, shadowRt_);
  // Receivers are picked by the ShadowReceive bit and their queue, with all layers let through;
  // ignoreLayers counts just in the interface, through the cull above.
  DrawReceivers(context, culled, projector_->ProjectionMatrix() * ViewMatrix(), kAllLayers,
                RenderingLayerMask::ShadowReceive);
}

void QZShadowProject::RenderCasterShadow(PipelineContext& context, const CullingResults& culled) {
  // Made once and reused, though its content is cleared and redrawn in each caster pass.
  if (!shadowRt_) {
    shadowRt_ = RenderTextures::GetTemporary(rtDimensionSize_, 0, RenderTextureFormat::R8);
    shadowRt_->SetName(kShadowTexture.Name());
  }
  const PooledCommandList commands("ProjectionShadow");
  commands->SetViewProjection(ViewMatrix(), projector_->ProjectionMatrix());
  context.context->Execute(*commands);

  RenderTarget& targets = *RenderTarget::Instance();
  targets.PushColorRt(context, shadowRt_.Get(), RenderBufferAction::ColorOnlyStoreClearColor(),
                      RenderBufferAction::DepthMemoryless());
  if (isInUI) {
    DrawWith(overrideMaterial_, context, culled, RenderQueueRange::Transparent(), castShadowLayerMask_, kBothLevels);
  } else {
    DrawWith(overrideMaterial_, context, culled, {}, kAllLayers, RenderingLayerMask::ShadowCaster);
  }
  targets.Pop(context);
  // The casters were drawn with the projector's view, so the camera's has to return.
  RenderPipelineUtil::RestoreCameraView(context);
  Shader::Globals().SetTexture(kShadowTexture, shadowRt_);
}

}  // namespace Quorvel
