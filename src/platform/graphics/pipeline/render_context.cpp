/*
 * Carries out the drawing steps of a frame. SetupCamera binds the camera's target and fills the
 * shader globals, the draw methods turn culled surfaces, shadow casters and batch groups into
 * calls for the painter, and Submit lets go of the camera. Globals have to be set before a painter
 * run begins, because the painter keeps its bindings within a run. The view and projection are
 * remembered here, both to skip setting them again and to cull shadow casters.
 */
#include "platform/graphics/pipeline/render_context.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/scene/batch_group.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/graphics/screen.h"

namespace Engine {
namespace {

const PropertyId kView = "_View";
const PropertyId kProjection = "_Projection";
const PropertyId kViewProjection = "_ViewProjection";
const PropertyId kProjectionParams = "_ProjectionParams";
const PropertyId kFogColor = "_FogColor";
const PropertyId kFogParams = "_FogParams";
const PropertyId kAmbientProbe = "_AmbientProbe";
const PropertyId kShadowCasterTag = "ShadowCaster";

constexpr Matrix4x4 kIdentity;
/// How far an overlay may reach in front of the screen and behind it, in pixels.
constexpr float kOverlayDepth = 100000;

// An index outside the scene's list, such as -1, means no lightmap, and the painter then leaves
// the lightmap keyword off.
Texture* LightmapOf(const Renderer& renderer) {
  const auto& lightmaps = RenderSettings::Current().lightmaps;
  const int index = renderer.lightmapIndex;
  return index >= 0 && index < std::ssize(lightmaps) ? lightmaps[index].Get() : nullptr;
}

/// Has no mesh if the batch has lost its mesh or its material.
DrawCall CallFor(const Batch& batch, const BatchGroup& group) {
  if (!batch.material) return {};
  return {batch.mesh.Get(), batch.indices, batch.material.Get(), 0, &batch.properties, {&group.localToWorld}};
}

}  // namespace

void RenderContext::SetupCamera(Camera& camera) {
  // Set before the bind, which looks up the camera's texture and viewport through it.
  camera_ = &camera;
  Run(CommandList::BindTarget{RenderTargetId::CameraTarget()});
  SetViewProjection(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());

  const RenderSettings& scene = RenderSettings::Current();
  MaterialPropertyBlock& globals = Shader::Globals();
  globals.SetVector(kProjectionParams, {camera.nearClipPlane, camera.farClipPlane, camera.orthographic ? 1.f : 0.f, 0});
  globals.SetColor(kFogColor, scene.fogColor);
  // The first component doubles as the switch: it is 0 when the scene has no fog.
  globals.SetVector(kFogParams, {scene.fog ? static_cast<float>(scene.fogMode) : 0, scene.fogDensity,
                                 scene.fogStartDistance, scene.fogEndDistance});
  globals.SetVectorArray(kAmbientProbe, scene.AmbientProbe());
}

void RenderContext::Submit() {
  while (!temporaries_.empty()) Run(CommandList::ReleaseTemporary{temporaries_.back().id});
  // Cleared before the bind below, so that CameraTarget means the whole screen and no longer the
  // camera's texture or viewport.
  camera_ = nullptr;
  painter_.invertCulling = false;
  Run(CommandList::BindTarget{RenderTargetId::CameraTarget()});
}

void RenderContext::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
  MaterialPropertyBlock& globals = Shader::Globals();
  // While the globals keep the version that the last set left, they still hold its matrices.
  const auto same = [](const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0; };
  // Any other change to the globals also alters the version, which costs a repeated set but never
  // leaves old matrices in place.
  if (globals.Version() == sentVersion_ && same(view, view_) && same(projection, projection_)) return;
  view_ = view;
  projection_ = projection;
  globals.SetMatrix(kView, view);
  globals.SetMatrix(kProjection, projection);
  globals.SetMatrix(kViewProjection, projection * view);
  // Read after the three sets, since they can change the version themselves.
  sentVersion_ = globals.Version();
}

void RenderContext::DrawRenderers(const CullingResults& culled, const DrawingSettings& drawing,
                                  const FilteringSettings& filter, const RenderStateBlock& state) {
  const auto surfaces = culled.Surfaces();
  painter_.Begin(state);
  // The items live in queue_, so nothing in this loop may sort again.
  const std::span<const DrawQueue::Item> items = queue_.Sort(culled, drawing, filter);
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawQueue::Item& item = items[i];
    // In sorted order the surfaces and their renderers lie all over memory. Asking for them some draws ahead, the
    // surface first, keeps large scenes from waiting on memory.
    constexpr size_t kAhead = 8;
    if (i + 2 * kAhead < items.size() && items[i + 2 * kAhead].index < surfaces.size()) {
      __builtin_prefetch(&surfaces[items[i + 2 * kAhead].index]);
    }
    // This reads the surface itself, which was asked for eight draws earlier by the step above;
    // only then are the addresses of its renderer and matrix known.
    if (i + kAhead < items.size() && items[i + kAhead].index < surfaces.size()) {
      const VisibleSurface& next = surfaces[items[i + kAhead].index];
      __builtin_prefetch(next.renderer);
      __builtin_prefetch(next.meshToWorld);
    }
    // Indices past the surfaces are batch groups: with 100 surfaces, index 103 is group 3. The
    // list of groups must therefore stay as it was when sorted.
    if (item.index >= surfaces.size()) {
      DrawGroup(*BatchGroup::All()[item.index - surfaces.size()], drawing);
      continue;
    }
    const VisibleSurface& surface = surfaces[item.index];
    const Renderer& renderer = *surface.renderer;
    DrawCall call{
        surface.mesh,
        surface.mesh->SubMesh(surface.subMesh),
        surface.material,
        0,
        &renderer.PropertyBlock(),
        {surface.meshToWorld, drawing.lightmaps ? LightmapOf(renderer) : nullptr, renderer.lightmapScaleOffset}};
    call.object.receiveShadows = renderer.receiveShadows ? 1 : 0;
    call.instances = renderer.InstanceCount();
    if (drawing.lightIndices) call.object.lights = culled.LightsOf(surface);
    DrawTagged(call, drawing);
  }
}

