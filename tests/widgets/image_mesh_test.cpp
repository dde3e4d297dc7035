/*
 * Feeds image shapes straight to the mesh writer, without canvas or drawing, and checks the
 * vertices it produces. Write fills the shared stream anew for each shape; Quad and QuadUV read
 * back meshes made of quads, while Covers asks whether a triangle contains a point, which suits
 * radial fills of irregular outline. The last test writes to the stream directly and checks what
 * reaches a mesh.
 */
#include "widgets/mesh/image_mesh.h"

#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

class ImageMesh : public EngineTest {
 protected:
  /// A sprite that fills a texture of its own.
  static Sprite* NewSprite(int side, float border = 0) {
    const auto length = static_cast<float>(side);
    return New<Sprite>(SpriteData{New<Texture2D>(side, side), {0, 0, length, length}, {}, Vector4::One() * border});
  }

  // Takes the shape by value, so setting the unadjusted size leaves the caller's shape unchanged
  // for further edits.
  void Write(ImageShape shape) {
    shape.unadjustedSize = shape.rect.Size();
    stream.BeginWrite();
    WriteImageMesh(stream, shape);
  }

  Rect Quad(int index) const {
    // Four vertices belong to a quad, and its first and third are opposite corners.
    return Rect::MinMax(stream.positions[index * 4].XY(), stream.positions[index * 4 + 2].XY());
  }
  Rect QuadUV(int index) const { return Rect::MinMax(stream.uv0s[index * 4].XY(), stream.uv0s[index * 4 + 2].XY()); }

  // A point counts only when it is strictly to the right of all three edges. This also checks the
  // winding, since a counter-clockwise triangle contains no point by this test.
  bool Covers(Vector2 point) const {
    for (size_t i = 0; i < stream.indices.size(); i += 3) {
      const auto isRightOf = [&](int from, int to) {
        const Vector3 start = stream.positions[stream.indices[i + from]];
        return Cross(stream.positions[stream.indices[i + to]] - start, ToVector3(point) - start).z < 0;
      };
      if (isRightOf(0, 1) && isRightOf(1, 2) && isRightOf(2, 0)) return true;
    }
    return false;
  }

  VertexWriter stream;
};

TEST_F(ImageMesh, SimpleKeepsPaddingAndAspect) {
  const Sprite* trimmed = New<Sprite>(SpriteData{New<Texture2D>(64, 64), {16, 32, 16, 16}, {8, 0, 8, 0}});
  Write({.sprite = trimmed, .preserveAspect = true, .rect = {0, 0, 64, 64}, .pivot = {0.5f, 1}});
  // With padding the sprite measures 32 by 16, so keeping its aspect gives 64 by 32, moved to the
  // top by the pivot. Padding of 8 in 32 takes 16 off each side.
  EXPECT_EQ(Quad(0), (Rect{16, 32, 32, 32}));
  EXPECT_EQ(QuadUV(0), (Rect{0.25f, 0.5f, 0.25f, 0.25f}));
}

