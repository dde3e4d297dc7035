/*
 * Tests how an actor swaps its body, face and hair for those of part models, first on objects
 * built by hand and then on streamed ones. In the hand-built tests a part's renderer lends its
 * bone names, mesh and materials to the actor's renderer for that slot, and the bones come from
 * the actor's own skeleton. With folding on, the actor waits about a second after its last change,
 * and ChangeSkinBones::Upate then folds its bones. Whole-body changes are queued and applied by
 * that same step. The queue, the waiting set, the bone name cache and the string pool are static,
 * so the fixtures reset what a later test could trip over.
 */
#include "classic/actors/change_skin.h"

#include "classic/actors/actor_render.h"
#include "classic/actors/dress_bindings.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "loading/tables/string_pool.h"
#include "platform/animation/hierarchy_optimizer.h"
#include "platform/assets/object_template.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_state.h"
#include "pools/materials/material_attach.h"
#include "pools/scene/renderer_visibles.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::HierarchyOptimizer;
using Engine::Material;
using Engine::Mesh;

/// A classic actor on a skeleton Hips > Spine > Hand with its body, face and hair, and part models whose bones are
/// named like the actor's, built on their own copies of the skeleton.
class ClassicChangeSkinTest : public EngineTest {
 protected:
  ClassicChangeSkinTest() {
    auto* strings = New<WebGLStringPoolSetting>();
    // The pool's one string makes id 0 mean "Hand", which is why the tests set
    // exposedTransformStrIds to {0} to keep that bone out of the folding.
    strings->strings = {"Hand"};
    StringPool::ReadDataInSo(*strings);
    BoneMaps::ClearCacheDic();
  }
  ~ClassicChangeSkinTest() override {
    // Drops whole-body changes still queued, which would otherwise reach the next test with actors
    // that are gone.
    ChangeSkinBones::OnGameStop();
    BoneMaps::ClearCacheDic();
  }

  // Makes a chain, each bone the parent of the next, and returns it root first: index 0 is Hips, 1
  // is Spine, 2 is Hand.
  static std::vector<Transform*> Skeleton(SceneObject& root) {
    std::vector<Transform*> bones;
    Transform* parent = &root.GetTransform();
    for (const char* name : {"Hips", "Spine", "Hand"}) {
      auto* bone = New<SceneObject>(name);
      bone->GetTransform().SetParent(parent, false);
      parent = &bone->GetTransform();
      bones.push_back(parent);
    }
    return bones;
  }

  static SkinnedMeshRenderer& Renderer(SceneObject& root, std::string_view name, std::span<Transform* const> bones) {
    auto* object = New<SceneObject>(name);
    object->GetTransform().SetParent(&root.GetTransform(), false);
    auto* renderer = object->AddComponent<SkinnedMeshRenderer>();
    renderer->SetBones(bones);
    return *renderer;
  }

  // The three renderers share one skeleton and go into the render list in the order body, face,
  // hair; the tests read the body at index 0. ChangeSkin is added last, once the render list and
  // the material attachment are in place.
  ChangeSkin& Actor() {
    auto* root = New<SceneObject>("hero(Clone)");
    const auto bones = Skeleton(*root);
    auto* render = root->AddComponent<ActorRender>();
    render->materialAttach = root->AddComponent<MaterialAttach>();
    for (const char* part : {"heroBody", "heroFace", "heroHair"}) {
      render->renderList.push_back({.renderer = &Renderer(*root, part, bones)});
    }
    return *root->AddComponent<ChangeSkin>();
  }

