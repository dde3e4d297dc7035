/*
 * Checks that nodes made from entity templates get their meshes, materials, textures and attached
 * objects from the asynchronous pools, and give every reference back. The fixture starts a small
 * set of content; a test then spawns a template, steps frames until a load is in, compares
 * component fields and pool reference counts, and destroys the node. ExpectNothingLeft closes many
 * tests by releasing the templates and looking for leftovers in the pools and caches that all
 * tests share, so nodes must be gone before it runs. Tests of the classic form instantiate an
 * ObjectTemplate instead and destroy the instance themselves. Mirror components are also put back
 * to their defaults with NoneReadInPool, to show what they reset and what they give back.
 */
#include "entity/creation/game_objects.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/tables/system_infos.h"
#include "loading/tables/string_pool.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/canvas/text/font.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "platform/physics/mesh_collider.h"
#include "platform/timeline/playable_director.h"
#include "pools/animation/animation_clip_pools.h"
#include "pools/animation/timeline_asset_attach.h"
#include "pools/materials/material_attach.h"
#include "pools/materials/material_mgr.h"
#include "pools/meshes/mesh_attach.h"
#include "pools/meshes/shape_mesh_attach.h"
#include "pools/scene/reflection_probe_attach.h"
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
#include "tests/pools/scene_pool_test.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {
namespace {

/// Entity models over real content: a mesh with three levels of detail and two table materials.
class SceneAttachmentsTest : public ScenePoolTest, public EntityRig {
 protected:
  // A spawned hero with the parts the tests look at. The pointers are borrowed from the node, so
  // they are of no use after Destroy.
  struct Model {
    std::string Shown() const { return renderer->GetMesh() ? renderer->GetMesh()->Name() : ""; }
    // Skin and Cape go by position in the template's materials list, skin.mat first and cape.mat
    // second. Changing the order in hero.entity.json swaps them.
    Material* Skin() const { return material->GetMaterials()[0].material.Get(); }
    Material* Cape() const { return material->GetMaterials()[1].material.Get(); }

    // The only member that NewModel fills in. The three below are read from it by their default
    // initialisers, which run in declaration order, so it has to stay first.
    RGUINode* node;
    Renderer* renderer = node->GetRenderer();
    RGUIMeshAttach* mesh = node->GetCom<RGUIMeshAttach>(ComType::MeshAttach);
    RGUIMaterialAttach* material = node->GetCom<RGUIMaterialAttach>(ComType::MaterialAttach);
  };

