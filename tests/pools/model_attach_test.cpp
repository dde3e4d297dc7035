/*
 * Runs models whose mesh and textures are downloaded on demand, and checks that all they took is
 * given back. A template prefab is instantiated inactive; switching a copy on lets MeshAttach and
 * MaterialAttach request their assets, the tests wait for the arrival, and destroying the copy
 * releases them. Most tests end in ExpectNothingLeft, which looks at the pools, the memory totals
 * and the bundle cache. The last test mixes these operations at random for thousands of steps.
 */
#include <random>

#include "platform/objects/loop/time.h"
#include "platform/physics/mesh_collider.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/mesh_attach.h"
#include "tests/pools/scene_pool_test.h"

namespace Quorvel {
namespace {

using Method = MeshAttach::LodEnableMethod;

class ModelAttachTest : public ScenePoolTest {
 protected:
  struct Model {
    /// The name of the mesh that it shows.
    std::string Shown() const { return renderer->GetMesh() ? renderer->GetMesh()->Name() : ""; }
    bool IsReady() const { return mesh->IsCanRendering() && material->IsAllMaterialCanRendering(); }
    Material* Skin() const { return material->materials[0].material.Get(); }
    Material* Cape() const { return material->materials[1].material.Get(); }

    SceneObject* object;
    // Members are initialised in the order of their declaration, so object has to stay first: the
    // three below are looked up on it.
    Renderer* renderer = object->GetComponent<Renderer>();
    MeshAttach* mesh = object->GetComponent<MeshAttach>();
    MaterialAttach* material = object->GetComponent<MaterialAttach>();
  };

  // Each asset sits in a bundle of its own, so a test can count requests for it or make just that
  // one fail. The cape has a reduced texture and is not enabled by itself; the skin is the
  // opposite on both counts.
  ModelAttachTest() {
    Start({
        {"content/near/near.mesh.json", R"({"shape": "Sphere"})"},
        {"content/middle/middle.mesh.json", R"({"shape": "Cylinder"})"},
        {"content/far/far.mesh.json", R"({"shape": "Box"})"},
        {"content/skin/skin.png", PngFile(8, 8)},
        {"content/cape/cape.png", PngFile(4, 4)},
        {"content/small/cape_small.png", PngFile(2, 2)},
        {"content/hero/skin.mat.json",
         R"({"shader": "Shaders/Quorvel/Unlit", "properties": {"_MainTex": "skin.png"}})"},
        {"content/hero/cape.mat.json", R"({"shader": "Shaders/Quorvel/Unlit",
          "properties": {"_MainTex": {"texture": "cape.png", "lod1": "cape_small.png"}}})"},
        {"content/hero/hero.prefab.json", R"({"active": false, "components": {"MeshFilter": {}, "MeshRenderer": {},
          "MeshCollider": {}, "MeshAttach": {"memoryTag": "ActorMesh", "meshs": [{"renderer": ".", "guidStrId": "near.mesh",
            "guidStrIdLod1": "middle.mesh", "guidStrIdLod2": "far.mesh"}]},
          "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "skin.mat"}],
            "materials": [{"materialId": "skin.mat"}, {"materialId": "cape.mat", "isAutoEnable": false}]}}})"},
    });
    LoadTemplate();
  }

  // Has to run again after a restart, since new models are copied from this template.
  // CreateSharedMaterials takes uses for the template itself, which ExpectNothingLeft gives back
  // through ReleaseMaterials.
  void LoadTemplate() {
    original = LoadAsset<ObjectTemplate>("hero", "hero.prefab").Root();
    original->GetComponent<MaterialAttach>()->CreateSharedMaterials();
  }

  /// Inactive.
  Model NewModel() { return {Instantiate(*original)}; }
  int TextureRefs(std::string_view name) { return textures.pools.GetRefCount(name, fmt::format("{}.png", name)); }

  void ExpectNothingLeft() {
    // The order matters. The template's own uses would keep materials alive; a download still on
    // its way would fill the pools again after they were emptied; only then can the rest expire.
    original->GetComponent<MaterialAttach>()->ReleaseMaterials();
    ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
    LetEverythingExpire();
    EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 0);
    EXPECT_EQ(meshes.GetMeshCount() + textures.GetTextureCount(), 0);
    EXPECT_EQ(meshes.GetMeshSize() + textures.GetTextureSize(), 0);
    EXPECT_EQ(WebGLMemory::graphicMem, 0);
    EXPECT_EQ(WebGLMemory::GetMemoryTagSize(MemoryTag::ActorMesh), 0);
    EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount + WebGLAssetPools::totalPoolWaitDownloadCount, 0);
    for (const char* bundle : {"near", "middle", "far", "skin", "cape", "small"}) {
      EXPECT_FALSE(WebGLBundleCache::IsExistsBundle(bundle)) << bundle;
    }
  }

  Ref<SceneObject> original;
};