  /// A part model whose renderer is bound to Hand, a bone the actor lacks, then Hips.
  ActorRender& Part(std::string_view name, bool withMesh = true) {
    auto* root = New<SceneObject>(name);
    const auto own = Skeleton(*root);
    auto* lost = New<SceneObject>("Tail");
    lost->GetTransform().SetParent(&root->GetTransform(), false);
    // The order differs from the skeleton's on purpose: Hand, Tail, Hips. A change that copied the
    // actor's order, or closed the gap left by Tail, would not give the expected "Hand", "-",
    // "Hips".
    SkinnedMeshRenderer& renderer = Renderer(*root, "mesh", std::vector{own[2], &lost->GetTransform(), own[0]});
    if (withMesh) renderer.sharedMesh = New<Mesh>();
    auto* render = root->AddComponent<ActorRender>();
    render->materialAttach = root->AddComponent<MaterialAttach>();
    // New materials for each part let a test tell by pointer whose materials the actor wears.
    render->renderList.push_back(
        {.renderer = &renderer, .pbrMaterial = New<Material>(), .uiMaterial = New<Material>()});
    return *render;
  }

  // The dictionary is indexed by the enum's value, and the entry is dereferenced at once, so the
  // actor must have a renderer for that type.
  static SkinnedMeshRenderer& Worn(ChangeSkin& skin, SkinType type) {
    return *skin.SkinDic()[static_cast<size_t>(type)];
  }

  /// Up to the last bone: a changed part's array runs on empty to the pool's length.
  static std::vector<std::string> BoneNames(const SkinnedMeshRenderer& renderer) {
    std::vector<std::string> names;
    // An empty slot becomes "-" so that a gap between bones keeps its place. Only the trailing
    // ones are cut: Hand, empty, Hips and 97 more empties give three names.
    for (const auto& bone : renderer.Bones()) names.push_back(bone ? bone->Name() : "-");
    while (!names.empty() && names.back() == "-") names.pop_back();
    return names;
  }

  // Runs one frame of the given length, then updates SRPTime so that code reading its frame time
  // sees the step. It does not call ChangeSkinBones::Upate; a test that wants folding does so
  // itself.
  static void Wait(float seconds) {
    RunFrames(1, seconds);
    SRPTime::Update();
  }
};

TEST_F(ClassicChangeSkinTest, APartIsBoundByBoneNameAndBringsItsMeshAndMaterials) {
  ChangeSkin& skin = Actor();
  ActorRender& part = Part("coat(Clone)");
  skin.ChangeBody(&part, 0);
  EXPECT_EQ(BoneNames(Worn(skin, SkinType::Body)), (std::vector<std::string>{"Hips", "Spine", "Hand"}))
      << "without folding, id 0 changes nothing";

  skin.ChangeBody(&part, 5);
  SkinnedMeshRenderer& body = Worn(skin, SkinType::Body);
  EXPECT_EQ(BoneNames(body), (std::vector<std::string>{"Hand", "-", "Hips"}));
  EXPECT_EQ(body.Bones().size(), 100u) << "the whole pooled array, its tail empty";
  EXPECT_EQ(body.Bones()[0]->Parent()->Name(), "Spine") << "the actor's own bone";
  EXPECT_EQ(body.sharedMesh, part.renderList[0].renderer->GetMesh());
  const RenderItem& worn = skin.GetObject().GetComponent<ActorRender>()->renderList[0];
  EXPECT_EQ(worn.pbrMaterial, part.renderList[0].pbrMaterial);
  EXPECT_EQ(worn.uiMaterial, part.renderList[0].uiMaterial);
  EXPECT_EQ(BoneNames(Worn(skin, SkinType::Face)), (std::vector<std::string>{"Hips", "Spine", "Hand"}));
  // The change was made with id 5, yet the id stays 0, because ids are recorded only once
  // TryUseBoneOptimize has been called.
  EXPECT_EQ(skin.GetSkinBoneResId(SkinType::Body), 0) << "no folding, no ids";
}