  SceneAttachmentsTest() {
    AllowEntityNotices(*this);
    keepsFrameTime = false;
    // Paired with OnGameStop in the destructor, so that game objects of one test do not reach the
    // next.
    GameObjects::Initialize();
    // The folder under content is the bundle's name, and an entity file is asked for by the name
    // of a prefab: hero.entity.json is spawned as hero.prefab. The textures differ in size, skin
    // 8, cape 4 and sky 16, so a width tells which one arrived. The three meshes of the hero
    // differ in name for the same reason. In the hero's materials, the cape has isAutoEnable off,
    // and several tests depend on its texture not being requested unasked.
    Start({
        {"content/near/near.mesh.json", R"({"shape": "Sphere"})"},
        {"content/middle/middle.mesh.json", R"({"shape": "Cylinder"})"},
        {"content/far/far.mesh.json", R"({"shape": "Box"})"},
        {"content/skin/skin.png", PngFile(8, 8)},
        {"content/cape/cape.png", PngFile(4, 4)},
        {"content/hero/skin.mat.json",
         R"({"shader": "Shaders/Quorvel/Unlit", "properties": {"_MainTex": "skin.png"}})"},
        {"content/hero/cape.mat.json",
         R"({"shader": "Shaders/Quorvel/Unlit", "properties": {"_MainTex": "cape.png"}})"},
        {"content/sky/sky.png", PngFile(16, 16)},
        {"content/post/look.asset.json", R"({"VolumeProfile": {"components": []}})"},
        {"content/hero/lamp.entity.json", R"({"components": {"Transform": {},
          "Light": {"type": "Spot", "shadows": "Soft", "shadowStrength": 0.5, "intensity": 2},
          "ReflectionProbe": {"importance": 3, "size": [4, 4, 4]},
          "ReflectionProbeAttach": {"probes": [{"reflectionProbe": ".", "guidStrId": "sky.png"}]},
          "Projector": {"materialId": "skin.mat", "orthographic": true, "fieldOfView": 30},
          "Volume": {"weight": 0.5, "isGlobal": false, "profile": "look.asset"}}})"},
        {"content/hero/holder.entity.json", R"({"components": {"Transform": {},
          "GameObjectAttach": {"bundleName": "hero", "assetName": "lamp.prefab"}}})"},
        {"content/hero/shadow.entity.json", R"({"components": {"Transform": {}, "Projector": {},
          "ShadowProjector": {"offset": 5, "shadowCaster": "skin.mat", "shadowReceive": "cape.mat",
            "rtDimensionSize": 50}}})"},
        {"content/dusk/dusk.png", PngFile(4, 4)},
        {"content/hero/pair.entity.json", R"({"components": {"Transform": {}, "ReflectionProbe": {},
          "ReflectionProbeAttach": {"probes": [{"reflectionProbe": ".", "guidStrId": "sky.png"},
            {"reflectionProbe": "Other", "guidStrId": "dusk.png"}]}},
          "children": [{"name": "Other", "components": {"Transform": {}, "ReflectionProbe": {}}}]})"},
        {"content/cuts/hop.asset.json", R"({"AnimationClip": {"length": 1, "curves": []}})"},
        {"content/cuts/story.asset.json", R"({"TimelineAsset": {"tracks": [
          {"name": "Hero", "type": "Animation", "clips": [{"displayName": "hop", "start": 0, "duration": 1}]}]}})"},
        {"content/hero/cut.entity.json", R"({"components": {"Transform": {}, "PlayableDirector": {},
          "TimelineAssetAttach": {"playableAssetGuidStrId": "story.asset",
            "tracks": [{"trackType": "AnimationTrack", "assetGuidStrIds": ["hop.asset"]}]}}})"},
        {"content/hero/wide.entity.json", R"({"components": {"Transform": {}, "Projector": {},
          "ShadowProjector": {"rtDimensionSize": 250}}})"},
        {"content/uis/fonts_bundle/fontatlas.mat.json", R"({"shader": "Shaders/UI/Default", "asAsset": true})"},
        {"content/uis/fonts_bundle/digits.font.json",
         R"({"material": "fontatlas.mat", "size": 8, "textureSize": [8, 8], "characters": {"7": [0, 0, 8, 8]}})"},
        {"content/hero/marks.entity.json", R"({"components": {"Transform": {}}, "children": [
          {"name": "Line", "components": {"Transform": {}, "LineRenderer": {"loop": true, "materialId": "skin.mat",
            "positions": [[0, 0, 0], [1, 0, 0], [1, 1, 0]], "alignment": "TransformZ", "useWorldSpace": false,
            "widthCurve": {"keys": [{"time": 0, "value": 0.5}]}, "sortingOrder": 4}}},
          {"name": "Trail", "components": {"Transform": {}, "TrailRenderer": {"time": 2, "startWidth": 0.5,
            "startColor": [1, 0, 0, 1], "autodestruct": true, "minVertexDistance": 0.25}}},
          {"name": "Sprite", "components": {"Transform": {}, "SpriteRenderer": {"color": [1, 0.5, 0, 1],
            "flipX": true, "drawMode": "Tiled", "orderInLayer": -2}}},
          {"name": "Text", "components": {"Transform": {}, "TextMesh": {"text": "77", "characterSize": 0.5,
            "anchor": "MiddleCenter", "alignment": "Right", "fontSize": 8, "font": "digits.font"}}},
          {"name": "Skin", "components": {"Transform": {}, "SkinnedMeshRenderer": {"rootBone": "../Hips",
            "bones": ["../Hips", "../Hips/Head"], "quality": "Bone2", "center": [0, 1, 0], "extent": [1, 2, 1]},
            "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "near.mesh"}]}}},
          {"name": "Hips", "components": {"Transform": {}}, "children": [
            {"name": "Head", "components": {"Transform": {"position": [0, 0.5, 0]}}}]}]})"},
        {"content/hero/ember.entity.json", R"({"components": {"Transform": {}, "ParticleSystem": {},
          "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "skin.mat"}]}}})"},
        {"content/hero/glow.entity.json", R"({"components": {"Transform": {}, "ParticleSystem": {},
          "SpriteRenderer": {}, "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "skin.mat"},
            {"renderer": ".", "materialId": "cape.mat"}]}}})"},
        {"content/hero/rock.entity.json", R"({"components": {"Transform": {}, "MeshFilter": {},
          "MeshRenderer": {}, "MeshCollider": {}, "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "near.mesh"}]}}})"},
        {"content/hero/idle.entity.json", R"({"components": {"Transform": {}}, "children": [
          {"name": "Bare", "active": false, "components": {"Transform": {}, "MeshAttach": {}}},
          {"name": "Rock", "active": false, "components": {"Transform": {}, "MeshFilter": {}, "MeshRenderer": {},
            "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "near.mesh"}]}}}]})"},
        {"content/hero/spark.entity.json", R"({"components": {"Transform": {},
          "ParticleSystem": {"shape": {"shapeType": "Mesh"}},
          "ShapeMeshAttach": {"meshs": [{"guidStrId": "far.mesh", "particleSystem": "."}]}}})"},
        {"content/hero/hero.entity.json", R"({"components": {"Transform": {}, "MeshFilter": {},
          "MeshRenderer": {"sortingOrder": 3},
          "MeshAttach": {"lodEnableMethod": "DynamicEnable", "meshs": [{"renderer": ".", "guidStrId": "near.mesh",
            "guidStrIdLod1": "middle.mesh", "guidStrIdLod2": "far.mesh"}]},
          "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "skin.mat"}],
            "materials": [{"materialId": "skin.mat"}, {"materialId": "cape.mat", "isAutoEnable": false}]}}})"},
    });
  }

  ~SceneAttachmentsTest() override { GameObjects::OnGameStop(); }

  // GameObjects has an update of its own, which runs here after the base class has stepped the
  // pools. Loads that the base step completes can then be picked up within the same frame.
  void OnFrame() override {
    ScenePoolTest::OnFrame();
    GameObjects::Update();
  }

  Model NewModel() { return {&Spawn("hero.prefab")}; }

  RGUINode& Spawn(std::string_view asset) {
    SceneObject* prefab = nullptr;
    const auto hasEnded = [&] {
      // The pool answers null until the template is in, so this is asked again on each pass. It
      // stops at the first hit, because each identifier obtained is matched by a single release in
      // ExpectNothingLeft.
      if (!prefab) prefab = RGUIPrefabPools::TryGetPrefabIdentifier("hero", asset, LoadPriority::High, false);
      return prefab != nullptr;
    };
    // Throws because a fatal test assertion can only be used in a function that returns void, and
    // there is no node to return a reference to.
    if (!RunUntil(hasEnded, kSecondsWhileWaiting)) throw std::runtime_error("the template cannot be loaded");
    // Noted once per spawn and not once per asset. A test that makes two heroes has two entries,
    // and so two releases later.
    spawned_.emplace_back(asset);
    return *Ref(RGUIGameObjects::InstantiateNode(prefab, UILayer()));
  }
  // Works for textures whose bundle and file share a name: "sky" asks for sky.png in the bundle
  // sky. The mesh version below follows the same pattern.
  int TextureRefs(std::string_view name) { return textures.pools.GetRefCount(name, fmt::format("{}.png", name)); }
  int MeshRefs(std::string_view name) { return meshes.pools.GetRefCount(name, fmt::format("{}.mesh", name)); }

  void Destroy(const Model& model) { Destroy(*model.node); }
  // Drains after the destroy, so that a test can read reference counts on the very next line.
  void Destroy(RGUINode& node) {
    RGUIGameObjects::Destroy(node.GetGameObject());
    Drain();
  }

  // Call it last, when the test's nodes are destroyed. The order inside matters: templates are
  // released first, then running downloads end, then unused assets expire, and only then are the
  // counts meaningful.
  void ExpectNothingLeft() {
    // The exchange empties spawned_ while handing its entries over, so a second call would not
    // release the same templates again.
    for (const std::string& asset : std::exchange(spawned_, {}))
      RGUIPrefabPools::ReleasePrefabIdentifier("hero", asset);
    // A download that ended after the expiry below would put its asset into a pool again and spoil
    // the counts.
    ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
    LetEverythingExpire();
    EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 0);
    EXPECT_EQ(meshes.GetMeshCount() + textures.GetTextureCount(), 0);
    EXPECT_EQ(WebGLMemory::graphicMem, 0);
    EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount + WebGLAssetPools::totalPoolWaitDownloadCount, 0);
    // Only the bundles named here are looked for. A test that brings in content from another
    // folder has to add it to be covered.
    for (const char* bundle : {"near", "middle", "far", "skin", "cape", "sky", "post", "uis/fonts_bundle"}) {
      EXPECT_FALSE(WebGLBundleCache::IsExistsBundle(bundle)) << bundle;
    }
  }

  // One entry for each call of Spawn, each standing for a template reference that is still to be
  // released.
  std::vector<std::string> spawned_;
};

