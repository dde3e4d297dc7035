/*
 * Checks how the actor registry picks a level of detail from the size of an actor on the screen,
 * and how its update pass walks the culling list. A fake actor notes each level it is given; the
 * fixture registers it, enables it and places it straight ahead of the main camera, so a test sets
 * the screen size mostly through the distance. A test switches culling on for an actor, which
 * measures it at once, and then calls Update by hand to run a pass. The registry is static state,
 * started and stopped around each test.
 */
#include "pools/materials/attach_groups.h"
#include "pools/meshes/mesh_attach_logic.h"
#include "render/actors/actor_render_interface.h"
#include "render/actors/web_gl_actors.h"
#include "tests/render/scene_test.h"

namespace Quorvel {
namespace {

/// An actor render that the registry can measure, with a mesh attachment that records the levels it is told.
class FakeActor final : public IActorRender, public IMeshAttach, public IMaterialAttach {
 public:
  explicit FakeActor(Vector3 extents, bool hasMaterials = true) : extents_(extents), hasMaterials_(hasMaterials) {
    object_ = New<SceneObject>("actor");
  }
  ~FakeActor() { DestroyImmediate(object_); }

  void SetUseMeshLODLevel(int) override {}
  void SetUseMaterialLODLevel(int) override {}
  void GetAttach(IMeshAttach*& mesh, IMaterialAttach*& material) override {
    mesh = this;
    material = hasMaterials_ ? this : nullptr;
  }
  SceneObject* GetGameObject() const override { return object_.Get(); }
  std::span<const Ref<SkinnedMeshRenderer>> GetSkinnedMeshRenderers() override { return {}; }
  Vector3 GetBoundExtents() override { return extents_; }
  int32_t GetUseLodLevel() const override { return level; }
  void TryDynamicEnable(int32_t lodLevel) override {
    level = lodLevel;
    ++changes;
  }

  void EnableMaterial(Material*, int32_t, bool) override {}
  void DisableMaterial(Material*, int32_t) override {}
  bool IsMaterialCanRendering(Material*) const override { return true; }
  void SetMemoryTag(MemoryTag) override {}

  int level = 0, changes = 0;
  Ref<SceneObject> object_;

 private:
  Vector3 extents_;
  bool hasMaterials_;
};

class ActorRegistry : public SceneTest {
 protected:
  ActorRegistry() {
    camera.GetObject().SetTag("MainCamera");
    camera.fieldOfView = 90;  // tan(45) = 1: the screen size is extent / distance.
    camera.GetTransform().SetPosition({0, 0, 0});
    WebGLActors::Initialize();
  }
  // This body runs before actors_ is destroyed, so the registry is stopped while the actors it was
  // given still exist.
  ~ActorRegistry() override { WebGLActors::OnGameStop(); }

  /// Registered, enabled and at `distance`.
  FakeActor& Add(float distance, Vector3 extents = {1, 1, 1}, bool hasMaterials = true) {
    auto& actor = *actors_.emplace_back(std::make_unique<FakeActor>(extents, hasMaterials));
    actor.object_->GetTransform().SetPosition({0, 0, distance});
    WebGLActors::AddActor(actor);
    WebGLActors::OnEnable(actor);
    return actor;
  }

  // Held by pointer, so the references that Add hands out stay valid when the vector grows.
  std::vector<std::unique_ptr<FakeActor>> actors_;
};

// A bias raises the level but not beyond 2, and it does not pull down a level the size has already
// put at 3: 0.5 with bias 5 gives 2, while 0.03 with bias 1 stays at 3.
TEST_F(ActorRegistry, TheLevelComesFromTheScreenSizeAndTheBiasUpToTwo) {
  struct Case {
    float size;
    int bias, level;
  };
  for (const auto& [size, bias, level] : {Case{0.5f, 0, 0},
                                          {0.3f, 0, 0},
                                          {0.2f, 0, 1},
                                          {0.1f, 0, 2},
                                          {0.04f, 0, 3},
                                          {0.5f, 1, 1},
                                          {0.1f, 1, 2},
                                          {0.03f, 1, 3},
                                          {0.5f, 5, 2}})
    EXPECT_EQ(WebGLActors::Actor::LevelFor(size, bias), level) << size << " " << bias;
}

TEST_F(ActorRegistry, OnlyActorsThatCanBeMeasuredAndAskForItChangeLevel) {
  FakeActor& near = Add(2);       // 0.5 of the screen
  FakeActor& far = Add(20);       // 0.05
  FakeActor& flat = Add(20, {});  // no extents
  FakeActor& bare = Add(20, {1, 1, 1}, false);
  for (FakeActor* actor : {&near, &far, &flat, &bare}) WebGLActors::SetIsUseLODCulling(*actor, true, 0);
  EXPECT_EQ(std::tuple(near.level, far.level, flat.level, bare.level), std::tuple(0, 2, 0, 0)) << "measured at once";
  far.object_->GetTransform().SetPosition({0, 0, 100});
  WebGLActors::Update();
  EXPECT_EQ(far.level, 3);
  EXPECT_EQ(std::tuple(flat.changes, bare.changes), std::tuple(0, 0));
  WebGLActors::SetIsUseLODCulling(far, false, 0);
  EXPECT_EQ(far.level, 0) << "off is level 0, however far";
}

TEST_F(ActorRegistry, APassMeasuresFiftyActorsAndWalksOnFromWhereItStopped) {
  for (int i = 0; i < 120; ++i) WebGLActors::SetIsUseLODCulling(Add(100), true, 0);
  // Switching culling on has already measured each actor, so the counters start again here. Level
  // 0 at distance 100, a size of 0.01, leaves each visit a change to make.
  for (auto& actor : actors_) actor->changes = 0, actor->level = 0;
  const auto changed = [&] {
    return std::ranges::count_if(actors_, [](const auto& actor) { return actor->changes > 0; });
  };
  WebGLActors::Update();
  EXPECT_EQ(changed(), 50);
  WebGLActors::Update();
  WebGLActors::Update();
  EXPECT_EQ(changed(), 120) << "the third pass reaches the end";

  FakeActor& again = *actors_[0];
  WebGLActors::OnDisable(again);
  WebGLActors::OnEnable(again);
  EXPECT_EQ(WebGLActors::CullingListCount(), 120u) << "in the list once";
  WebGLActors::OnDisable(again);
  // Three passes at 50 a pass are enough to reach each of the 120 entries.
  for (int i = 0; i < 3; ++i) WebGLActors::Update();
  EXPECT_EQ(WebGLActors::CullingListCount(), 119u) << "a disabled actor leaves at the pass's next visit";
  WebGLActors::OnDestroy(*actors_[1]);
  WebGLActors::RemoveActor(*actors_[1]);
  actors_[1].reset();
  for (int i = 0; i < 3; ++i) WebGLActors::Update();
  // The actor disabled above still counts as registered: 120 less the removed one is 119, and the
  // list lacks both, 118.
  EXPECT_EQ(std::tuple(WebGLActors::ActorCount(), WebGLActors::CullingListCount()), std::tuple(119u, 118u));
}

}  // namespace
}  // namespace Quorvel