TEST_F(ClassicChangeSkinTest, NoPartAndAPartWithoutAMeshLeaveTheWornPartAlone) {
  ChangeSkin& skin = Actor();
  skin.exposedTransformStrIds = {0};
  skin.TryUseBoneOptimize();
  skin.ChangeHair(nullptr, 4);
  EXPECT_EQ(skin.GetSkinBoneResId(SkinType::Hair), 0) << "nothing recorded without a part";

  // The message ends with the name of the part's renderer, which Part calls "mesh".
  ExpectLog("资源异常！模型没有网格数据！  mesh");
  skin.ChangeHair(&Part("wig", false), 4);
  EXPECT_EQ(BoneNames(Worn(skin, SkinType::Hair)), (std::vector<std::string>{"Hips", "Spine", "Hand"}));
  EXPECT_EQ(skin.GetSkinBoneResId(SkinType::Hair), 4) << "the id is on record, the bones and mesh stay";
}

TEST_F(ClassicChangeSkinTest, WithFoldingThePartsFoldASecondLaterAndANewPartUnfoldsFirst) {
  ChangeSkin& skin = Actor();
  skin.exposedTransformStrIds = {0};
  skin.TryUseBoneOptimize();
  ActorRender& coat = Part("coat");
  skin.ChangeBody(&coat, 1);
  skin.ChangeFace(&Part("face"), 2);
  skin.ChangeHair(&Part("wig"), 3);
  // Every part is bound to Hand and Hips now, so those are the bones.
  Transform& hips = *skin.GetTransform().Find("Hips");
  // Six frames of 0.25 s make 1.5 s, enough to pass the one-second wait and leave a step in which
  // to fold.
  for (int frame = 0; frame < 6; ++frame) {
    Wait(0.25f);
    ChangeSkinBones::Upate();
  }
  EXPECT_TRUE(skin.IsBoneBeOptimized());
  EXPECT_TRUE(HierarchyOptimizer::IsFolded(hips));
  EXPECT_FALSE(HierarchyOptimizer::IsFolded(*skin.GetTransform().Find("Hips/Spine/Hand"))) << "exposed";

  // Id 1 is already on record for the body, so the change is skipped and the bones stay folded.
  skin.ChangeBody(&coat, 1);
  EXPECT_TRUE(skin.IsBoneBeOptimized()) << "the same part";
  // Id 6 is new. The bones have to be unfolded before the robe can be bound to them by name, and
  // the wait then starts over.
  skin.ChangeBody(&Part("robe"), 6);
  EXPECT_FALSE(HierarchyOptimizer::IsFolded(hips));
  EXPECT_EQ(BoneNames(Worn(skin, SkinType::Body)), (std::vector<std::string>{"Hand", "-", "Hips"}));
  EXPECT_FALSE(skin.IsBoneBeOptimized()) << "waiting again";
}

TEST_F(ClassicChangeSkinTest, AnActorLeavesTheFoldingSetAndComesBack) {
  ChangeSkin& skin = Actor();
  Engine::ScriptState script;
  Engine::ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindClassicDress(globals);
  globals.Constant("skin", &skin);
  const auto run = [&](std::string_view text) {
    const Engine::Result<> ran = script.RunText(text);
    EXPECT_TRUE(ran) << ran.Error();
  };
  // The script side sees no skinBone, so a script can only pass nil here, and that must run
  // without an error.
  run("assert(skin.skinBone == nil, 'no script access') ChangeSkinBones.AddChangeSkin(nil)");
  skin.exposedTransformStrIds = {0};
  skin.TryUseBoneOptimize();
  skin.ChangeBody(&Part("coat"), 1);
  skin.ChangeFace(&Part("face"), 2);
  skin.ChangeHair(&Part("wig"), 3);
  // Upate is left out, so the actor becomes due but is not folded yet. Two frames of 0.75 s pass
  // the one-second mark; the third is slack.
  for (int frame = 0; frame < 3 && !ChangeSkinBones::IsWaiting(skin.GetSkinBone()); ++frame) Wait(0.75f);
  ASSERT_TRUE(ChangeSkinBones::IsWaiting(skin.GetSkinBone())) << "due a second after the last part";

  run("assert(skin.skinBone == nil) ChangeSkinBones.RemoveChangeSkin(nil)");
  ASSERT_TRUE(ChangeSkinBones::IsWaiting(skin.GetSkinBone())) << "nil takes nothing out";
  ChangeSkinBones::RemoveChangeSkin(skin.GetSkinBone());
  EXPECT_FALSE(ChangeSkinBones::IsWaiting(skin.GetSkinBone()));
  // A step taken while the actor is out of the set must leave it unfolded.
  ChangeSkinBones::Upate();
  EXPECT_FALSE(skin.IsBoneBeOptimized());
  ChangeSkinBones::AddChangeSkin(skin.GetSkinBone());
  // Adding it twice must count once: a single step folds the actor and leaves nothing waiting.
  ChangeSkinBones::AddChangeSkin(skin.GetSkinBone());
  ChangeSkinBones::Upate();
  EXPECT_TRUE(skin.IsBoneBeOptimized()) << "put back once, folded in the next step";
  EXPECT_FALSE(ChangeSkinBones::IsWaiting(skin.GetSkinBone()));
}