// The hero's mesh attachment is set to DynamicEnable, so materials start loading at once while the
// mesh waits for a level. The cape waits as well, until it is enabled by hand.
TEST_F(SceneAttachmentsTest, ShowsTheChosenMeshAndTheTexturesAndGivesEverythingBack) {
  const Model model = NewModel();
  ASSERT_TRUE(model.renderer && model.mesh && model.material);
  EXPECT_EQ(model.renderer->sortingOrder, 3);
  EXPECT_EQ(model.renderer->SharedMaterial(), model.Skin());
  // Nothing can be awaited when nothing should happen, so two frames are given in which a wrongly
  // started mesh would have its chance to appear.
  RunFrames(2, kSecondsWhileWaiting);
  EXPECT_EQ(model.Shown(), "") << "a dynamic attachment waits to be told its level";

  // Level 1 is the entry guidStrIdLod1, which the template fills with middle.mesh. Level 0 would
  // be near and level 2 far.
  model.mesh->TryDynamicEnable(1);
  ASSERT_TRUE(Await([&] { return model.mesh->IsCanRendering() && model.Shown() == "middle"; }));
  ASSERT_TRUE(Await([&] { return model.material->IsMaterialCanRendering(model.Skin()); }));
  // The width of 8 identifies skin.png. The cape's texture is 4 wide, so a mix-up of the two
  // materials would show here.
  EXPECT_EQ(model.Skin()->MainTexture()->Width(), 8);
  EXPECT_EQ(server.RequestCount("cape"), 0) << "nobody has asked for it";

  // Enabling is done on behalf of Actor, and the disable below names the same one. The count is
  // read straight afterwards, so the texture must be given back by the call itself and not in a
  // later frame.
  model.material->EnableMaterial(model.Cape(), IMaterialAttach::Actor, false);
  ASSERT_TRUE(Await([&] { return model.material->IsMaterialCanRendering(model.Cape()); }));
  model.material->DisableMaterial(model.Cape(), IMaterialAttach::Actor);
  EXPECT_EQ(TextureRefs("cape"), 0);
  Destroy(model);
  ExpectNothingLeft();
}

// Both children start inactive, so neither attachment has been enabled. One without mesh entries
// has nothing to wait for and counts as ready, while the other must say no until its mesh is in.
TEST_F(SceneAttachmentsTest, AMeshAttachmentIsReadyBeforeItsFirstEnableOnlyWhenItHasNoMeshes) {
  RGUINode& idle = Spawn("idle.prefab");
  EXPECT_TRUE(At(idle, "Bare").GetCom<RGUIMeshAttach>(ComType::MeshAttach)->IsCanRendering());
  EXPECT_FALSE(At(idle, "Rock").GetCom<RGUIMeshAttach>(ComType::MeshAttach)->IsCanRendering());
  Destroy(idle);
  ExpectNothingLeft();
}

// Both attachments request assets while they are not active; destroying the node gives them back.
TEST_F(SceneAttachmentsTest, WhatWasRequestedWhileDisabledIsGivenBackAtTheEnd) {
  const Model model = NewModel(), donor = NewModel();
  // The donor takes level 2, so that far.mesh is loaded and held once before the model asks for
  // it.
  donor.mesh->TryDynamicEnable(2);
  ASSERT_TRUE(Await([&] { return donor.material->IsMaterialCanRendering(donor.Skin()) && donor.Shown() == "far"; }));
  // From here on the model's attachments are not active. The requests below still take references,
  // and those are the ones that must not be lost.
  model.node->GetGameObject()->SetActive(false);

  std::vector<AttachedMaterial> cape = donor.material->GetClonedMaterials();
  // Without this the added cape would wait to be enabled, as it does in the hero template, and no
  // texture would be requested.
  cape[1].isAutoEnable = true;
  model.material->AddAttachItem(4, cape);
  // The id comes from the donor's own list, so it names the mesh that is already loaded. The model
  // can show it within the call, and the count becomes 2, one for the donor and one for the model.
  model.mesh->ChangeRendererUseMeshData(model.renderer, donor.mesh->GetMeshs()[0].guidStrIdLod2, 0, 0);
  EXPECT_EQ(model.Shown(), "far") << "in the pool already";
  EXPECT_EQ(MeshRefs("far"), 2);
  ASSERT_TRUE(Await([&] { return TextureRefs("cape") == 1; }));

  Destroy(model);
  // The cape had only the model as its holder and drops to 0. The far mesh drops from 2 to 1,
  // because the donor is still there; a 0 would mean the model had given back the donor's share
  // too.
  EXPECT_EQ(TextureRefs("cape"), 0);
  EXPECT_EQ(MeshRefs("far"), 1);
  Destroy(donor);
  ExpectNothingLeft();
}

// A shape waits with its module off until its own mesh is in, and holds the mesh only while it is active.
TEST_F(SceneAttachmentsTest, AShapeEmitsFromItsMeshOnlyOnceItIsInAndHoldsItWhileActive) {
  RGUINode& spark = Spawn("spark.prefab");
  SceneObject& object = *spark.GetGameObject();
  const ParticleSystem& system = *object.GetComponent<ParticleSystem>();
  // A shape of type Mesh with no mesh yet has nowhere to emit from, so the attachment keeps the
  // module off in the meantime.
  EXPECT_TRUE(!system.shape.enabled && !system.shape.mesh) << "on its way";
  // Switched off while the load is still waiting. Both waiting counts must fall to 0 at once,
  // which shows that the request itself is withdrawn and not merely its result ignored.
  object.SetActive(false);
  EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount + WebGLAssetPools::totalPoolWaitDownloadCount, 0)
      << "withdrawn with the node";

  object.SetActive(true);
  // Raises the priority of the renewed request; the test still waits for the module to come on
  // instead of expecting it within the call.
  spark.GetCom<RGUIShapeMeshAttach>(ComType::ShapeMeshAttach)->SetLoadPriority(LoadPriority::Sync);
  ASSERT_TRUE(Await([&] { return system.shape.enabled; }));
  EXPECT_EQ(system.shape.mesh->Name(), "far");
  EXPECT_EQ(MeshRefs("far"), 1);
  object.SetActive(false);
  // Holding and showing are separate things: the reference is gone as soon as the object is
  // inactive, yet the shape still points to the mesh. Coming back on takes the reference again
  // without waiting, because the mesh has not left the pool yet.
  EXPECT_EQ(MeshRefs("far"), 0);
  EXPECT_TRUE(system.shape.enabled && system.shape.mesh) << "the shape keeps what it had";
  object.SetActive(true);
  EXPECT_EQ(MeshRefs("far"), 1) << "in the pool still";
  Destroy(spark);
  ExpectNothingLeft();
}

