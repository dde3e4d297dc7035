/*
 * Sets up line and trail renderers on pooled objects from records or defaults. The item structs
 * write the settings, and the mirrors find the component, switch it on or off and let go of it in
 * Release. A line also takes a shared material from a table by ID and has to give it back exactly
 * once, so the mirror remembers the ID. A trail instead follows its own position from update to
 * update and is wiped after a large jump.
 */
#include "scene_components/mirrors/rgui_strip_mirrors.h"

#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "pools/materials/material_datas.h"
#include "scene_components/mirrors/rgui_renderer_mirrors.h"

namespace Quorvel {

void LineRendererItem::Describe(RecordFields& f) {
  f.Field("loop", loop);
  f.CurveId("widthCurve", widthCurve);
  f.GradientId("colorGradient", colorGradient);
  f.Field("numCornerVertices", numCornerVertices);
  f.Field("numCapVertices", numCapVertices);
  f.Enum("alignment", alignment, {"View", "TransformZ"});
  f.Array<uint8_t>("positions", positions, [&f](Vector3& position) { f.VectorId({}, position); });
  f.Enum("textureMode", textureMode, {"Stretch", "Tile", "DistributePerSegment", "RepeatPerSegment"});
  f.Field("useWorldSpace", useWorldSpace);
  f.Field("sortingLayerID", sortingLayerID);
  f.Field("sortingOrder", sortingOrder);
  f.MaterialId<uint16_t>("materialId", materialId);
}

// The material is not applied here: taking it from the table calls for a matching release, which
// RGUILineRenderer keeps track of.
void LineRendererItem::ApplyTo(LineRenderer& line) const {
  line.loop = loop;
  line.SetPositions(positions);
  // A null curve or gradient writes a default-constructed one instead of skipping the field, so
  // nothing from the object's last life shows through.
  line.widthCurve = widthCurve ? *widthCurve : AnimationCurve{};
  line.colorGradient = colorGradient ? *colorGradient : Gradient{};
  line.numCornerVertices = numCornerVertices;
  line.numCapVertices = numCapVertices;
  line.alignment = alignment;
  line.textureMode = textureMode;
  line.useWorldSpace = useWorldSpace;
  line.sortingLayer = sortingLayerID;
  line.sortingOrder = sortingOrder;
  // A line is a flat mark: it takes no part in lighting, whatever the object did before.
  line.lightProbeUsage = LightProbeUsage::Off;
  line.reflectionProbeUsage = ReflectionProbeUsage::Off;
  line.shadowCastingMode = ShadowCastingMode::Off;
  line.receiveShadows = false;
  line.shadowBias = 0;
  line.generateLightingData = false;
}

// Without its material, which the table holds: a template depends on no other bundle.
void LineRendererItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<LineRenderer>()); }

LineRenderer& RGUILineRenderer::TakeLine(bool enabled) {
  line_ = GetGameObject()->GetComponent<LineRenderer>();
  if (!line_) throw std::runtime_error("[RGUILineRenderer] 对象没有LineRenderer");
  line_->SetEnabled(enabled);
  return *line_;
}

void RGUILineRenderer::NoneReadInPool() {
  LineRenderer& line = TakeLine(true);
  LineRendererItem{}.ApplyTo(line);
  // The item never touches the material, so the reset has to clear it separately.
  line.SetSharedMaterial(nullptr);
}

void RGUILineRenderer::ReadInPool(int index) {
  const auto& item = Record<LineRendererItem>(index);
  LineRenderer& line = TakeLine(IsEnabled());
  item.ApplyTo(line);
  // The held ID stays 0 in this case, so Release gives nothing back to the table.
  if (item.materialId == 0) return;
  line.SetSharedMaterial(MaterialDatas::GetSharedMaterial(item.materialId));
  // Remembered only after the lookup has succeeded, so a lookup that throws leaves nothing to
  // release. Release must run before another read, or this ID would be overwritten and its
  // reference never returned.
  heldMaterialId_ = item.materialId;
}

// Clears the renderer's material but leaves the table reference held; that one goes back in
// Release.
void RGUILineRenderer::OnDestroyInNodeTree() { ForgetRendererMaterials(line_.Get()); }

// The table material's reference goes back with the object, which keeps pointing at it only while it is in use.
void RGUILineRenderer::Release() {
  // Reads the ID and zeroes it in one step, so a repeated Release cannot return the same reference
  // twice: with ID 7, the first call releases 7 and the second finds 0.
  if (const int32_t id = std::exchange(heldMaterialId_, 0)) {
    // The renderer lets go of the material before the table reference is returned, so it never
    // points at one it no longer holds. The reference is returned even if the renderer is already
    // gone.
    if (line_) line_->SetSharedMaterial(nullptr);
    MaterialDatas::ReleaseSharedMaterial(id);
  }
  ShowRendererAgain(line_.Get());
  line_ = nullptr;
}

