/*
 * Builds actors with skinned renderers, switches them on and off at set times, and compares the
 * skin profile's table. Enabling and destroying an actor reaches the profile through the hub's
 * hooks, so the hub must be open and the profile started for them to be heard. An actor is a live
 * item until it is destroyed, and its active time is folded into a row shared by actors of the
 * same name and renderer position. Reports can be taken at any moment and must not count a stretch
 * twice.
 */
#include "profiling/profiles/rendering/skin_profile.h"

#include "classic/actors/actor_render.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/objects/scene_object.h"
#include "pools/materials/material_attach.h"
#include "tests/profiling/loopback_reports.h"

namespace Quorvel {
namespace {

using Engine::Mesh;

/// Real classic actors whose skinned renderers carry meshes of known triangle counts; the registry's hooks reach the
/// profile through the open hub.
class SkinProfile : public LoopbackReports {
 protected:
  SkinProfile() {
    WebGLProfiles::OpenProfile();
    Profile().Start();
  }

  // Looks the profile up on each call and keeps no reference, since one test closes the hub and
  // opens it again midway.
  static WebGLSkinProfile& Profile() { return WebGLProfiles::Get<WebGLSkinProfile>(); }

  Mesh* MeshOf(std::string_view name, int triangles) {
    auto* mesh = New<Mesh>();
    mesh->SetName(name);
    // Three indices make a triangle. Their values are all zero, as the profile needs the number of
    // triangles and not their shape.
    mesh->SetIndices(std::vector<uint32_t>(static_cast<size_t>(triangles) * 3, 0));
    return mesh;
  }

  /// An inactive actor named `name` with one skinned renderer a mesh, in order.
  ActorRender& Actor(std::string_view name, std::vector<std::pair<std::string_view, Mesh*>> parts) {
    auto* root = New<SceneObject>(name);
    root->SetActive(false);
    auto* render = root->AddComponent<ActorRender>();
    render->materialAttach = root->AddComponent<MaterialAttach>();
    for (const auto& [partName, mesh] : parts) {
      auto* part = New<SceneObject>(partName);
      part->GetTransform().SetParent(&root->GetTransform(), false);
      auto* renderer = part->AddComponent<SkinnedMeshRenderer>();
      renderer->sharedMesh = mesh;
      // The place in this list is the renderer's position, by which actors of one name share their
      // rows.
      render->renderList.push_back({.renderer = renderer});
    }
    return *render;
  }

  std::string Report() {
    EXPECT_TRUE(Answered([&](ProfileCallback done) { Profile().Stop(std::move(done)); }));
    return Kept("dev_skin.csv");
  }