// An effect that tints or fades a particle system draws it with clones of its table material. The pooled object keeps
// its renderer, so the node's end gives the clones back and leaves the renderer with no material to draw.
TEST_F(SceneAttachmentsTest, ADestroyedParticleNodeLeavesNoClonedMaterialAlive) {
  RGUINode& ember = Spawn("ember.prefab");
  // The pool keeps the object and its renderer through the node's end; only their handles end.
  ParticleSystemRenderer* renderer = ember.GetGameObject()->GetComponent<ParticleSystemRenderer>();
  ASSERT_TRUE(renderer);
  ASSERT_TRUE(Await([&] { return renderer->SharedMaterial() != nullptr; }));
  // Kept through the node's end, since the clones are looked up by the shared material they were
  // made from.
  const Ref<Material> shared = renderer->SharedMaterial();
  // Asking for the clone also puts it on the renderer in place of the shared material, which the
  // next checks confirm.
  Material* clone = MaterialMgr::Instance().GetClonedMaterial(renderer);
  ASSERT_TRUE(clone && clone != shared.Get());
  EXPECT_EQ(renderer->SharedMaterial(), clone);
  std::vector<Material*> clones;
  MaterialDatas::TryGetClonedMaterials(shared, clones);
  EXPECT_EQ(clones.size(), 1u);

  Destroy(ember);
  // Compared on the renderer fetched before the destroy. A clone left on it would be a material
  // that has already been given back, still drawn by whoever gets the pooled object next.
  EXPECT_EQ(renderer->SharedMaterial(), nullptr) << "nothing of the node is drawn by the object's next owner";
  // Emptied first, so that the clone found earlier cannot be taken for one that is still alive.
  clones.clear();
  MaterialDatas::TryGetClonedMaterials(shared, clones);
  EXPECT_TRUE(clones.empty());
  ExpectNothingLeft();
}

// The attachment's entry names only the renderer. The collider beside it gets the mesh through the
// same entry, and it must be the same mesh object, so the two are compared by pointer and not by
// name.
TEST_F(SceneAttachmentsTest, AStreamedMeshShapesTheNodesMeshColliderToo) {
  RGUINode& rock = Spawn("rock.prefab");
  const SceneObject& object = *rock.GetGameObject();
  const MeshFilter& filter = *object.GetComponent<MeshFilter>();
  const MeshCollider& collider = *object.GetComponent<MeshCollider>();
  ASSERT_TRUE(Await([&] { return filter.sharedMesh != nullptr; }));
  EXPECT_EQ(filter.sharedMesh->Name(), "near");
  EXPECT_EQ(collider.sharedMesh.Get(), filter.sharedMesh.Get());
  Destroy(rock);
  ExpectNothingLeft();
}

// The second of two entries on one object means its renderer of another kind; the particle system's is its particle
// renderer.
TEST_F(SceneAttachmentsTest, TwoEntriesOnOneObjectDressItsSpriteAndItsParticleRenderer) {
  // Both entries of this template name the same node, one with skin.mat and one with cape.mat. If
  // both went to the first renderer found, the other would stay without a material.
  RGUINode& glow = Spawn("glow.prefab");
  const SceneObject& object = *glow.GetGameObject();
  const Ref<Renderer> sprite = object.GetComponent<SpriteRenderer>();
  const Ref<Renderer> particles = object.GetComponent<ParticleSystemRenderer>();
  ASSERT_TRUE(sprite && particles);
  // Only the sprite is awaited. The particle renderer must have its material by then too, which
  // the following assertion checks without running another frame.
  ASSERT_TRUE(Await([&] { return sprite->SharedMaterial() != nullptr; }));
  ASSERT_TRUE(particles->SharedMaterial()) << "the particle renderer got no material";
  // Two materials alone would not prove much, since one entry could have dressed both renderers.
  // They also have to be different ones.
  EXPECT_NE(particles->SharedMaterial(), sprite->SharedMaterial());
  Destroy(glow);
  ExpectNothingLeft();
}

// With the entity runtime off, the template's classic form does the same.
TEST_F(SceneAttachmentsTest, TheClassicShapeAttachmentGivesItsParticleSystemTheMesh) {
  // The template itself is examined first: the "." in its entry has to be resolved to the particle
  // system on the root. Only then is an instance made and switched on, which starts the load.
  auto& classic = LoadAsset<ObjectTemplate>("hero", "spark.prefab");
  const auto& attach = *classic.Root()->GetComponent<ShapeMeshAttach>();
  ASSERT_EQ(attach.meshs.size(), 1u);
  EXPECT_EQ(attach.meshs[0].particleSystem.Get(), classic.Root()->GetComponent<ParticleSystem>());

  SceneObject* spark = Instantiate(*classic.Root());
  spark->SetActive(true);
  const ParticleSystem& system = *spark->GetComponent<ParticleSystem>();
  ASSERT_TRUE(Await([&] { return system.shape.enabled && system.shape.mesh; }));
  EXPECT_EQ(system.shape.mesh->Name(), "far");
  // Destroying the instance gives the mesh reference back at once, so the count can be read on the
  // next line.
  DestroyImmediate(spark);
  EXPECT_EQ(MeshRefs("far"), 0);
}