TEST_F(ImageMesh, SlicedShrinksBordersThatDoNotFit) {
  Write({.sprite = NewSprite(120, 30), .type = ImageType::Sliced, .rect = {0, 0, 40, 100}});
  ASSERT_EQ(stream.VertexCount(), 36);
  // Two borders of 30 do not fit a width of 40, so both shrink to 20; the height of 100 has room
  // and keeps 30. The centre stays as a quad without width, which makes nine quads.
  EXPECT_EQ(Quad(0), (Rect{0, 0, 20, 30}));
  EXPECT_EQ(Quad(4), (Rect{20, 30, 0, 40}));
  EXPECT_EQ(QuadUV(4), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
}

TEST_F(ImageMesh, TiledCutsTheLastTileOrRepeatsTheTexture) {
  const Sprite* sprite = NewSprite(16);
  Write({.sprite = sprite, .type = ImageType::Tiled, .rect = {0, 0, 40, 16}});
  ASSERT_EQ(stream.VertexCount(), 3 * 4);
  // 40 / 16 is 2.5 tiles: two whole ones and one cut to 8 with half the texture. A repeating
  // texture needs a single quad whose UV runs to 2.5.
  EXPECT_EQ(Quad(2), (Rect{32, 0, 8, 16}));
  EXPECT_EQ(QuadUV(2), (Rect{0, 0, 0.5f, 1}));

  sprite->GetTexture()->wrapMode = TextureWrapMode::Repeat;
  Write({.sprite = sprite, .type = ImageType::Tiled, .rect = {0, 0, 40, 16}});
  ASSERT_EQ(stream.VertexCount(), 4);
  EXPECT_EQ(QuadUV(0), (Rect{0, 0, 2.5f, 1}));
}

TEST_F(ImageMesh, TiledStaysWithinTheVertexLimit) {
  ExpectLog("Too many sprite tiles on Image \"Wall\".");
  const Sprite* sprite = NewSprite(3, 1);
  Write({.sprite = sprite, .type = ImageType::Tiled, .rect = {0, 0, 1000, 1000}, .name = "Wall"});
  // One texel per tile would need about a million quads. The writer settles for 127 by 127 quads:
  // 4 * 127 * 127 = 64516, while 128 each way would pass 65000.
  EXPECT_EQ(stream.VertexCount(), 64516);

  Write({.sprite = sprite, .type = ImageType::Tiled, .rect = {0, 0, 4000, 250}, .name = "Wall"});
  // The area is 16 times as wide as high, so an equal number of tiles each way would stretch them
  // by as much.
  EXPECT_NEAR(Quad(0).width / Quad(0).height, 1, 0.1f) << "tiles keep their shape";

  // Huge, infinite, undefined and empty sizes only have to stay within the limit; no particular
  // mesh is expected.
  for (const Vector2 size :
       {Vector2{1e7f, 3}, {1e7f, 0}, {Math::kInfinity, Math::kInfinity}, {std::nanf(""), 5}, {0, 0}}) {
    Write({.sprite = sprite, .type = ImageType::Tiled, .rect = Rect::At({}, size), .name = "Wall"});
    EXPECT_LE(stream.VertexCount(), 65000) << size.x;
  }
}

TEST_F(ImageMesh, RadialFillsSweepTheirShareOfTheTurn) {
  // On the square from -1 to 1: the point that a fill turns around, and the angles between which it runs clockwise.
  const struct {
    FillMethod method;
    int origin;
    Vector2 center;
    float from, sweep;
  } cases[] = {
      {FillMethod::Radial90, 0, {-1, -1}, 90, 90},   {FillMethod::Radial90, 1, {-1, 1}, 0, 90},
      {FillMethod::Radial90, 2, {1, 1}, 270, 90},    {FillMethod::Radial90, 3, {1, -1}, 180, 90},
      {FillMethod::Radial180, 0, {0, -1}, 180, 180}, {FillMethod::Radial180, 1, {-1, 0}, 90, 180},
      {FillMethod::Radial180, 2, {0, 1}, 0, 180},    {FillMethod::Radial180, 3, {1, 0}, 270, 180},
      {FillMethod::Radial360, 0, {0, 0}, 270, 360},  {FillMethod::Radial360, 2, {0, 0}, 90, 360},
  };
  const Sprite* sprite = NewSprite(8);
  for (const auto& [method, origin, center, from, sweep] : cases) {
    // Angles count within a sector as if it were square, and a half turn's sectors are twice as long as wide.
    const Vector2 reach = (Vector2::One() + Abs(center)) * 0.9f;
    for (const bool clockwise : {true, false}) {
      for (const float amount : {0.1f, 0.3f, 0.55f, 0.8f, 0.95f}) {
        Write({.sprite = sprite,
               .type = ImageType::Filled,
               .fill = {method, amount, origin, clockwise},
               .rect = {-1, -1, 2, 2}});
        // Samples start at 0.013 in steps of 0.05, so none falls on a tested amount: around 0.3
        // they are 0.263 and 0.313.
        for (float share = 0.013f; share < 1; share += 0.05f) {
          // Counter-clockwise fills start from the other end. For the first case, share 0.013 is
          // about 88.8 degrees clockwise and 1.2 degrees the other way.
          const float angle = (from - sweep * (clockwise ? share : 1 - share)) * Math::kDegToRad;
          ASSERT_EQ(Covers(center + Scale(Vector2{std::cos(angle), std::sin(angle)}, reach)), share < amount)
              << static_cast<int>(method) << " origin " << origin << " clockwise " << clockwise << " at " << share;
        }
        for (int i = 0; i < stream.VertexCount(); ++i) {
          // The sprite fills its texture and the square runs from -1 to 1, so UV * 2 - 1 must
          // equal the position: a cut never shifts the picture.
          ASSERT_TRUE(Near(stream.uv0s[i].XY() * 2 - Vector2::One(), stream.positions[i].XY()));
        }
      }
    }
  }
}

TEST_F(ImageMesh, StraightFillsCutFromTheirOrigin) {
  ImageShape shape{.sprite = NewSprite(8), .type = ImageType::Filled, .rect = {0, 0, 100, 40}};
  // Origin 1 fills from the top: a quarter of 40 is the strip from 30 to 40, with the matching top
  // quarter of the texture.
  shape.fill = {FillMethod::Vertical, 0.25f, 1};
  Write(shape);
  EXPECT_EQ(Quad(0), (Rect{0, 30, 100, 10}));
  EXPECT_EQ(QuadUV(0), (Rect{0, 0.75f, 1, 0.25f}));

  shape.fill = {FillMethod::Horizontal, 0.0009f};
  Write(shape);
  EXPECT_EQ(stream.VertexCount(), 0);
}

TEST_F(ImageMesh, FlushWritesTheSecondChannelOnlyWhenComplete) {
  Mesh mesh;
  stream.WriteQuad({0, 0}, {1, 1}, Color32::White(), {0, 0}, {1, 1});
  stream.WriteQuad({1, 0}, {2, 1}, Color32::White(), {0, 0}, {1, 1});
  stream.SetSimpleUIVertex({.uv1 = {3, 4}}, 5);
  stream.Flush(mesh);
  EXPECT_THAT(std::vector(mesh.Indices().begin(), mesh.Indices().end()),
              testing::ElementsAre(0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4));

  // Three entries for eight vertices are incomplete, so this flush must leave the channel from the
  // first one in the mesh.
  stream.uv1s.assign(3, Vector4::One());
  stream.Flush(mesh);
  EXPECT_EQ(mesh.Uv(1, 5), (Vector4{3, 4}));
}

}  // namespace
}  // namespace Engine