void RenderContext::DrawShadows(const CullingResults& culled, uint32_t renderingLayerMask) {
  // Uses the matrices set last, so the light's view and projection must be in place before this
  // call.
  const Frustum frustum = Frustum::FromMatrix(projection_ * view_);
  bool twoSided = false;
  painter_.Begin();
  for (const VisibleSurface& caster : culled.ShadowCasters()) {
    const bool isSolid = RenderQueueRange::Opaque().Contains(caster.queue);
    if (!isSolid || (caster.renderingLayerMask & renderingLayerMask) == 0 || !frustum.Intersects(caster.bounds))
      continue;
    const int pass = caster.material->UsableShader().FindPassByTag(kShadowCasterTag);
    if (pass < 0) continue;
    // A new run starts only where the mode flips, so neighbouring casters of one kind share
    // bindings. Two-sided casters are drawn without culling, whatever their pass says.
    if (twoSided != (caster.renderer->shadowCastingMode == ShadowCastingMode::TwoSided)) {
      twoSided = !twoSided;
      painter_.Begin(twoSided ? RenderStateBlock{.cull = CullMode::Off} : RenderStateBlock{});
    }
    painter_.Draw({caster.mesh,
                   caster.mesh->SubMesh(caster.subMesh),
                   caster.material,
                   pass,
                   &caster.renderer->PropertyBlock(),
                   {caster.meshToWorld}});
  }
}

void RenderContext::DrawGroup(const BatchGroup& group, const DrawingSettings& drawing) {
  for (const Batch& batch : group.Batches()) {
    if (const DrawCall call = CallFor(batch, group); call.mesh) DrawTagged(call, drawing);
  }
}

// Draws once for each listed tag that the shader has a pass for. With an override material, the
// object's own shader still decides whether it is drawn, but the first match draws the replacement
// and ends the search, so two matching tags do not draw it twice.
void RenderContext::DrawTagged(DrawCall call, const DrawingSettings& drawing) {
  const Shader& shader = call.material->UsableShader();
  for (const PropertyId tag : drawing.tags) {
    if (!tag) return;
    call.pass = shader.FindPassByTag(tag);
    if (call.pass < 0) continue;
    if (const Material* replacement = drawing.overrideMaterial.Get()) {
      call.material = replacement;
      return DrawPasses(call, drawing.overrideMaterialPass);
    }
    painter_.Draw(call);
  }
}

void RenderContext::DrawPasses(DrawCall call, int pass) {
  const Shader& shader = call.material->UsableShader();
  // When the usable shader is not the material's own, the pass number says nothing about its
  // passes, so all of them are drawn. Otherwise a number that matches no pass draws nothing.
  const bool all = pass == CommandList::kAllPasses || &shader != call.material->GetShader();
  for (call.pass = 0; call.pass < shader.PassCount(); ++call.pass) {
    if (all || call.pass == pass) painter_.Draw(call);
  }
}

void RenderContext::DrawSkybox() {
  const Material* sky = RenderSettings::Current().skybox.Get();
  if (!sky) return;
  Mesh& quad = Mesh::FullscreenQuad();
  painter_.Begin();
  painter_.Draw({&quad, quad.SubMesh(0), sky, 0, nullptr, {&kIdentity}});
}

// Belongs after Submit: while a camera is current, CameraTarget is that camera's texture or
// viewport. Without overlay groups, the target and its depth are left alone.
void RenderContext::DrawOverlay() {
  const auto items = queue_.SortOverlay();
  if (items.empty()) return;
  Run(CommandList::BindTarget{RenderTargetId::CameraTarget()});
  Run(CommandList::ClearTarget{ClearFlag::Depth});
  const Vector2 size = Screen::Size();
  static const Matrix4x4 kOverlayView = Matrix4x4::View({}, {});
  // One unit is one pixel, with x from 0 to the width and y from 0 to the height.
  SetViewProjection(kOverlayView, Matrix4x4::Ortho(0, size.x, 0, size.y, -kOverlayDepth, kOverlayDepth));
  // Turns fog off, and stays in force until the next SetupCamera.
  Shader::Globals().SetVector(kFogParams, {});

  painter_.Begin();
  for (const DrawQueue::Item& item : items) {
    // SortOverlay's indices point straight into the groups, with no surfaces to subtract.
    const BatchGroup& group = *BatchGroup::All()[item.index];
    for (const Batch& batch : group.Batches()) {
      if (const DrawCall call = CallFor(batch, group); call.mesh) painter_.Draw(call);
    }
  }
}

}  // namespace Engine