TEST_F(SceneAttachmentsTest, LightingMirrorsTakeTheirRecordsOrDefaultsAndGiveBackWhatTheyHeld) {
  Fetch("post");  // The profile is taken only from a bundle that is in already.
  RGUINode& lamp = Spawn("lamp.prefab");
  SceneObject& object = *lamp.GetGameObject();
  Light& light = *object.GetComponent<Light>();
  ReflectionProbe& probe = *object.GetComponent<ReflectionProbe>();
  Projector& projector = *object.GetComponent<Projector>();
  Volume& volume = *object.GetComponent<Volume>();
  EXPECT_EQ(std::tuple(light.type, light.shadows, light.shadowStrength, light.intensity),
            std::tuple(LightType::Spot, LightShadows::Soft, 0.5f, 2.0f));
  // The template gives the probe no mode. It still reads Custom here, the mode that goes with a
  // texture of its own, and falls back to Baked once the mirror is reset below.
  EXPECT_EQ(std::tuple(probe.mode, probe.importance, probe.size),
            std::tuple(ReflectionProbeMode::Custom, 3, Vector3(4, 4, 4)));
  EXPECT_EQ(std::tuple(projector.orthographic, projector.fieldOfView), std::tuple(true, 30.0f));
  EXPECT_TRUE(projector.material);
  EXPECT_EQ(std::tuple(volume.weight, volume.isGlobal), std::tuple(0.5f, false));
  EXPECT_TRUE(volume.sharedProfile);
  // The fields above were there straight after the spawn, but the texture comes through the pool
  // and has to be awaited. Its width of 16 identifies sky.png.
  ASSERT_TRUE(Await([&] { return static_cast<bool>(probe.customBakedTexture); }));
  EXPECT_EQ(probe.customBakedTexture->Width(), 16);

  // Puts each mirror in the state of one that has no record. The values expected afterwards differ
  // from the template's, so a field that the reset forgets keeps its old value and fails.
  for (const ComType kind : {ComType::Light, ComType::ReflectionProbe, ComType::Projector, ComType::Volume}) {
    lamp.GetCom(kind)->NoneReadInPool();
  }
  EXPECT_EQ(std::tuple(light.type, light.shadows, light.shadowStrength, light.shadowResolution, light.intensity),
            std::tuple(LightType::Point, LightShadows::None, 1.0f, -1, 1.0f));
  EXPECT_EQ(std::tuple(probe.mode, probe.importance, probe.size),
            std::tuple(ReflectionProbeMode::Baked, 1, Vector3(10, 10, 10)));
  EXPECT_EQ(std::tuple(projector.orthographic, projector.fieldOfView, projector.material.Get()),
            std::tuple(false, 60.0f, nullptr));
  EXPECT_EQ(std::tuple(volume.weight, volume.isGlobal, volume.sharedProfile.Get()), std::tuple(1.0f, true, nullptr));

  Destroy(lamp);
  // Gives up the test's own hold from Fetch. The bundle can leave the cache only if the volume
  // dropped its hold when the profile was reset, so the check after this line covers both.
  WebGLBundleCache::ReleaseAssetBundle("post");
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("post")) << "the volume gave its reference back";
  ExpectNothingLeft();
}

TEST_F(SceneAttachmentsTest, RendererMirrorsTakeTheirRecordsOrDefaultsAndGiveBackWhatTheyHeld) {
  Fetch("uis/fonts_bundle");  // The font is taken only from a bundle that is in already.
  RGUINode& marks = Spawn("marks.prefab");
  // The path must exist in marks.entity.json, as the result is used without a check.
  const auto part = [&](std::string_view name) -> RGUINode& { return *marks.FindChildNodeByPath(name); };
  LineRenderer& line = *part("Line").GetGameObject()->GetComponent<LineRenderer>();
  TrailRenderer& trail = *part("Trail").GetGameObject()->GetComponent<TrailRenderer>();
  SpriteRenderer& sprite = *part("Sprite").GetGameObject()->GetComponent<SpriteRenderer>();
  TextMesh& text = *part("Text").GetGameObject()->GetComponent<TextMesh>();
  SkinnedMeshRenderer& skin = *part("Skin").GetGameObject()->GetComponent<SkinnedMeshRenderer>();

  // The width curve has one key, 0.5 at time 0, and must hold that value up to time 1. The
  // template says nothing about shadow casting, so Off is what a line gets by itself.
  EXPECT_EQ(std::tuple(line.loop, line.PositionCount(), line.GetPosition(2), line.alignment, line.useWorldSpace,
                       line.widthCurve.Evaluate(1), line.sortingOrder, line.shadowCastingMode),
            std::tuple(true, 3, Vector3(1, 1, 0), LineAlignment::TransformZ, false, 0.5f, 4, ShadowCastingMode::Off));
  EXPECT_TRUE(line.SharedMaterial());
  // The last two values are not in the template either: a shadow bias of 0.5 and no reflection
  // probes come with the mirror's own defaults.
  EXPECT_EQ(std::tuple(trail.time, trail.startWidth, trail.startColor, trail.autodestruct, trail.minVertexDistance,
                       trail.shadowBias, trail.reflectionProbeUsage),
            std::tuple(2.0f, 0.5f, Color(1, 0, 0, 1), true, 0.25f, 0.5f, ReflectionProbeUsage::Off));
  EXPECT_EQ(std::tuple(sprite.color, sprite.flipX, sprite.flipY, sprite.drawMode, sprite.sortingOrder),
            std::tuple(Color(1, 0.5f, 0, 1), true, false, SpriteDrawMode::Tiled, -2));
  EXPECT_EQ(std::tuple(text.Text(), text.characterSize, text.anchor, text.alignment, text.fontSize),
            std::tuple("77", 0.5f, TextAnchor::MiddleCenter, TextAlignment::Right, 8));
  ASSERT_TRUE(text.GetFont());
  EXPECT_EQ(text.GetFont()->Name(), "digits");
  EXPECT_EQ(std::tuple(skin.quality, skin.localBounds.center, skin.localBounds.extents),
            std::tuple(SkinQuality::Bone2, Vector3(0, 1, 0), Vector3(1, 2, 1)));
  // The bone paths start from the Skin node, so "../Hips" goes up to the root and down to its
  // sibling. They must lead to the transforms of this instance and not to those of the template.
  ASSERT_EQ(skin.Bones().size(), 2u);
  EXPECT_EQ(skin.Bones()[1].Get(), part("Hips/Head").transform.Get());
  EXPECT_EQ(skin.rootBone.Get(), part("Hips").transform.Get());
  ASSERT_TRUE(Await([&] { return static_cast<bool>(skin.sharedMesh); })) << "a mesh attachment gives it its mesh";
  EXPECT_EQ(skin.sharedMesh->Name(), "near");

  // Text and lines are drawn: two glyphs of four corners, a closed line of four rows of two.
  RunFrames(1);
  // Both meshes are built while a frame runs, so there is nothing to count before it. The closed
  // line repeats its first point at the end: three points give four rows, and so 8 vertices.
  ASSERT_TRUE(text.GetMesh() && line.GetMesh());
  EXPECT_EQ(text.GetMesh()->VertexCount(), 8);
  EXPECT_EQ(line.GetMesh()->VertexCount(), 8);

  for (const auto& [name, kind] : {std::pair("Line", ComType::LineRenderer),
                                   {"Trail", ComType::TrailRenderer},
                                   {"Sprite", ComType::SpriteRenderer},
                                   {"Text", ComType::TextMesh},
                                   {"Skin", ComType::SkinnedMeshRenderer}}) {
    part(name).GetCom(kind)->NoneReadInPool();
  }
  // A line without a record keeps two points, the second at (0, 0, 1), and has no keys in its
  // width curve. Its material must be null, because a table material left here would still be
  // counted as in use at the end.
  EXPECT_EQ(std::tuple(line.loop, line.PositionCount(), line.GetPosition(1), line.widthCurve.keys.size(),
                       line.useWorldSpace, line.SharedMaterial()),
            std::tuple(false, 2, Vector3(0, 0, 1), size_t{0}, true, nullptr));
  // The time, the width and the vertex distance change from the template's 2, 0.5 and 0.25, while
  // the shadow bias is 0.5 both before and after.
  EXPECT_EQ(std::tuple(trail.time, trail.startWidth, trail.emitting, trail.minVertexDistance, trail.shadowBias),
            std::tuple(5.0f, 1.0f, true, 0.1f, 0.5f));
  EXPECT_EQ(std::tuple(sprite.color, sprite.flipX, sprite.drawMode, sprite.sortingOrder),
            std::tuple(Color::White(), false, SpriteDrawMode::Simple, 0));
  EXPECT_EQ(std::tuple(text.Text(), text.characterSize, text.anchor, text.tabSize, text.richText, text.GetFont()),
            std::tuple("", 1.0f, TextAnchor::UpperLeft, 4.0f, true, nullptr));
  EXPECT_EQ(std::tuple(skin.quality, skin.localBounds.extents), std::tuple(SkinQuality::Auto, Vector3()));
  EXPECT_TRUE(skin.sharedMesh) << "the mesh is the attachment's business";

  Destroy(marks);
  WebGLBundleCache::ReleaseAssetBundle("uis/fonts_bundle");
  // One holder stays of the two that a fetch of this bundle leaves; the text gave its own reference back.
  EXPECT_TRUE(WebGLBundleCache::TryAssetBundleUnloadFalse("uis/fonts_bundle"));
  ExpectNothingLeft();  // The line gave its table material back.
}