TEST_F(ModelAttachTest, ShowsMeshAndTexturesOnArrivalAndGivesEverythingBack) {
  const Model first = NewModel(), second = NewModel();
  // Cloned before the texture has arrived. The texture must later reach this clone too, not just
  // the shared material it was copied from.
  Material* clone = MaterialMgr::Instance().GetClonedMaterial(second.renderer);
  EXPECT_FALSE(first.mesh->IsCanRendering());
  first.object->SetActive(true);
  second.object->SetActive(true);
  EXPECT_FALSE(first.material->IsMaterialCanRendering(first.Skin()));
  ASSERT_TRUE(Await([&] { return first.material->IsMaterialCanRendering(first.Skin()) && first.Shown() == "near"; }));

  EXPECT_EQ(first.renderer->SharedMaterial()->MainTexture()->Width(), 8);
  EXPECT_EQ(first.object->GetComponent<MeshCollider>()->sharedMesh.Get(), first.renderer->GetMesh())
      << "the collider takes the mesh that is drawn";
  EXPECT_EQ(clone->MainTexture(), first.Skin()->MainTexture());
  EXPECT_GT(WebGLMemory::GetMemoryTagSize(MemoryTag::ActorMesh), 0);
  EXPECT_EQ(server.RequestCount("cape"), 0) << "nobody has asked for it";
  DestroyImmediate(first.object);
  // The second model still shows the skin, so the texture may not go with the first.
  EXPECT_EQ(TextureRefs("skin"), 1);
  DestroyImmediate(second.object);
  ExpectNothingLeft();
}

TEST_F(ModelAttachTest, TriggersWaitForTheEnableAndHoldUntilTheLastLetsGo) {
  const Model model = NewModel();
  MaterialAttach& attach = *model.material;
  // Called while the model is still inactive: the requests are remembered and carried out when it
  // is switched on.
  attach.EnableMaterial(model.Cape(), MaterialAttach::SRPEffect, true);
  attach.EnableMaterial(model.Cape(), MaterialAttach::Actor, true);
  model.object->SetActive(true);
  ASSERT_TRUE(Await([&] { return model.IsReady(); }));
  EXPECT_EQ(model.Cape()->MainTexture()->Width(), 2) << "the reduced one";
  EXPECT_EQ(model.Skin()->MainTexture()->Width(), 8) << "it has no reduced one";

  attach.EnableMaterial(model.Cape(), MaterialAttach::Scene, true);  // Not recorded: it is enabled already.
  attach.DisableMaterial(model.Cape(), MaterialAttach::Actor);
  EXPECT_TRUE(attach.IsMaterialCanRendering(model.Cape()));
  // The cape is held by two triggers and stays until the second lets go. The Scene trigger does
  // not hold it, as it came when the cape was already enabled.
  attach.DisableMaterial(model.Cape(), MaterialAttach::SRPEffect);
  EXPECT_FALSE(attach.IsMaterialCanRendering(model.Cape()));

  model.object->SetActive(false);
  // With the Sync priority the textures are ready when SetActive returns, which is why nothing is
  // awaited before the check.
  attach.SetLoadPriority(LoadPriority::Sync);
  model.object->SetActive(true);
  EXPECT_TRUE(attach.IsAllMaterialCanRendering()) << "what was enabled once comes back, here inside the call";
}