TEST_F(ClassicChangeSkinTest, AWholeBodyChangeComesInALaterFrameAndARestartDropsIt) {
  ChangeSkin& skin = Actor();
  ActorRender& coat = Part("coat");
  ChangeSkinBones::ChangeSkinAllPartAsync(&skin, &coat, nullptr, &coat, 1, 1, 1);
  ChangeSkinBones::Upate();
  // Index 1 tells whether a part was applied: "-" is the coat's Tail, which the actor lacks, while
  // "Spine" is the actor's original binding.
  EXPECT_EQ(BoneNames(Worn(skin, SkinType::Body))[1], "-");
  EXPECT_EQ(BoneNames(Worn(skin, SkinType::Face))[1], "Spine") << "no face part";

  ChangeSkin& other = Actor();
  ChangeSkinBones::ChangeSkinAllPartAsync(&other, &coat, &coat, &coat, 1, 1, 1);
  // Stopping the game empties the queue, so the following step finds no change for the second
  // actor.
  ChangeSkinBones::OnGameStop();
  ChangeSkinBones::Upate();
  EXPECT_EQ(BoneNames(Worn(other, SkinType::Body))[1], "Spine");

  ChangeSkinBones::ChangeSkinAllPartAsync(&other, &coat, &coat, &coat, 1, 1, 1);
  Destroy(&coat.GetObject());
  // Destroy takes effect with the frame, so the queued change meets a part that no longer exists
  // when its turn comes.
  RunFrames();
  ChangeSkinBones::Upate();
  EXPECT_EQ(BoneNames(Worn(other, SkinType::Body))[1], "Spine") << "the part went before its turn";
  // Queue items are pooled, and a dropped change must hand its item back just as an applied one
  // does.
  EXPECT_EQ(ChangeSkinBones::GetCounts().itemsLent, 0);
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

/// A streamed classic actor whose body's mesh comes through its mesh attachment, and a coat whose mesh has not been
/// downloaded yet: a change of body waits for it with the body hidden.
class StreamedChangeSkinTest : public ScenePoolTest {
 protected:
  StreamedChangeSkinTest() {
    SystemInfos::s_isAssetBundle = true;
    // Builds the entity text for a model with one heroBody renderer. Doubled braces are literal
    // ones for fmt, and `extra` is put after the last component, so it must start with a comma
    // when it is not empty.
    const auto dressable = [](std::string_view mesh, std::string_view extra) {
      return fmt::format(R"({{"components": {{"Transform": {{}},
          "MeshAttach": {{"meshs": [{{"renderer": "./heroBody", "guidStrId": "{}"}}]}},
          "MaterialAttach": {{"renderers": [{{"renderer": "./heroBody", "materialId": "skin.mat"}}]}},
          "ActorRender": {{"meshAttach": ".", "materialAttach": ".",
            "rendererItems": [{{"renderer": "./heroBody", "pbrMaterialId": "skin.mat", "uiMaterialId": "skin.mat"}}]}}
          {}}},
        "children": [{{"name": "heroBody", "components": {{"Transform": {{}}, "SkinnedMeshRenderer": {{}}}}}}]}})",
                         mesh, extra);
    };
    // Each model has a mesh of its own, so the mesh's name shows whose body is worn, and the
    // coat's and cloak's meshes are still to be fetched when their change is made.
    Start({
        {"content/near/near.mesh.json", R"({"shape": "Sphere"})"},
        {"content/middle/middle.mesh.json", R"({"shape": "Cylinder"})"},
        {"content/far/far.mesh.json", R"({"shape": "Box"})"},
        {"content/skin/skin.png", PngFile(8, 8)},
        {"content/hero/skin.mat.json",
         R"({"shader": "Shaders/Quorvel/Actor", "properties": {"_MainTex": "skin.png"}})"},
        {"content/hero/hero.entity.json", dressable("near.mesh", R"(, "ChangeSkin": {})")},
        {"content/hero/coat.entity.json", dressable("far.mesh", "")},
        {"content/hero/cloak.entity.json", dressable("middle.mesh", "")},
    });
  }
  ~StreamedChangeSkinTest() override {
    ChangeSkinBones::OnGameStop();
    // The flag is static and would otherwise stay on for tests that expect it off.
    SystemInfos::s_isAssetBundle = false;
  }

  SceneObject& Model(std::string_view name) {
    auto& prefab = LoadAsset<ObjectTemplate>("hero", fmt::format("{}.prefab", name));
    // Called on the prefab's root before it is copied, so that the instance is made from a root
    // that has its shared materials.
    prefab.Root()->GetComponent<MaterialAttach>()->CreateSharedMaterials();
    return *Instantiate(*prefab.Root());
  }
  static std::string Shown(const SkinnedMeshRenderer& body) { return body.sharedMesh ? body.sharedMesh->Name() : ""; }
  // The reasons for hiding are bits of one mask. Testing the Mesh bit alone keeps a renderer
  // hidden for another reason from passing as one that waits for its mesh.
  static bool HiddenForItsMesh(SkinnedMeshRenderer& body) {
    return RendererVisibles::GetForceRenderingOffReason(&body) & (1 << int(RendererVisibles::RenderingReason::Mesh));
  }
};