TEST_F(SceneAttachmentsTest, ATrailIsClearedByAJumpButNotByAStride) {
  RGUINode& marks = Spawn("marks.prefab");
  RGUINode& node = *marks.FindChildNodeByPath("Trail");
  TrailRenderer& trail = *node.GetGameObject()->GetComponent<TrailRenderer>();
  Transform& at = *node.transform;
  // The two steps lie on either side of a limit of about 10 units: 9.9 in one frame still counts
  // as movement, and 10.1 counts as being put somewhere else.
  for (const auto& [why, step, kept] : {std::tuple("a stride", 9.9f, true), {"a jump", 10.1f, false}}) {
    // Back to the origin first, with frames to take note of it. The next step is then measured
    // from there and not from the end of the previous case.
    at.SetPosition({});
    RunFrames(2);
    trail.Clear();
    // One point is laid by hand after the clear. After a stride the frame adds to it and the count
    // passes 1; after a jump the trail has been emptied, and at most one new point is there.
    trail.AddPosition({});
    at.SetPosition({step, 0, 0});
    RunFrames(1);
    EXPECT_EQ(trail.PositionCount() > 1, kept) << why;
  }
  Destroy(marks);
  ExpectNothingLeft();
}

// With the entity runtime off, the template's classic form does the same with the classic attachments.
TEST_F(SceneAttachmentsTest, TheClassicFormShowsTheSameMeshAndMaterials) {
  auto& classic = LoadAsset<ObjectTemplate>("hero", "hero.prefab");
  auto& attach = *classic.Root()->GetComponent<MaterialAttach>();
  ASSERT_EQ(attach.renderers.size(), 1u);
  // The template's references are resolved within the template here. Further down the same check
  // is made on the instance, whose entry must point to its own renderer and not to the template's.
  EXPECT_EQ(attach.renderers[0].renderer.Get(), classic.Root()->GetComponent<Renderer>());
  ASSERT_EQ(attach.materials.size(), 2u);
  EXPECT_FALSE(attach.materials[1].isAutoEnable);
  // Made on the template before it is instantiated, so that the instance has materials to refer
  // to. ReleaseMaterials at the end is the counterpart, called once the instance is gone.
  attach.CreateSharedMaterials();

  SceneObject* model = Instantiate(*classic.Root());
  auto* meshes = model->GetComponent<MeshAttach>();
  ASSERT_TRUE(meshes && meshes->meshs.size() == 1u);
  EXPECT_EQ(meshes->meshs[0].renderer.Get(), model->GetComponent<Renderer>());
  model->SetActive(true);
  meshes->TryDynamicEnable(2);
  ASSERT_TRUE(Await([&] {
    // The mesh and the material are looked up afresh on each pass, since the mesh is null until
    // its load is in. Both must be ready in the same frame for the wait to end.
    Mesh* shown = model->GetComponent<Renderer>()->GetMesh();
    auto* materials = model->GetComponent<MaterialAttach>();
    return shown && shown->Name() == "far" && materials->IsMaterialCanRendering(materials->materials[0].material.Get());
  }));
  DestroyImmediate(model);
  attach.ReleaseMaterials();
}

TEST_F(SceneAttachmentsTest, AProbeTextureStillOnItsWayIsLeftToThePool) {
  RGUINode& lamp = Spawn("lamp.prefab");
  // One frame is enough to send the request but not to finish it. The assertion on Loading guards
  // the point of the test, which needs a node that dies with its load still running.
  RunFrames(1);
  ASSERT_EQ(lamp.GetCom<RGUIReflectionProbeAttach>(ComType::ReflectionProbeAttach)->GetAllProbeLoadState(),
            RGUIReflectionProbeAttach::LoadState::Loading);
  Destroy(lamp);
  EXPECT_TRUE(Await([&] { return textures.IsExistsTexture("sky", "sky.png"); })) << "the load goes on";
  // The texture has arrived in the pool with nobody holding it, so it can expire. A count of 1
  // would mean that the dead attachment had been credited with a reference it can no longer
  // return.
  EXPECT_EQ(TextureRefs("sky"), 0);
  ExpectNothingLeft();
}