TEST_F(ModelAttachTest, ChoosesTheMeshByMethodAndLevel) {
  struct Case {
    Method method;
    int level;
    bool hasLod2;
    const char* shown;
  };
  // The automatic methods keep to the level in their name and ignore the one they are told.
  // Without a mesh for level 2, AutoEnableLevel2 falls back to near but DynamicEnable to middle.
  // Level 3 shows no mesh at all and still counts as ready, or the wait below would not end.
  for (const auto& [method, level, hasLod2, shown] : {Case{Method::AutoEnableLevel0, 2, true, "near"},
                                                      {Method::AutoEnableLevel1, 0, true, "middle"},
                                                      {Method::AutoEnableLevel2, 0, true, "far"},
                                                      {Method::AutoEnableLevel2, 0, false, "near"},
                                                      {Method::DynamicEnable, 1, true, "middle"},
                                                      {Method::DynamicEnable, 2, true, "far"},
                                                      {Method::DynamicEnable, 2, false, "middle"},
                                                      {Method::DynamicEnable, 3, true, ""}}) {
    const Model model = NewModel();
    model.mesh->lodEnableMethod = method;
    // An id of 0 means that the level has no mesh.
    if (!hasLod2) model.mesh->meshs[0].guidStrIdLod2 = 0;
    model.object->SetActive(true);
    RunFrames(2, kSecondsWhileWaiting);
    EXPECT_TRUE(method != Method::DynamicEnable || model.Shown().empty()) << "it waits to be told";
    // Asks for level 0 and at once for another, so the mesh of the first request must not win if
    // it arrives later.
    model.mesh->TryDynamicEnable(0);
    model.mesh->TryDynamicEnable(level);
    ASSERT_TRUE(Await([&] { return model.mesh->IsCanRendering(); }));
    EXPECT_EQ(model.Shown(), shown) << static_cast<int>(method) << " at " << level;
    DestroyImmediate(model.object);
  }
  ExpectNothingLeft();
}

TEST_F(ModelAttachTest, AChangeOfSkinBeforeTheFirstEnableLoadsAndIsReleased) {
  const Model loaded = NewModel(), model = NewModel();
  loaded.object->SetActive(true);
  // Makes the far mesh the one for level 0 and leaves the other two levels without any.
  loaded.mesh->ChangeRendererUseMeshData(loaded.renderer, model.mesh->meshs[0].guidStrIdLod2, 0, 0);
  ASSERT_TRUE(Await([&] { return loaded.Shown() == "far"; }));

  // The id is read from the loaded model after its change, so it is the far mesh. That one is in
  // memory already, and the model shows it at once although it has never been switched on.
  model.mesh->ChangeRendererUseMeshData(model.renderer, loaded.mesh->meshs[0].guidStrId, 0, 0);
  EXPECT_EQ(model.Shown(), "far");
  MaterialAttach::MaterialItem cape = loaded.material->materials[1];
  // The item is a copy, so the models' own materials keep the cape disabled.
  cape.isAutoEnable = true;
  model.material->AddAttachItem(5, {&cape, 1});
  // The same group id again replaces the group instead of adding to it, so the texture is held
  // once and not twice.
  model.material->AddAttachItem(5, {&cape, 1});
  ASSERT_TRUE(Await([&] { return TextureRefs("cape") == 1; }));
  model.material->AddAttachItem(5, {});
  model.material->AddAttachItem(-1, {&cape, 1});
  RunFrames(3);
  EXPECT_EQ(TextureRefs("cape"), 1) << "no entries, or no id, leave the group as it was";

  DestroyImmediate(loaded.object);
  // This model was never active, so it has no disable to rely on: what it took must be given back
  // when it is destroyed.
  DestroyImmediate(model.object);
  ExpectNothingLeft();
}

TEST_F(ModelAttachTest, ADamagedTextureHoldsBackOnlyItsOwnMaterialUntilTheNextEnable) {
  AllowLog("skin");
  server.Fail("skin", TestServer::Fault::Altered);
  const Model model = NewModel();
  // Enables the cape as well, to have a material beside the damaged one that must still come
  // through.
  model.material->EnableAllMaterials(MaterialAttach::Actor, false);
  model.object->SetActive(true);
  ASSERT_TRUE(Await([&] {
    return textures.IsLoadTextureFail("skin", "skin.png") && model.material->IsMaterialCanRendering(model.Cape()) &&
           model.mesh->IsCanRendering();
  }));
  EXPECT_GT(CountLog("skin"), 0);

  server.Behave();
  Time::AdvanceClock(60);  // past the wait that a file sits out after a failed round
  // A healthy server and the passed waiting time are not enough: the model does not try again by
  // itself. Switching it off and on is what starts the new attempt.
  RunFrames(5, kSecondsWhileWaiting);
  EXPECT_FALSE(model.material->IsMaterialCanRendering(model.Skin()));
  model.object->SetActive(false);
  model.object->SetActive(true);
  EXPECT_TRUE(RunUntil([&] { return model.IsReady(); }));
}

