/*
 * Draws a bar bound to two bones and compares the bent result on the GPU with the same pose baked
 * on the CPU, then feeds the skinning code missing, surplus and damaged bone data. The tests start
 * from the mesh that the fixture builds, whose bind poses fix where the bones stand at rest. In
 * the drawing test an Animator has to pose the bones in a first frame before the mesh is baked
 * from them. The remaining tests overwrite the bone list or the vertex arrays and check what
 * drawing, baking or loading from an archive makes of them.
 */
#include <functional>
#include <limits>

#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "tests/support/pixel_test.h"

namespace Engine {
namespace {

class SkinningTest : public PixelTest {
 protected:
  // Has to stay even: only then does a row of vertices lie exactly at the joint, here row 4 at y =
  // 8 + 4 * 5 = 28. The top row lies at y = 48.
  static constexpr int kRows = 8;
  static constexpr float kBottom = 8;
  static constexpr float kRowHeight = 5;

  /// A bar of kRows rows of quads, from x 28 to 36, standing on a bone at its foot, with a second bone halfway up
  /// that takes over the upper half; the row at the joint is shared between the two.
  Mesh* MakeBar() {
    auto* mesh = New<Mesh>();
    std::vector<Vector3> positions;
    std::vector<Vector4> bones;
    std::vector<Vector4> weights;
    for (int row = 0; row <= kRows; ++row) {
      const float y = kBottom + row * kRowHeight;
      const float upper = row < kRows / 2 ? 0.f : row == kRows / 2 ? 0.5f : 1.f;
      for (const float x : {28.f, 36.f}) {
        positions.push_back({x, y, 0});
        // Slot 0 names the upper bone and slot 1 the lower, so the first weight is the upper
        // bone's share. Row 3 gets weights 0 and 1, row 4 gets 0.5 and 0.5, row 5 gets 1 and 0.
        // The last two slots name bone 0 but weigh nothing.
        bones.push_back({1, 0, 0, 0});
        weights.push_back({upper, 1 - upper, 0, 0});
      }
    }
    std::vector<uint32_t> indices;
    for (uint32_t row = 0; row < kRows; ++row) {
      // Each row adds a left and a right vertex, so row 1 starts at vertex 2 and its quad becomes
      // the triangles 2, 4, 3 and 3, 4, 5. The vertices of row kRows only close the last quad.
      const uint32_t a = row * 2;
      indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    mesh->SetPositions(positions);
    mesh->SetBoneWeights(bones, weights);
    mesh->SetIndices(indices);
    const Vector3 joint{32, kBottom + kRows / 2 * kRowHeight, 0};
    // A bind pose undoes the bone's rest placement, so a bone standing at (32, 8) or (32, 28)
    // leaves its vertices where they are. Tests that pose the bar must place their bones at these
    // points, in this order.
    const std::vector<Matrix4x4> bindposes = {Inverse(Matrix4x4::Translate({32, kBottom, 0})),
                                              Inverse(Matrix4x4::Translate(joint))};
    mesh->SetBindposes(bindposes);
    return mesh;
  }

  Material* TwoSided(Color color) {
    Material* material = Unlit(color);
    material->SetFloat("_Cull", 0);
    return material;
  }
};

/// Every pixel of one picture has its colour within one pixel of the same place in the other.
testing::AssertionResult WithinAPixel(const Picture& a, const Picture& b) {
  const auto near = [](const Picture& picture, int x, int y, Color32 colour) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        // At the border the search stays inside the picture and looks at edge pixels again.
        const int px = std::clamp(x + dx, 0, picture.width - 1);
        const int py = std::clamp(y + dy, 0, picture.height - 1);
        if (picture.pixels[static_cast<size_t>(py) * picture.width + px] == colour) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Color32 colour = a.pixels[static_cast<size_t>(y) * a.width + x];
      if (!near(b, x, y, colour)) return testing::AssertionFailure() << "differs at " << x << ", " << y;
    }
  }
  return testing::AssertionSuccess();
}

TEST_F(SkinningTest, TheShaderBendsTheMeshAsTheCpuDoes) {
  AddPixelCamera();
  auto* root = New<SceneObject>("Figure");
  auto* foot = New<SceneObject>("Foot");
  auto* knee = New<SceneObject>("Knee");
  foot->GetTransform().SetParent(&root->GetTransform());
  foot->GetTransform().SetLocalPosition({32, kBottom, 0});
  knee->GetTransform().SetParent(&foot->GetTransform());
  knee->GetTransform().SetLocalPosition({0, kRows / 2 * kRowHeight, 0});

  // A clip that bends the knee by 60 degrees about the view axis.
  auto* bend = New<AnimationClip>();
  const Quaternion bent = Quaternion::Euler(0, 0, 60);
  std::vector<ClipCurve> curves;
  const float parts[] = {bent.x, bent.y, bent.z, bent.w};
  const char* names[] = {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"};
  // The path starts below the object that holds the Animator, so "Figure" is not part of it. Both
  // keys hold the same value, which keeps the bend equal in the two frames that are compared.
  for (int i = 0; i < 4; ++i) curves.push_back({"Foot/Knee", names[i], {{{0, parts[i]}, {1, parts[i]}}}});
  bend->SetCurves(std::move(curves));
  auto* controller = New<AnimatorController>();
  controller->layers.push_back({.name = "Base", .states = {{.name = "Bend", .motion = bend}}});
  root->AddComponent<Animator>()->SetRuntimeController(controller);

  auto* skin = New<SceneObject>("Skin");
  skin->GetTransform().SetParent(&root->GetTransform());
  auto* skinned = skin->AddComponent<SkinnedMeshRenderer>();
  skinned->sharedMesh = MakeBar();
  // The order must follow the bind poses: the foot is bone 0, the knee bone 1.
  Transform* bones[] = {&foot->GetTransform(), &knee->GetTransform()};
  skinned->SetBones(bones);
  skinned->SetSharedMaterial(TwoSided(Color::White()));
  const Picture onGpu = DrawFrame();

  // The top of the bar leans to the left: no longer straight above the foot.
  EXPECT_TRUE(PixelIs(32, 45, Color::Black()));
  EXPECT_TRUE(PixelIs(32, 12, Color::White()));
  // Seen from the knee at (32, 28) this point is (-12, 8). Turned back by 60 degrees it is about
  // (0.9, 14.4), inside the upper half, which is 4 wide to each side and 20 high.
  EXPECT_TRUE(PixelIs(20, 36, Color::White()));

  auto* baked = New<Mesh>();
  // Baking comes after the first frame because that frame lets the Animator turn the knee.
  skinned->BakeMesh(*baked);
  // Otherwise the skinned bar would still be drawn in the second picture and could hide a wrong
  // bake.
  skinned->forceRenderingOff = true;
  auto* copy = New<SceneObject>("Baked");
  copy->AddComponent<MeshFilter>()->sharedMesh = baked;
  copy->AddComponent<MeshRenderer>()->SetSharedMaterial(TwoSided(Color::White()));
  const Picture onCpu = DrawFrame();
  EXPECT_TRUE(WithinAPixel(onGpu, onCpu));
  EXPECT_TRUE(WithinAPixel(onCpu, onGpu));
}

TEST_F(SkinningTest, MissingBonesLeaveTheMeshAtRestAndSpareOnesAreIgnored) {
  AddPixelCamera();
  auto* skin = New<SceneObject>("Skin");
  auto* skinned = skin->AddComponent<SkinnedMeshRenderer>();
  skinned->sharedMesh = MakeBar();
  Transform* none[] = {nullptr, nullptr};
  skinned->SetBones(none);
  skinned->SetSharedMaterial(TwoSided(Color::White()));
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 45, Color::White()));  // Straight up, as at rest.