TEST_F(SceneAttachmentsTest, ProbesWaitForEachOthersTextures) {
  // The stall keeps dusk.png from arriving, so one of the two textures is in while the other stays
  // outstanding for the rest of the test.
  server.Fail("dusk", TestServer::Fault::Stall);
  RGUINode& pair = Spawn("pair.prefab");
  ASSERT_TRUE(Await([&] { return textures.IsExistsTexture("sky", "sky.png"); }));
  // Two more frames after the sky has arrived give the attachment its chance to apply it too
  // early.
  RunFrames(2, kSecondsWhileWaiting);
  EXPECT_FALSE(pair.GetGameObject()->GetComponent<ReflectionProbe>()->customBakedTexture) << "the other is not in";
  EXPECT_EQ(pair.GetCom<RGUIReflectionProbeAttach>(ComType::ReflectionProbeAttach)->GetAllProbeLoadState(),
            RGUIReflectionProbeAttach::LoadState::Loading);
  Destroy(pair);
  // The finished texture was held on behalf of the pair, although no probe had received it yet,
  // and must still be given back. ExpectNothingLeft would wait for downloads to end, and the one
  // for dusk is stalled, so the reference alone is checked here.
  EXPECT_EQ(TextureRefs("sky"), 0);
}

TEST_F(SceneAttachmentsTest, TheClassicProbeAttachmentGivesBothProbesTheirTexturesAtOnce) {
  auto& classic = LoadAsset<ObjectTemplate>("hero", "pair.prefab");
  SceneObject* pair = Instantiate(*classic.Root());
  auto& attach = *pair->GetComponent<ReflectionProbeAttach>();
  ASSERT_EQ(attach.probes.size(), 2u);
  ReflectionProbe* other = pair->GetTransform().Find("Other")->GetObject().GetComponent<ReflectionProbe>();
  // The second entry has to point to the probe of the instance's own child. A reference left on
  // the template would send the texture to an object that is not in the scene.
  EXPECT_EQ(attach.probes[1].reflectionProbe.Get(), other);
  pair->SetActive(true);
  ASSERT_TRUE(Await([&] { return attach.GetAllProbeLoadState() == ReflectionProbeAttach::LoadState::Loaded; }));
  // No frame runs between the end of the wait and these two checks, so both probes must have their
  // textures by the time the state says Loaded.
  EXPECT_TRUE(pair->GetComponent<ReflectionProbe>()->customBakedTexture);
  EXPECT_TRUE(other->customBakedTexture);
  DestroyImmediate(pair);
  EXPECT_EQ(TextureRefs("sky") + TextureRefs("dusk"), 0);
}

TEST_F(SceneAttachmentsTest, ADestroyedProbeAttachmentLeavesItsPendingLoadsToThePool) {
  auto& classic = LoadAsset<ObjectTemplate>("hero", "pair.prefab");
  SceneObject* pair = Instantiate(*classic.Root());
  pair->SetActive(true);
  RunFrames(1);
  ASSERT_EQ(pair->GetComponent<ReflectionProbeAttach>()->GetAllProbeLoadState(),
            ReflectionProbeAttach::LoadState::Loading);
  // Someone else is waiting for the same texture.
  ASSERT_FALSE(textures.TryGetOrLoadTexture("sky", "sky.png", LoadPriority::Normal, false, MemoryTag::Defualt));
  // The attachment goes while another request for the same texture is pending. If it cancelled the
  // load and not just its own interest, the texture would fail to appear below.
  DestroyImmediate(pair);
  EXPECT_TRUE(Await([&] { return textures.IsExistsTexture("sky", "sky.png"); })) << "the load goes on";
  // Two askers, one download: the second request joined the running load, and the destroy did not
  // cause another.
  EXPECT_EQ(server.RequestCount("sky"), 1);
  ExpectNothingLeft();
}

TEST_F(SceneAttachmentsTest, OutsideBundleModeTheClassicProbeAttachmentEndsAtItsFirstFrameWithNothingApplied) {
  auto& classic = LoadAsset<ObjectTemplate>("hero", "pair.prefab");
  // Switched off only after the template has been loaded through its bundle. The flag is static
  // and shared with the other tests, so the old value is kept and put back on the last line.
  const bool wasAssetBundle = std::exchange(SystemInfos::s_isAssetBundle, false);
  SceneObject* pair = Instantiate(*classic.Root());
  auto& attach = *pair->GetComponent<ReflectionProbeAttach>();
  pair->SetActive(true);
  RunFrames(1);
  // Loaded means here that the attachment has nothing more to wait for, not that a texture was
  // applied. The next two checks make sure of the difference.
  EXPECT_EQ(attach.GetAllProbeLoadState(), ReflectionProbeAttach::LoadState::Loaded);
  EXPECT_FALSE(pair->GetComponent<ReflectionProbe>()->customBakedTexture);
  EXPECT_EQ(TextureRefs("sky") + TextureRefs("dusk"), 0);
  DestroyImmediate(pair);
  SystemInfos::s_isAssetBundle = wasAssetBundle;
}

TEST_F(SceneAttachmentsTest, AClassicTimelineAttachmentWhoseTimelineIsUnknownStillLoadsItsClipsAndAppliesNothing) {
  AnimationClipPools& clips = AnimationClipPools::Instance();
  // The clip pools are not started by the fixture, so the test does it and stops them again with
  // OnGameStop at its end.
  clips.Initialize();
  auto& classic = LoadAsset<ObjectTemplate>("hero", "cut.prefab");
  // Changed on the template, before the instance is made, so that the instance starts with it. The
  // bundle cuts exists, but it has no asset of this name.
  classic.Root()->GetComponent<TimelineAssetAttach>()->playableAssetGuidStrId =
      StringPool::LuaStringToId("cuts:nowhere.asset");
  // Registered before the instance exists, because the failed lookup may log as soon as it starts.
  ExpectLog("database找不到对应的guid");
  SceneObject* cut = Instantiate(*classic.Root());
  ASSERT_TRUE(Await([&] { return clips.pools.GetRefCount("cuts", "hop.asset") == 1; }));
  RunFrames(3);
  // The attachment stays unfinished without its timeline and is stepped in each of these frames. A
  // request repeated every frame would push the count above 1.
  EXPECT_EQ(clips.pools.GetRefCount("cuts", "hop.asset"), 1) << "taken once, not once a frame";
  EXPECT_FALSE(cut->GetComponent<PlayableDirector>()->PlayableAsset());
  DestroyImmediate(cut);
  EXPECT_EQ(clips.pools.GetRefCount("cuts", "hop.asset"), 0);
  clips.OnGameStop();
}

