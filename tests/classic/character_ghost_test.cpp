#include "classic/actors/character_ghost.h"

#include "classic/actors/actor_anim_controller.h"
#include "classic/actors/actor_render.h"
#include "entity/creation/game_objects.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "pools/meshes/bake_mesh_pools.h"
#include "pools/templates/prefab_pools.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

const PropertyId kAlphaMultiplier = "_AlphaMultiplier";

/// A classic actor whose body is a skinned renderer named "Body", and the ghost template of type 1.
class CharacterGhostTest : public ScenePoolTest {
 protected:
  CharacterGhostTest() {
    Start({
        {"content/misc/roleghost_prefab/ghost.mat.json", R"({"shader": "Shaders/Quorvel/Actor"})"},
        {"content/misc/roleghost_prefab/roleghost_1.entity.json", R"({"components": {"Transform": {},
          "MeshFilter": {}, "MeshRenderer": {},
          "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "ghost.mat"}]}}})"},
    });
    PrefabPools::Instance().Initialize();
    GameObjects::Initialize();
    bakes.Initialize();
    templates = Fetch("misc/roleghost_prefab").bundle;  // Downloaded before the dash, as a game does.
    wasAssetBundle_ = std::exchange(SystemInfos::s_isAssetBundle, false);  // The controller never initialises.
  }
  ~CharacterGhostTest() override {
    if (actor) DestroyImmediate(actor.Get());
    GameObjects::OnGameStop();
    PrefabPools::Instance().OnGameStop();
    bakes.OnGameStop();
    SystemInfos::s_isAssetBundle = wasAssetBundle_;
  }

  void OnFrame() override {
    ScenePoolTest::OnFrame();
    PrefabPools::Instance().Update();
    GameObjects::Update();
    bakes.Update();
  }

  CharacterGhost& MakeActor(std::string_view bodyName) {
    actor = New<SceneObject>("hero");
    auto* body = New<SceneObject>(std::string(bodyName));
    body->GetTransform().SetParent(&actor->GetTransform());
    body->GetTransform().SetLocalPosition({0, 1, 0});
    auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
    mesh = New<Mesh>();
    const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetPositions(corners);
    skinned->sharedMesh = mesh;
    actor->AddComponent<ActorRender>()->renderList.push_back({.renderer = skinned});
    actor->AddComponent<ActorAnimController>()->SetSetting(New<ActorAnimControllerSetting>());
    ghostRoot = New<SceneObject>("ghosts");
    CharacterGhost& ghost = *CharacterGhost::Bind(actor.Get());
    ghost.SetRoot(&ghostRoot->GetTransform());
    RunFrames(50);  // It finds its body when it starts; and a game has run for a while before a dash.
    return ghost;
  }

  static int ShownCount(const CharacterGhost& ghost) {
    int shown = 0;
    for (const auto& item : ghost.Ghosts()) shown += item->gameObj && item->gameObj->ActiveSelf();
    return shown;
  }

  BakeMeshPools& bakes = BakeMeshPools::Instance();
  Ref<SceneObject> actor;
  Ref<SceneObject> ghostRoot;
  Ref<Mesh> mesh;
  Ref<Archive> templates;
  bool wasAssetBundle_ = false;
};