  // A pooled bone array is longer than the mesh needs: the slots past its bind poses move nothing.
  std::vector<Transform*> spare(100, nullptr);
  skinned->SetBones(spare);
  EXPECT_EQ(skinned->Bones().size(), 100u);
  std::vector<Matrix4x4> matrices;
  skinned->SkinMatrices(matrices);
  // The matrix count follows the two bind poses, not the 100 bone slots.
  EXPECT_EQ(matrices.size(), skinned->sharedMesh->Bindposes().size());
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 45, Color::White()));
}

// NaN fails every ordered comparison, so a check that only asks whether a value is too small or
// too large lets it pass.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// The undamaged case is the control: it shows that the trip through the archive works, so a
// refused mesh is refused for its damage. Some damaged bone indices sit in slots of zero weight,
// such as `b[1].w`, and must be refused all the same. With two bind poses, index 2 is the first
// one out of range.
TEST_F(SkinningTest, AMeshWithDamagedNumbersOrBonesIsRefusedWhenRead) {
  AllowLog("cannot be read");
  using Damage =
      std::function<void(std::vector<Vector3>&, std::vector<Vector4>&, std::vector<Vector4>&, std::vector<Matrix4x4>&)>;
  const struct {
    const char* why;
    Damage damage;
  } cases[] = {
      {"sound", [](auto&, auto&, auto&, auto&) {}},
      {"a position that is no number", [](auto& p, auto&, auto&, auto&) { p[3].y = kNan; }},
      {"an absurd position", [](auto& p, auto&, auto&, auto&) { p[5].x = 1e8f; }},
      {"an infinite weight", [](auto&, auto&, auto& w, auto&) { w[2].x = std::numeric_limits<float>::infinity(); }},
      {"a bone index far below zero", [](auto&, auto& b, auto&, auto&) { b[1].x = -1.7e38f; }},
      {"a bone index that is no number", [](auto&, auto& b, auto&, auto&) { b[1].w = kNan; }},
      {"a bone beyond the bind poses", [](auto&, auto& b, auto&, auto&) { b[0].y = 2; }},
      {"a bind pose that is no number", [](auto&, auto&, auto&, auto& m) { m[1].columns[3].x = kNan; }},
  };
  for (const auto& [why, damage] : cases) {
    Mesh* mesh = MakeBar();
    std::vector<Vector3> positions(mesh->Positions().begin(), mesh->Positions().end());
    std::vector<Vector4> bones(mesh->BoneIndices().begin(), mesh->BoneIndices().end());
    std::vector<Vector4> weights(mesh->BoneWeights().begin(), mesh->BoneWeights().end());
    std::vector<Matrix4x4> bindposes(mesh->Bindposes().begin(), mesh->Bindposes().end());
    damage(positions, bones, weights, bindposes);
    mesh->SetPositions(positions);
    mesh->SetBoneWeights(bones, weights);
    mesh->SetBindposes(bindposes);
    ArchiveWriter writer("models");
    writer.Add("bar.mesh", *mesh);
    Archive* archive = *Archive::Open(*writer.Finish());
    // Compared as a string_view, since `==` on two char pointers would compare addresses.
    const bool isSound = std::string_view(why) == "sound";
    EXPECT_EQ(archive->Load<Mesh>("bar.mesh") != nullptr, isSound) << why;
    archive->Unload(true);
  }
  // One line for each damaged case, seven for the eight cases, so the sound mesh must not log.
  EXPECT_EQ(CountLog("cannot be read"), std::size(cases) - 1);
}