  static constexpr std::string_view kHeader =
      "power, abName, assetName, skinName, meshName, totalActiveTime(s), triangleCount, triangleCountLod1, "
      "triangleCountLod2\n";
};

TEST_F(SkinProfile, FoldsEachRendererPositionOfAGroupWithItsLevelsAndActiveTime) {
  // The level is read from the end of the mesh name: "_lod1" fills the Lod1 column, "_lod2" the
  // Lod2 column, and a plain name the first. The meshName column shows the name without that
  // ending.
  Mesh* body = MeshOf("body", 2000);
  Mesh* bodyLod1 = MeshOf("body_lod1", 800);
  Mesh* cape = MeshOf("cape_lod2", 50);
  // Two bosses of one group: position 0 sees both levels of the body, position 1 the cape.
  ActorRender& first = Actor("Boss(Clone)", {{"Body", bodyLod1}, {"Cape", cape}});
  ActorRender& second = Actor("Boss(Clone)", {{"Body", body}, {"Cape", cape}});
  // The text before '#' becomes abName and the rest assetName, without ".prefab" and "(Clone)". A
  // name without '#' gets "-" as its abName.
  ActorRender& packed = Actor("actors/guard#guard.prefab(Clone)", {{"Guard", MeshOf("guard", 40)}});
  ActorRender& bare = Actor("Crate", {});

  SetFrameTime(100.0);
  first.GetObject().SetActive(true);
  bare.GetObject().SetActive(true);
  SetFrameTime(130.0);
  first.GetObject().SetActive(false);
  first.GetObject().SetActive(true);  // enabled twice, 30 s each
  SetFrameTime(160.0);
  DestroyImmediate(&first.GetObject());
  second.GetObject().SetActive(true);
  packed.GetObject().SetActive(true);
  SetFrameTime(220.5);  // 60.5 s more: rounds to the even neighbour
  DestroyImmediate(&second.GetObject());
  SetFrameTime(250.0);

  // The first boss was active from 100 to 160 and the second from 160 to 220.5, together 120 s in
  // the table. The guard, still alive, counts from 160 to 250, so a report also takes in actors
  // that have not ended.
  EXPECT_EQ(Report(), std::string(kHeader) +
                          "2.0, -, Boss, Body, body, 120, 2000, 800, -\n"
                          "1.6, -, Boss, Cape, cape, 120, -, -, 50\n"
                          "1.2, actors/guard, guard, Guard, guard, 90, 40, -, -\n");
  EXPECT_EQ(Profile().LiveItems(), 2u) << "the guard and the crate, which never gets a record";
}

TEST_F(SkinProfile, ActorsDestroyedWhileClosedAreDroppedAndAReportFoldsOnlyNewTime) {
  ActorRender& hero = Actor("Hero", {{"Body", MeshOf("hero", 500)}});
  ActorRender& ghost = Actor("Ghost", {{"Body", MeshOf("ghost", 300)}});
  ActorRender& late = Actor("Late", {{"Body", MeshOf("late", 100)}});
  SetFrameTime(10.0);
  hero.GetObject().SetActive(true);
  ghost.GetObject().SetActive(true);
  SetFrameTime(70.0);
  std::string summary;
  // A report made while the profile is open folds the 60 s from 10 to 70 and leaves the actors
  // running.
  EXPECT_TRUE(Answered([&](ProfileCallback done) { Profile().GenerateReport(summary, std::move(done)); }));
  EXPECT_EQ(summary, "\n【WebGLSkinProfile】\n待完善\n");
  EXPECT_EQ(Kept("dev_skin.csv"), std::string(kHeader) +
                                      "0.9, -, Hero, Body, hero, 60, 500, -, -\n"
                                      "0.9, -, Ghost, Body, ghost, 60, 300, -, -\n");

  SetFrameTime(100.0);
  EXPECT_EQ(Report(), std::string(kHeader) +
                          "1.3, -, Hero, Body, hero, 90, 500, -, -\n"
                          "1.3, -, Ghost, Body, ghost, 90, 300, -, -\n")
      << "30 s more each, not the first 60 again";
  // Closed: the ghost's destroy is not heard, nor the late actor's enable. Its item may not be read any more.
  DestroyImmediate(&ghost.GetObject());
  late.GetObject().SetActive(true);
  SetFrameTime(130.0);
  Profile().Start();
  SetFrameTime(160.0);
  // The hero gains 60 s, from the last fold at 100 to 160, so the closed stretch from 100 to 130
  // counts as well. The ghost keeps its 90 s though its item is gone, and the late actor has no
  // row because its enable was not heard.
  EXPECT_EQ(Report(), std::string(kHeader) +
                          "2.1, -, Hero, Body, hero, 150, 500, -, -\n"
                          "1.3, -, Ghost, Body, ghost, 90, 300, -, -\n");
  EXPECT_EQ(Profile().LiveItems(), 1u);
  // Destroyed while open, after a report: only the seconds since.
  Profile().Start();
  SetFrameTime(190.0);
  DestroyImmediate(&hero.GetObject());
  EXPECT_EQ(Profile().LiveItems(), 0u);
  // Adds the 30 s from 160 to 190 that the destroy folded in, 150 + 30, without uploading
  // anything.
  EXPECT_EQ(Profile().BuildReport(), std::string(kHeader) +
                                         "2.5, -, Hero, Body, hero, 180, 500, -, -\n"
                                         "1.3, -, Ghost, Body, ghost, 90, 300, -, -\n");
}

TEST_F(SkinProfile, TheHubPassesActorsOnOnlyWhileItIsOpen) {
  EXPECT_TRUE(WebGLProfiles::HasProfile(WebGLProfileType::WebGLSkinProfile));
  WebGLProfiles::OnGameStop();
  ActorRender& hero = Actor("Hero", {{"Body", MeshOf("hero", 500)}});
  hero.GetObject().SetActive(true);  // no listener: nothing reaches a profile
  WebGLProfiles::OpenProfile();
  Profile().Start();
  EXPECT_EQ(Profile().LiveItems(), 0u);
  // An actor that was enabled before the hub opened becomes known at its next enable, so it is
  // switched off and on.
  hero.GetObject().SetActive(false);
  hero.GetObject().SetActive(true);
  EXPECT_EQ(Profile().LiveItems(), 1u);
}

}  // namespace
}  // namespace Quorvel
