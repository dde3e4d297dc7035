/*
 * Rebuilds a map's RSceneData as a tree of scene objects and declares it as a scene asset.
 * Renderers, effects, a light and the sky become children of one main object, whose SceneOptimize
 * gets lists that run parallel to those children. Meshes, materials and textures are not loaded
 * here: their ids are copied for later use. The order in which objects are made and list entries
 * are pushed must therefore stay in step.
 */
#include "tools/pack/maps/classic_scene.h"

#include "classic/attachments/game_object_attach.h"
#include "classic/scene/scene_optimize.h"
#include "platform/assets/object_template.h"
#include "platform/graphics/scene/light.h"
#include "platform/physics/mesh_collider.h"
#include "pools/materials/material_attach.h"
#include "scenes/atmosphere/background_dome.h"
#include "scenes/atmosphere/scene_environment.h"
#include "scenes/streaming/scene_data.h"
#include "tools/pack/context.h"

namespace Quorvel::Pack {
namespace {

SceneObject& NewChild(Transform& parent, std::string_view name) {
  SceneObject& object = *ObjectTemplate::NewRoot(name);
  object.GetTransform().SetParent(&parent, false);
  return object;
}

// The item holds ids, which the scene data resolves to the actual vectors. The bit_cast takes the
// four floats as they lie, so their order must be that of Quaternion's members.
void Place(SceneObject& object, const RSceneData& data, const RSceneData::TransformItem& item) {
  Transform& transform = object.GetTransform();
  transform.SetLocalPosition(data.Float3(item.positionId));
  transform.SetLocalRotation(std::bit_cast<Quaternion>(data.Float4(item.rotationId)));
  transform.SetLocalScale(data.Float3(item.scaleId));
  object.SetLayer(item.layer);
}

}  // namespace

void AddClassicScene(Context& context, std::string_view file, const RSceneData& data, std::string_view sceneName) {
  SceneObject& holder = *ObjectTemplate::NewRoot(sceneName);
  SceneObject& main = NewChild(holder.GetTransform(), SceneOptimize::kRootName);
  main.AddComponent<MaterialAttach>();
  auto& optimize = *main.AddComponent<SceneOptimize>();
  Transform& models = NewChild(main.GetTransform(), "Models").GetTransform();
  NewChild(main.GetTransform(), "Waters");
  Transform& colliders = NewChild(main.GetTransform(), "Colliders").GetTransform();
  Transform& effects = NewChild(main.GetTransform(), "Effects").GetTransform();

  // The culling and the loaders walk the models before the colliders.
  for (const bool isCollider : {false, true}) {
    // Two passes over the same records, models first and colliders second. If record 0 is a
    // collider and 1 and 2 are not, the lists below run 1, 2, 0, while the object names keep the
    // record's own index.
    for (size_t index = 0; index < data.renderers.size(); ++index) {
      const RSceneData::RendererItem& record = data.renderers[index];
      if (record.useCollider != isCollider) continue;
      SceneObject& object = NewChild(isCollider ? colliders : models, fmt::format("renderer_{}", index));
      Place(object, data, record.transform);
      // The filter and the renderer stay without mesh and materials here; the ids pushed below
      // stand for them.
      object.AddComponent<MeshFilter>();
      auto& renderer = *object.AddComponent<MeshRenderer>();
      renderer.lightmapIndex = record.lightmapIndex;
      renderer.lightmapScaleOffset = data.Float4(record.lightmapScaleOffsetId);
      renderer.reflectionProbeUsage = record.reflectionProbeUsage;
      renderer.renderingLayerMask = record.renderingLayerMask;
      if (isCollider) object.AddComponent<MeshCollider>();
      // The child, then its one renderer.
      optimize.cullingDisTypes.insert(optimize.cullingDisTypes.end(), 2, record.cullingDisType);
      // These three lists get one entry for each renderer and cullingDisTypes gets two. The
      // renderer made at position 3 thus has entry 3 here and entries 6 and 7 there, so skipping a
      // push would shift all that follow.
      optimize.meshSizeTypes.push_back(record.meshSizeType);
      optimize.meshIds.push_back(record.meshId);
      optimize.materialIds.push_back(record.materialId);
    }
  }
  for (size_t index = 0; index < data.effects.size(); ++index) {
    const RSceneData::EffectItem& record = data.effects[index];
    SceneObject& object = NewChild(effects, fmt::format("effect_{}", index));
    Place(object, data, record.transform);
    // The anchor carries string ids for the effect's bundle and asset rather than the effect
    // itself.
    auto& anchor = *object.AddComponent<GameObjectAttach>();
    anchor.bundleNameStrId = record.abNameStrId;
    anchor.assetNameStrId = record.assetNameStrId;
    // Pushed once per effect, so an entry's index is that of the child under "Effects".
    optimize.effectCullingDisTypes.push_back(record.cullingDisType);
  }
  // Just the first light is used, and a map without lights gets no light object.
  if (!data.lights.empty()) {
    const RSceneData::LightItem& record = data.lights.front();
    SceneObject& object = NewChild(main.GetTransform(), "Hero light");
    Place(object, data, record.transform);
    auto& light = *object.AddComponent<Light>();
    light.type = record.type;
    light.color = data.ColorAt(record.colorId);
    light.intensity = record.intensity;
    light.cullingMask = record.cullingMask;
    light.renderingLayerMask = record.renderingLayerMask;
  }

  SceneObject& sky = NewChild(main.GetTransform(), "Sky");
  auto& dome = *sky.AddComponent<BackgroundDome>();
  dome.MainTexST = data.Float4(data.skyboxMainTextureSTId);
  // Ties the dome made above to the ids of its mesh and of its texture in both levels of detail.
  optimize.skyboxData = {&dome, data.skyboxMeshGuidStrId, data.skyboxTextureGuidStrId, data.skyboxTextureGuidStrIdLod};
  optimize.lightmapGuidStrIds = data.lightmapGuidStrIds;
  optimize.lightmapGuidStrIdsLod = data.lightmapGuidStrIdsLod;
  optimize.shadowLightRotation = data.Float3(data.shadowLightRotationId);

  // A scene named "harbor" becomes the asset "harbor.scene" in the bundle "scenes/map/harbor".
  const std::string bundle = fmt::format("scenes/map/{}", sceneName);
  auto& scene = context.assets.Declare(file, bundle, fmt::format("{}.scene", sceneName)).Add<SceneAsset>();
  scene.SetRoot(holder);
  // This assignment replaces the whole environment, so the lightmap count has to be set after it.
  scene.environment = RSceneEnvironment::Read(data);
  // The scene keeps its lightmap slots, as a baked one does; its loader puts the textures into them.
  scene.environment.lightmapCount = static_cast<int32_t>(data.lightmapGuidStrIds.size());
}

}  // namespace Quorvel::Pack
