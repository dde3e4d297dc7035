/*
 * Connects the scene layer to the two systems that look its types up: script and the stored
 * archives. BindStreamedScenes gives script its classes and functions, while RegisterSceneTypes
 * lists the component types for archives and installs the reader for one section of the
 * configuration bundle. Neither does the other's work: ReflectionProbe, ShadowProjector, Fazhen
 * and BackgroundDome are named in both because they are needed on both sides.
 */
#include "scenes/scene_bindings.h"

#include "loading/tables/init_cfg_bundle.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/scene/reflection_probe.h"
#include "platform/objects/transform.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scenes/atmosphere/background_dome.h"
#include "scenes/atmosphere/scene_light_switch.h"
#include "scenes/atmosphere/sky.h"
#include "scenes/atmosphere/vertical_fog.h"
#include "scenes/effects/fazhen.h"
#include "scenes/effects/particle_test_ui.h"
#include "scenes/effects/scene_marks.h"
#include "scenes/path/scene_logic_data.h"
#include "scenes/path/scene_way_cache.h"
#include "scenes/shadows/shadow_projector.h"
#include "scenes/streaming/scene_engine.h"
#include "velmora/scene/footprints.h"
#include "velmora/scene/minimap_camera.h"

namespace Quorvel {

// Where a name lands matters to script: ReflectionProbe goes under Engine, the loader and the
// scene engine under their Quorvel.WebGL modules, and ShadowProjector, Fazhen and BackgroundDome
// directly into the globals. ShadowProjector's method goes through a lambda because SetTarget is
// inherited, and its address would have the type of a ShadowProjectorLogic member.
void BindStreamedScenes(ScriptModule& globals) {
  // Bound as plain fields, so a write from script reaches the probe with no setter between.
  // RSceneNodeTree sets these same six fields when it builds the probes of a map, so values that
  // script gave a pooled probe do not survive into the next map.
  globals.Module("Engine")
      .Class<ReflectionProbe>("ReflectionProbe")
      .Field("customBakedTexture", &ReflectionProbe::customBakedTexture)
      .Field("importance", &ReflectionProbe::importance)
      .Field("intensity", &ReflectionProbe::intensity)
      .Field("blendDistance", &ReflectionProbe::blendDistance)
      .Field("size", &ReflectionProbe::size)
      .Field("center", &ReflectionProbe::center);

  // projector:SetTarget(transform): the shadow follows it.
  globals.Class<ShadowProjector>("ShadowProjector")
      .Method("SetTarget", [](ShadowProjector& projector, Transform* target) { projector.SetTarget(target); });

  globals.Module("Quorvel.WebGL.RSceneLoads").Function("LoadScene", &RSceneLoads::LoadScene);

  // Bound as functions and not as methods, so script calls them on the module and needs no scene
  // object.
  globals.Module("Quorvel.WebGL.RSceneEngine")
      .Delegates({"GetSceneNameDelegate"})
      .Function("SetUnloadUnusedAssetsTime", &RSceneEngine::SetUnloadUnusedAssetsTime)
      .Function("GetLinkTransform", &RSceneEngine::GetLinkTransform)
      .Function("SetLinkTransformActive", &RSceneEngine::SetLinkTransformActive)
      .Function("SetFocusTransform", &RSceneEngine::SetFocusTransform)
      .Function("SetCullingDistanceFactor", &RSceneEngine::SetCullingDistanceFactor)
      .Function("SetCullEnable", &RSceneEngine::SetCullEnable)
      .Function("GetReflectionProbe", &RSceneEngine::GetReflectionProbe)
      .Function("GetMinimapCamera", &RSceneEngine::GetMinimapCamera)
      .Function("TransformWorldToMinimapUV", &RSceneEngine::TransformWorldToMinimapUV)
      .Function("TransformMinimapUVToWorld", &RSceneEngine::TransformMinimapUVToWorld);

  // A magic circle: SetSize(Vector2(w, d)) in world units, SetRotateY(degrees), Play(elapsed, total) in seconds.
  globals.Class<Fazhen>("Fazhen")
      .Method("SetSize", &Fazhen::SetSize)
      .Method("SetRotateY", &Fazhen::SetRotateY)
      .Method("Play", &Fazhen::Play);

  globals.Class<BackgroundDome>("BackgroundDome")
      .Method("ChangeSceneAtmosphere", &BackgroundDome::ChangeSceneAtmosphere)
      .Method("RecoverSceneAtmosphere", &BackgroundDome::RecoverSceneAtmosphere);
}

// The types are template arguments, so a new component that archives must know has to be added to
// one of these lists by hand; binding it to script above is not enough. The colliders and
// Rigidbody are listed here beside the scene layer's own components.
void RegisterSceneTypes() {
  StoredTypes::Add<ReflectionProbe, MeshCollider, Velmora::MinimapCamera, Velmora::Footprint, Velmora::FootprintMesh>();
  StoredTypes::Add<RsceneUtiltiy, SceneWayCache, ShadowProjector>();
  StoredTypes::Add<BoxCollider, SphereCollider, CapsuleCollider, Rigidbody, PolygonCollider2D>();
  StoredTypes::Add<QZPipelineResources, MipmapControl, OcclusionObject, SceneDetails, Fazhen, ParticleTestUI>();
  StoredTypes::Add<TerrainKitBillBObjSC, TerrainKitPartSC, TerrainKitPlantObjSC>();
  StoredTypes::Add<BackgroundDome, Sky, VerticalFog, VerticalFogAttach, AreaAtmosphere, SceneLightSwitch>();
  // A damaged mask costs its map the walk grid, not the game its start.
  WebGLInitCfgLzmaBundle::SetPlacedSectionReader(WebGLInitCfgLzmaBundle::SerializeID::RSceneLogicDatas,
                                                 [](ByteSpan section, size_t position) {
                                                   RSceneLogicDatas::ReadDataInBuffer(section, position);
                                                   // Given however the read went, so the bundle does
                                                   // not learn of a bad section from this reader.
                                                   return true;
                                                 });
}

}  // namespace Quorvel
