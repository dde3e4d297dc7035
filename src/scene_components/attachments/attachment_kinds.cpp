/*
 * Registers the scene component kinds with ComKinds, tying each ComType tag to the class that runs
 * it and the record it is read from. Mirrors also name the platform component they stand for,
 * while attachments have no such class and use the shorter form. Each tag is registered once.
 */
#include "scene_components/attachments/attachment_kinds.h"

#include "entity/data/com_kinds.h"
#include "scene_components/attachments/rgui_game_object_attach.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"
#include "scene_components/attachments/rgui_reflection_probe_attach.h"
#include "scene_components/attachments/rgui_shape_mesh_attach.h"
#include "scene_components/effects/rgui_shadow_projector.h"
#include "scene_components/mirrors/rgui_light_mirrors.h"
#include "scene_components/mirrors/rgui_renderer_mirrors.h"
#include "scene_components/mirrors/rgui_strip_mirrors.h"
#include "scene_components/mirrors/rgui_text_mesh.h"

namespace Quorvel {

void RegisterSceneAttachmentKinds() {
  // The type arguments are the entity-side component, the platform component and the record, in
  // that order. All three have to belong to the tag passed as the argument.
  ComKinds::AddMirror<RGUIMeshFilter, MeshFilter, MeshFilterItem>(ComType::MeshFilter);
  ComKinds::AddMirror<RGUIMeshRenderer, MeshRenderer, MeshRendererItem>(ComType::MeshRenderer);
  ComKinds::AddMirror<RGUITrailRenderer, TrailRenderer, TrailRendererItem>(ComType::TrailRenderer);
  ComKinds::AddMirror<RGUISkinnedMeshRenderer, SkinnedMeshRenderer, SkinnedMeshRendererItem>(
      ComType::SkinnedMeshRenderer);
  ComKinds::AddMirror<RGUISpriteRenderer, SpriteRenderer, SpriteRendererItem>(ComType::SpriteRenderer);
  ComKinds::AddMirror<RGUITextMesh, TextMesh, TextMeshItem>(ComType::TextMesh);
  ComKinds::AddMirror<RGUILineRenderer, LineRenderer, LineRendererItem>(ComType::LineRenderer);
  ComKinds::AddMirror<RGUILight, Light, LightItem>(ComType::Light);
  // The probe's mirror and the probe attachment below are separate kinds, each with its own tag
  // and record.
  ComKinds::AddMirror<RGUIReflectionProbe, ReflectionProbe, ReflectionProbeItem>(ComType::ReflectionProbe);
  ComKinds::AddMirror<RGUIProjector, Projector, ProjectorItem>(ComType::Projector);
  ComKinds::AddMirror<RGUIVolume, Volume, VolumeItem>(ComType::Volume);

  // From here on the kinds name only a component and its record.
  ComKinds::Add<RGUIMaterialAttach, MaterialAttachItem>(ComType::MaterialAttach);
  ComKinds::Add<RGUIMeshAttach, MeshAttachItem>(ComType::MeshAttach);
  ComKinds::Add<RGUIShapeMeshAttach, ShapeMeshAttachItem>(ComType::ShapeMeshAttach);
  ComKinds::Add<RGUIReflectionProbeAttach, ReflectionProbeAttachItem>(ComType::ReflectionProbeAttach);
  // The class, record and tag spell this kind in three ways, so a text search for one misses the
  // others.
  ComKinds::Add<RGUIGameObjecAttach, GameObjAttachItem>(ComType::GameObjectAttach);
  ComKinds::Add<RGUIShadowProjector, ShadowProjectorItem>(ComType::ShadowProjector);
}

}  // namespace Quorvel