void TrailRendererItem::Describe(RecordFields& f) {
  f.Enum("reflectionProbeUsage", reflectionProbeUsage, {"Off", "BlendProbes", "BlendProbesAndSkybox", "Simple"});
  f.Field("renderingLayerMask", renderingLayerMask);
  f.Field("startWidth", startWidth);
  f.Field("endWidth", endWidth);
  f.Field("widthMultiplier", widthMultiplier);
  f.Field("minVertexDistance", minVertexDistance);
  f.Field("shadowBias", shadowBias);
  f.Field("time", time);
  f.Field("autodestruct", autodestruct);
  f.Field("emitting", emitting);
  f.Field("numCornerVertices", numCornerVertices);
  f.Field("numCapVertices", numCapVertices);
  f.Field("generateLightingData", generateLightingData);
  f.Enum("textureMode", textureMode, {"Stretch", "Tile", "DistributePerSegment", "RepeatPerSegment"});
  f.Enum("alignment", alignment, {"View", "TransformZ"});
  f.ColorId("startColor", startColor);
  f.ColorId("endColor", endColor);
  f.GradientId("colorGradient", colorGradient);
  f.CurveId("widthCurve", widthCurve);
}

void TrailRendererItem::ApplyTo(TrailRenderer& trail) const {
  trail.reflectionProbeUsage = reflectionProbeUsage;
  trail.renderingLayerMask = renderingLayerMask;
  trail.startWidth = startWidth;
  trail.endWidth = endWidth;
  trail.widthMultiplier = widthMultiplier;
  trail.autodestruct = autodestruct;
  trail.emitting = emitting;
  trail.numCornerVertices = numCornerVertices;
  trail.numCapVertices = numCapVertices;
  trail.minVertexDistance = minVertexDistance;
  trail.startColor = startColor;
  trail.endColor = endColor;
  trail.shadowBias = shadowBias;
  trail.generateLightingData = generateLightingData;
  trail.textureMode = textureMode;
  trail.alignment = alignment;
  trail.time = time;
  // Gradient and curve are written after the start and end values. As with the line, null writes a
  // default object over the old one.
  trail.colorGradient = colorGradient ? *colorGradient : Gradient{};
  trail.widthCurve = widthCurve ? *widthCurve : AnimationCurve{};
}

void TrailRendererItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<TrailRenderer>()); }

TrailRenderer& RGUITrailRenderer::TakeTrail(bool enabled) {
  trail_ = GetGameObject()->GetComponent<TrailRenderer>();
  if (!trail_) throw std::runtime_error("[RGUITrailRenderer] 对象没有TrailRenderer");
  trail_->SetEnabled(enabled);
  // Starts the jump check from where the object is now. Otherwise the first update would measure
  // from the zero that Release leaves, and an object at (50, 0, 0) would count as having jumped.
  lastPosition_ = trail_->GetTransform().Position();
  return *trail_;
}

void RGUITrailRenderer::NoneReadInPool() { TrailRendererItem{}.ApplyTo(TakeTrail(true)); }

void RGUITrailRenderer::ReadInPool(int index) { Record<TrailRendererItem>(index).ApplyTo(TakeTrail(IsEnabled())); }

void RGUITrailRenderer::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUITrailRenderer::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUITrailRenderer::OnUpdate() {
  // The last position stands still while the mirror is disabled, so the first update afterwards
  // measures the whole move made in between.
  if (!IsEnabled() || !trail_) return;
  const Vector3 position = trail_->GetTransform().Position();
  // Compares squares to avoid a square root: a move of (6, 0, 8) gives exactly 100 and keeps the
  // trail, while (6, 0, 9) gives 117 and clears it.
  if (SquaredLength(position - lastPosition_) > kJumpDistance * kJumpDistance) trail_->Clear();
  // Updated whether or not the trail was cleared, so steps are judged one by one: moving 3 units
  // per update never adds up to a jump.
  lastPosition_ = position;
}

void RGUITrailRenderer::OnDestroyInNodeTree() { ForgetRendererMaterials(trail_.Get()); }

void RGUITrailRenderer::Release() {
  // Has to run before the reference is dropped, since with a null renderer it does nothing and the
  // object could stay hidden.
  ShowRendererAgain(trail_.Get());
  trail_ = nullptr;
  lastPosition_ = {};
}

}  // namespace Quorvel