TEST_F(SceneAttachmentsTest, AnAttachedObjectComesAndGoesWithItsHolder) {
  RGUINode& holder = Spawn("holder.prefab");
  auto& attach = *holder.GetCom<RGUIGameObjecAttach>(ComType::GameObjectAttach);
  ASSERT_TRUE(Await([&] { return attach.IsLoadComplete(); }));
  // Kept so that later ids can be compared with it: an equal id means the same object, a new one
  // means the object was made again, and 0 means there is none.
  const int first = attach.GetGoItemId();
  EXPECT_EQ(holder.transform->ChildCount(), 1);

  int completed = 0;
  // These are the names the template already gives, so nothing is reloaded. The callback is not
  // called either, and the counter is still 0 at the end of the test, after two reloads.
  attach.ChangeAsset(StringPool::LuaStringToId("hero"), StringPool::LuaStringToId("lamp.prefab"),
                     [&](int, SceneObject*) { ++completed; });
  EXPECT_EQ(attach.GetGoItemId(), first) << "the same names change nothing";

  // Forcing the rendering off removes the attached object altogether instead of hiding it. Turning
  // it on again makes a new object, which is why the id must differ from the first.
  attach.SetIsForceRenderingOff(true);
  EXPECT_EQ(attach.GetGoItemId(), 0);
  attach.SetIsForceRenderingOff(false);
  ASSERT_TRUE(Await([&] { return attach.IsLoadComplete(); })) << "made again at once";
  EXPECT_NE(attach.GetGoItemId(), first);

  // The second switch removes the object just as the first does, but its way back is delayed, so
  // the wait below has to span more time.
  attach.SetIsDisableEffect(true);
  EXPECT_EQ(attach.GetGoItemId(), 0);
  attach.SetIsDisableEffect(false);
  ASSERT_TRUE(Await([&] { return attach.IsLoadComplete(); })) << "after the delay";
  holder.GetGameObject()->SetActive(false);
  EXPECT_EQ(attach.GetGoItemId(), 0);
  EXPECT_EQ(completed, 0);
  Destroy(holder);
  ExpectNothingLeft();
}

TEST_F(SceneAttachmentsTest, AShadowProjectorFollowsItsTargetAlongTheLightAndKeepsOneProjection) {
  RGUINode& node = Spawn("shadow.prefab");
  auto& shadow = *node.GetCom<RGUIShadowProjector>(ComType::ShadowProjector);
  const Projector& projector = *node.GetGameObject()->GetComponent<Projector>();
  ASSERT_TRUE(shadow.shadowCaster && shadow.shadowReceive);
  // Of the two table materials, the projector draws with the receiving one. The caster is kept on
  // the component and is not handed to the projector.
  EXPECT_EQ(projector.material, shadow.shadowReceive);
  EXPECT_EQ(shadow.rtDimensionSize, RtDimensionSize::Percent50);
  EXPECT_EQ(SquaredLength(shadow.lightForward), 0) << "no map, so no light";

  auto* target = New<SceneObject>("target");
  target->GetTransform().SetPosition({1, 0, 2});
  shadow.SetTarget(&target->GetTransform());
  RunFrames(1);
  // The template's offset is 5, but it is applied along the light's direction. With a zero
  // direction, 5 * 0 leaves the projector exactly on its target.
  EXPECT_TRUE(Near(node.transform->Position(), Vector3{1, 0, 2})) << "on the target, with no direction";
  // The direction has length 1, as 0.36 + 0.64 = 1. From the target at (1, 0, 2), five units along
  // it give (1, 0 + 3, 2 - 4) = (1, 3, -2). The projector then looks back the opposite way, along
  // (0, -0.6, 0.8).
  shadow.SetLightForward({0, 0.6f, -0.8f});
  RunFrames(1);
  EXPECT_TRUE(Near(node.transform->Position(), Vector3{1, 3, -2}));
  EXPECT_TRUE(Near(node.transform->Forward(), Vector3{0, -0.6f, 0.8f}));

  RGUINode& wide = Spawn("wide.prefab");
  EXPECT_EQ(wide.GetCom<RGUIShadowProjector>(ComType::ShadowProjector)->rtDimensionSize, RtDimensionSize::Full)
      << "two and a half screens are refused";
  Destroy(wide);

  // The pointer is compared after the node has been off and on. A projection made anew on each
  // enable would show as another address, provided the old one had not been freed and reused.
  const QZShadowProject* projection = shadow.GetProjection();
  node.GetGameObject()->SetActive(false);
  node.GetGameObject()->SetActive(true);
  EXPECT_EQ(shadow.GetProjection(), projection);
  Destroy(node);
  DestroyImmediate(target);
  ExpectNothingLeft();
}

// Only the streamed map's hero light turns an entity shadow; a classic scene's light is for classic projectors.
TEST_F(SceneAttachmentsTest, AShadowProjectorWithoutAMapsHeroLightSitsOnItsTarget) {
  // Builds what a classic scene offers: a root named Main with a light below it, turned by 50
  // degrees so that it has a clear direction.
  auto* main = New<SceneObject>("Main");
  auto* heroLight = New<SceneObject>("Hero light");
  heroLight->GetTransform().SetParent(&main->GetTransform());
  heroLight->GetTransform().SetRotation(Quaternion::Euler(50, 0, 0));
  heroLight->AddComponent<Light>();
  // Replaces a global hook with one that answers for any scene object, so that the classic lookup
  // succeeds. The old hook is put back before the objects are destroyed, since other tests use it
  // too.
  const auto kept = std::exchange(getClassicShadowLightRotation,
                                  [](const SceneObject&) -> std::optional<Vector3> { return Vector3{}; });
  // Without this check the test could pass for the wrong reason: the shadow's zero direction below
  // says something only if a classic light can really be found.
  EXPECT_GT(SquaredLength(GetClassicSceneLightForward()), 0) << "the classic scene has its light";

  RGUINode& node = Spawn("shadow.prefab");
  auto& shadow = *node.GetCom<RGUIShadowProjector>(ComType::ShadowProjector);
  EXPECT_EQ(SquaredLength(shadow.lightForward), 0);
  auto* target = New<SceneObject>("target");
  target->GetTransform().SetPosition({1, 0, 2});
  shadow.SetTarget(&target->GetTransform());
  RunFrames(1);
  // With the offset of 5 and the classic light's direction the projector would stand away from the
  // target. Being exactly on it shows that this light was not used.
  EXPECT_TRUE(Near(node.transform->Position(), Vector3{1, 0, 2}));

  getClassicShadowLightRotation = kept;
  Destroy(node);
  DestroyImmediate(target);
  // The light was parented to this object, so destroying the root takes it along and no separate
  // call is needed.
  DestroyImmediate(main);
  ExpectNothingLeft();
}

}  // namespace
}  // namespace Quorvel
