/*
 * Gives a sprite component new sprites, then none, and checks the mesh it builds and the
 * properties it sets on the renderer beside it. The mesh belongs to the component and is refilled
 * for a new sprite, while the material is shared between all such components. The filter and the
 * renderer are added first, before the component that works with them.
 */
#include "widgets/graphics/mesh_sprite.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

class MeshSprites : public EngineTest {};

TEST_F(MeshSprites, DrawTheirSpriteAroundItsPivotInOneMeshOfTheirOwn) {
  SceneObject& object = *New<SceneObject>("Sprite");
  object.AddComponent<MeshFilter>();
  const MeshRenderer& renderer = *object.AddComponent<MeshRenderer>();
  MeshSprite& shown = *object.AddComponent<MeshSprite>();
  EXPECT_EQ(shown.GetMesh(), nullptr) << "no sprite, no mesh";
  EXPECT_TRUE(renderer.PropertyBlock().IsEmpty());
  EXPECT_EQ(renderer.SharedMaterial(), &MeshSprite::SharedMaterial());

  Texture2D& texture = *New<Texture2D>(Picture::Filled(40, 20, Color32::White()));
  shown.SetSprite(New<Sprite>(SpriteData{.texture = &texture, .textureRect = {0, 0, 40, 20}, .pixelsPerUnit = 10}));
  const Mesh* mesh = shown.GetMesh();
  ASSERT_NE(mesh, nullptr);
  // 40 by 20 pixels at 10 to a unit make 4 by 2 units, so around a central pivot the corners lie
  // at 2 and 1 either way.
  EXPECT_EQ(mesh->Positions()[0], (Vector3{-2, -1, 0}));
  EXPECT_EQ(mesh->Positions()[2], (Vector3{2, 1, 0}));
  EXPECT_FALSE(renderer.PropertyBlock().IsEmpty());

  shown.SetSprite(New<Sprite>(SpriteData{.texture = &texture, .textureRect = {0, 0, 20, 20}, .pixelsPerUnit = 10}));
  EXPECT_EQ(shown.GetMesh(), mesh) << "a new sprite refills the mesh";
  // Read through the pointer taken earlier: 20 pixels make 2 units, so the corner moves in to 1.
  EXPECT_EQ(mesh->Positions()[2], (Vector3{1, 1, 0}));
  shown.SetSprite(nullptr);
  EXPECT_TRUE(renderer.PropertyBlock().IsEmpty());
}

}  // namespace
}  // namespace Engine