TEST_F(StreamedChangeSkinTest, APartStillDownloadingShowsOnArrivalAndARestartInBetweenLeavesNoWaitingLoad) {
  SceneObject& hero = Model("hero");
  hero.SetActive(true);
  auto& body = *hero.GetComponentInChildren<SkinnedMeshRenderer>();
  // The actor's own mesh has to be in and shown first, or the hiding checked below could be left
  // over from its first load.
  ASSERT_TRUE(Await([&] { return Shown(body) == "near" && !HiddenForItsMesh(body); }));

  SceneObject& coat = Model("coat");  // never shown itself, so its mesh is not asked for
  hero.GetComponent<ChangeSkin>()->ChangeBody(coat.GetComponent<ActorRender>(), 5);
  EXPECT_TRUE(HiddenForItsMesh(body)) << "while the coat's mesh downloads";
  EXPECT_NE(Shown(body), "far");
  ASSERT_TRUE(Await([&] { return Shown(body) == "far" && !HiddenForItsMesh(body); }));

  SceneObject& cloak = Model("cloak");
  hero.GetComponent<ChangeSkin>()->ChangeBody(cloak.GetComponent<ActorRender>(), 6);
  // Proves that the cloak's load is still open at this point; without that the restart below would
  // have nothing to interrupt.
  ASSERT_TRUE(HiddenForItsMesh(body));
  // The game's stop gives its objects back to their pools, before the pools themselves stop.
  for (SceneObject* model : {&hero, &coat, &cloak}) DestroyImmediate(model);
  ChangeSkinBones::OnGameStop();
  Restart();
  ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
  // Downloads have ended by now; a few more frames let what follows from them run before the
  // counts are read.
  RunFrames(5, kSecondsWhileWaiting);
  EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount + WebGLAssetPools::totalPoolWaitDownloadCount, 0);
}

}  // namespace
}  // namespace Quorvel