TEST_F(ModelAttachTest, ALongRandomRunLeavesNothingBehind) {
  AllowLog("");
  // The fixed seed repeats the choices, though not the moments at which downloads arrive.
  std::mt19937 random(7);
  const auto pick = [&](int count) { return static_cast<int>(random() % count); };
  // A copy, because the template it is read from is replaced by each restart.
  const MeshAttach::MeshItem ids = original->GetComponent<MeshAttach>()->meshs[0];
  const int32_t meshIds[] = {ids.guidStrId, ids.guidStrIdLod1, ids.guidStrIdLod2};
  std::vector<Model> models;
  const auto replace = [&](Model& model) {
    DestroyImmediate(model.object);
    model = NewModel();
    // One of the four ways to choose a mesh, set while the new model is still inactive.
    model.mesh->lodEnableMethod = static_cast<Method>(pick(4));
  };
  for (int i = 0; i < 6; ++i) models.push_back(NewModel());
  const int64_t loadedBefore = meshes.GetTotalLoadMeshSize();  // a total that the process keeps

  for (int step = 1; step <= 3000; ++step) {
    Model& model = models[pick(6)];
    // Drawn in each step, whether or not the chosen action uses it.
    const auto priority = static_cast<LoadPriority>(pick(kLoadPriorityCount));
    // Built anew for each step, as the actions refer to this step's model and priority. Just one
    // of them runs; the arguments it needs are drawn when it does.
    const std::function<void()> actions[] = {
        [&] { model.object->SetActive(!model.object->ActiveSelf()); },
        [&] { model.object->SetActive(true); },
        [&] { replace(model); },
        [&] { model.mesh->TryDynamicEnable(pick(4)); },
        [&] { model.mesh->ChangeRendererUseMeshData(model.renderer, meshIds[pick(3)], meshIds[pick(3)], 0); },
        [&] { model.material->EnableMaterial(model.Cape(), 1 << pick(2), pick(2)); },
        [&] { model.material->DisableMaterial(pick(2) ? model.Cape() : model.Skin(), 1 << pick(2)); },
        [&] { model.material->AddAttachItem(pick(2), model.material->materials); },
        [&] { model.material->RemoveAttachItem(pick(2)); },
        [&] { model.material->SetLoadPriority(priority), model.mesh->SetLoadPriority(priority); },
        [&] { MaterialMgr::Instance().GetClonedMaterials(model.renderer); },
        [&] { RunFrames(1 + pick(3)); },
    };
    actions[pick(std::size(actions))]();
    if (step % 100 == 0) {
      // The steps take no time, so on a busy machine nothing might arrive between them: let what is on its way land,
      // with the models as the steps left them.
      ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
      server.Fail("", pick(2) ? TestServer::Fault::ServerError : TestServer::Fault::Altered, 1);
      // Models that are on would keep their assets in use, so they are switched off before the
      // pools are left to expire. Later steps switch them on again and have to load afresh, now
      // with a faulty server.
      for (const Model& each : models) each.object->SetActive(false);
      LetEverythingExpire();
    }
    // Happens at steps 1100 and 2200. Both are multiples of 100, so the block above has run first
    // and the models are off. The template must be loaded before the models are replaced, as the
    // new ones are copied from it.
    if (step % 1100 == 0) {
      server.Behave();
      Restart();
      LoadTemplate();
      for (Model& each : models) replace(each);
    }
  }

  // The last round above, at step 3000, has set a fault again, so the server is put right before
  // the final downloads are awaited.
  server.Behave();
  for (const Model& model : models) DestroyImmediate(model.object);
  ExpectNothingLeft();
  // Proves that the run did load meshes; without that, finding nothing left would mean little.
  EXPECT_GT(meshes.GetTotalLoadMeshSize(), loadedBefore);
  // The second text says "less than 0", so no count may have been logged as falling below zero on
  // the way.
  EXPECT_EQ(CountLog("BigBug") + CountLog("小于0"), 0);
}

}  // namespace
}  // namespace Quorvel