TEST_F(CharacterGhostTest, ARunShowsAGhostEachIntervalFadesThemAndHidesAllAtItsEnd) {
  CharacterGhost& ghost = MakeActor("Body");
  ASSERT_EQ(ghost.GetGhostBakeRenderer(), actor->GetComponentInChildren<SkinnedMeshRenderer>());
  ghost.ShowGhost(1, 5, 1, 0.2f);
  const float start = SRPTime::GetFrameTime();
  std::vector<float> shownAt;
  while (ghost.IsRunning()) {
    const size_t before = ghost.Ghosts().size();
    actor->GetTransform().SetPosition({static_cast<float>(before), 0, 0});  // Dashing along x.
    RunFrames(1, 0.01f);
    if (ghost.Ghosts().size() > before) shownAt.push_back(SRPTime::GetFrameTime() - start);
    if (ghost.Ghosts().size() > before && shownAt.size() == 2) {
      ASSERT_TRUE(ghost.Ghosts()[0]->material);
      // The first ghost, shown about 0.2 s ago, is half faded at the default speed.
      EXPECT_NEAR(ghost.Ghosts()[0]->material->GetFloat(kAlphaMultiplier), 0.5f, 0.05f);
    }
  }
  ASSERT_EQ(shownAt.size(), 4u) << "one fewer than the run's number: the run ends with the fifth's interval";
  EXPECT_NEAR(shownAt[0], 0.01f, 1e-4f) << "at the first frame";
  for (size_t i = 1; i < shownAt.size(); ++i) {
    EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 0.205f, 0.006f) << "an interval, or the frame after it: " << i;
  }
  EXPECT_NEAR(SRPTime::GetFrameTime() - start, 0.8f, 0.015f);
  EXPECT_EQ(ShownCount(ghost), 0);
  const auto& first = *ghost.Ghosts()[0];
  EXPECT_EQ(first.gameObj->GetTransform().Parent(), &ghostRoot->GetTransform());
  EXPECT_EQ(first.position, Vector3(0, 1, 0));
  EXPECT_EQ(first.gameObj->GetComponent<MeshFilter>()->sharedMesh, first.bakeMesh);
  EXPECT_EQ(bakes.GetMeshCount(), 4);

  // A second run shows the same objects at the new places. The body wears the same mesh, so the first run's bake,
  // its pose with it, is shown again; a ghost that is shown on another mesh is baked anew.
  const SceneObject* firstObject = first.gameObj.Get();
  const Vector3 moved[] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
  mesh->SetPositions(moved);
  actor->GetTransform().SetPosition({10, 0, 0});
  ghost.ShowGhost(1, 3, 1, 0.2f);
  RunFrames(1, 0.01f);
  EXPECT_EQ(ShownCount(ghost), 1);
  EXPECT_EQ(first.gameObj.Get(), firstObject);
  EXPECT_EQ(first.position, Vector3(10, 1, 0));
  EXPECT_EQ(first.gameObj->GetTransform().Position(), Vector3(10, 1, 0));
  ASSERT_TRUE(first.bakeMesh);
  EXPECT_EQ(first.gameObj->GetComponent<MeshFilter>()->sharedMesh, first.bakeMesh);
  EXPECT_EQ(first.bakeMesh->Positions()[2], Vector3(0, 1, 0)) << "the pose of the first run";
  EXPECT_EQ(ghost.Ghosts().size(), 4u);
  EXPECT_EQ(bakes.GetMeshCount(), 4) << "no new mesh for it";

  auto* body = actor->GetComponentInChildren<SkinnedMeshRenderer>();
  body->sharedMesh = New<Mesh>();
  body->sharedMesh->SetPositions(moved);
  RunFrames(21, 0.01f);
  const auto& second = *ghost.Ghosts()[1];
  ASSERT_TRUE(second.bakeMesh);
  EXPECT_EQ(second.orignalMesh.Get(), body->sharedMesh.Get());
  EXPECT_EQ(second.bakeMesh->Positions()[2], Vector3(0, 3, 0)) << "baked anew on the new mesh";
  EXPECT_EQ(second.gameObj->GetComponent<MeshFilter>()->sharedMesh, second.bakeMesh);

  // Disabling gives every ghost back: its object, its bake and its material clone.
  ghost.SetEnabled(false);
  EXPECT_TRUE(ghost.Ghosts().empty());
  EXPECT_EQ(GameObjects::GetStatistics().goCount - GameObjects::GetStatistics().goCountInPool, 0);
  RunFrames(1);
  Mesh* baked = nullptr;
  EXPECT_GT(bakes.GetBakeMesh(actor->GetComponentInChildren<SkinnedMeshRenderer>(), baked), 0);
  EXPECT_EQ(bakes.GetMeshCount(), 4) << "a released bake is handed out again";
}

TEST_F(CharacterGhostTest, WithoutABodyOrAnAnimationControllerNothingIsShown) {
  CharacterGhost& bodiless = MakeActor("npcBody");
  EXPECT_EQ(bodiless.GetGhostBakeRenderer(), nullptr);
  bodiless.ShowGhost(1, 5, 1, 0.2f);
  RunFrames(60, 0.01f);
  EXPECT_TRUE(bodiless.Ghosts().empty());
  DestroyImmediate(actor.Get());

  CharacterGhost& ghost = MakeActor("Body");
  DestroyImmediate(actor->GetComponent<ActorAnimController>());
  ghost.ShowGhost(1, 5, 1, 0.2f);
  RunFrames(60, 0.01f);
  EXPECT_TRUE(ghost.Ghosts().empty());
}

// Whether the controller has a setting, or its clips are in, does not matter: only that there is one.
TEST_F(CharacterGhostTest, AnyAnimationControllerWillDo) {
  CharacterGhost& ghost = MakeActor("Body");
  actor->GetComponent<ActorAnimController>()->SetSetting(nullptr);
  ghost.ShowGhost(1, 5, 1, 0.2f);
  RunFrames(1, 0.01f);
  EXPECT_EQ(ghost.Ghosts().size(), 1u);
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

using ActorOfTheRuntime = SceneTest;

// The ghosts trail a classic actor render: an actor that the entity runtime built has none on its object.
TEST_F(ActorOfTheRuntime, GhostsDoNotTrailAnActorOfTheRuntime) {
  RGUINode& actor = Build(R"({"name": "hero", "components": {"Transform": {}, "ActorRender": {}},
      "children": [{"name": "Body", "components": {"Transform": {}}}]})");
  auto* body = At(actor, "Body").GetGameObject()->AddComponent<SkinnedMeshRenderer>();
  ComAt<RGUIActorRender>(actor, "", ComType::ActorRender).renderList.push_back({.renderer = body});
  CharacterGhost& ghost = *CharacterGhost::Bind(actor.GetGameObject());
  RunFrames(2);
  EXPECT_EQ(ghost.GetGhostBakeRenderer(), nullptr);

  ghost.ShowGhost(1, 5, 1, 0.2f);
  RunFrames(60, 0.01f);
  EXPECT_TRUE(ghost.Ghosts().empty());
}

}  // namespace
}  // namespace Quorvel