TEST_F(SkinningTest, BakingSkipsBoneIndicesThatNameNoBone) {
  auto* foot = New<SceneObject>("Foot");
  auto* skinned = New<SceneObject>("Skin")->AddComponent<SkinnedMeshRenderer>();
  Mesh* mesh = MakeBar();
  std::vector<Vector4> bones(mesh->BoneIndices().begin(), mesh->BoneIndices().end());
  // Both slots that carry weight name no bone here. The huge values are finite but fit no int, and
  // converting them or NaN to one is undefined in C++, so the range has to be checked on the
  // float.
  bones[1] = {-1.7e38f, kNan, 0, 0};
  bones[2] = {1e30f, 2, 0, 0};
  mesh->SetBoneWeights(bones, std::vector<Vector4>(bones.size(), {0.5f, 0.5f, 0, 0}));
  skinned->sharedMesh = mesh;
  // The foot is not placed at its bind position, so a bad index that fell back to bone 0 would
  // shift its vertex by (-32, -8) and be noticed.
  Transform* list[] = {&foot->GetTransform(), &foot->GetTransform()};
  skinned->SetBones(list);
  auto* baked = New<Mesh>();
  skinned->BakeMesh(*baked);
  // Stops the test here if the counts differ, before the positions are indexed.
  ASSERT_EQ(baked->VertexCount(), mesh->VertexCount());
  for (int i : {1, 2}) EXPECT_EQ(baked->Positions()[i], mesh->Positions()[i]) << "a vertex of no bone stays at rest";
}

}  // namespace
}  // namespace Engine
