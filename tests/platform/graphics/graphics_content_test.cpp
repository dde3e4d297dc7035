/*
 * Exercises picture decoding, shader text parsing, archived materials and meshes, camera
 * projection and the Lua bindings. Inputs are built in memory: pictures are encoded and decoded
 * again, assets go through an archive, and scripts come from a literal. Row 0 of a picture is its
 * bottom row, which the pixel indices and coordinates here depend on.
 */
#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/render_settings.h"
#include "tests/support/pixel_test.h"
#include "tests/support/script_test.h"

namespace Engine {
namespace {

using testing::HasSubstr;

// GoogleTest builds a fresh fixture for each test, so graphics is installed before a test body
// makes its first texture or camera.
class GraphicsContent : public ScriptTest {
 protected:
  GraphicsContent() { Graphics::Install(); }

  /// Red below, half-transparent blue above.
  static Picture TwoBands() {
    Picture picture = Picture::Filled(32, 32, {255, 0, 0});
    // Pixels lie row by row, so index 32 * 16 = 512 is the start of row 16, the first of the upper
    // half.
    std::fill(picture.pixels.begin() + 32 * 16, picture.pixels.end(), Color32{0, 0, 255, 128});
    return picture;
  }
};

TEST_F(GraphicsContent, PicturesComeBackUprightAndDamagedOnesAreRefused) {
  const Bytes png = EncodePng(TwoBands());
  const Bytes jpeg = EncodeJpeg(TwoBands(), 95);
  EXPECT_EQ(DecodePicture(png)->pixels, TwoBands().pixels);
  // JPEG is lossy and has no alpha channel, so a point well inside each band is compared, not the
  // whole vector as for the PNG.
  EXPECT_TRUE(HasPixel(*DecodePicture(jpeg), 4, 4, Color::Red()));
  EXPECT_TRUE(HasPixel(*DecodePicture(jpeg), 4, 28, Color::Blue()));

  const Bytes tooWide = EncodePng(Picture::Filled(Picture::kMaxSide + 1, 1, {}));
  // Both encodings are also cut short, the JPEG by just 20 bytes, so a decoder that hands back the
  // rows it managed to read fails here. The last file is intact but one pixel over the side limit.
  for (const ByteSpan file : {ByteSpan(), AsBytes("GIF89a"), ByteSpan(png).first(png.size() / 2),
                              ByteSpan(jpeg).first(jpeg.size() - 20), ByteSpan(tooWide)}) {
    EXPECT_FALSE(DecodePicture(file)) << file.size();
  }
}

TEST_F(GraphicsContent, APngFileHoldsItsTopRowFirst) {
  // One column: green above red.
  const Bytes file = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00,
                      0x00, 0x16, 0xe3, 0x21, 0x70, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                      0x9c, 0x63, 0x60, 0xf8, 0xcf, 0x00, 0x42, 0x00, 0x08, 0xff, 0x01, 0xff, 0x50, 0x09,
                      0x87, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The bytes are fixed because a round trip through EncodePng would still match if writer and
  // reader both had the rows upside down. Red, the lower pixel, has to be at index 0.
  EXPECT_EQ(DecodePicture(file)->pixels, (std::vector<Color32>{{255, 0, 0}, {0, 255, 0}}));
}

TEST_F(GraphicsContent, FaultsInAShaderFileAreNamedByLine) {
  const auto include = [](std::string_view name) -> std::optional<std::string_view> {
    // The file includes itself, yet the error expected is the one on its second line, so the
    // repeated include must neither recurse nor be reported.
    if (name == "bad.glsl") return "#include \"bad.glsl\"\n#pragma cull Sideways";
    return std::nullopt;
  };
  for (const auto& [text, error] :
       {std::pair{"#pragma shader A\n\n#pragma blend One", "line 3: expected two or four"},
        {"#pragma shader A\n#include \"bad.glsl\"", "bad.glsl line 2: \"Sideways\" is not one of"},
        {"#include \"gone.glsl\"", "line 1: there is no built-in file"},
        {"#pragma property _A float x", "\"x\" is not a number"},
        {"#pragma stencil ref", "pairs"},
        {"#pragma pass P", "shader NAME"},
        {"#pragma shader A", "no pass"}}) {
    EXPECT_THAT(ShaderSource::Parse(text, include).error, HasSubstr(error));
  }
}

TEST_F(GraphicsContent, AMaterialSurvivesAnArchiveWithItsTextureAndABuiltInShader) {
  auto* texture = New<Texture2D>(0, 0, PixelFormat::RGB8, true);
  ASSERT_TRUE(texture->LoadImageToStore(EncodePng(TwoBands())));
  texture->wrapMode = TextureWrapMode::Repeat;
  Material* material = PixelTest::Blended(Color::Green());
  material->SetMainTexture(texture);
  material->SetTextureScale(ShaderIds::MainTex, {2, 3});
  material->EnableKeyword("_ALPHATEST_ON");
  auto* mesh = New<Mesh>();
  mesh->SetPositions(Mesh::Cube().Positions());
  mesh->SetUvs(1, std::vector<Vector4>(24, {1, 2, 3, 4}));
  // The cube's 36 indices are split into 0 to 5 and 6 to 35; its 24 vertices are why 24 UVs are
  // set above.
  mesh->SetIndices(Mesh::Cube().Indices(), std::array<IndexRange, 2>{{{0, 6}, {6, 30}}});
  ArchiveWriter writer("art");
  writer.Add("wall.mat", *material);
  writer.Add("wall.mesh", *mesh);
  Archive* archive = *Archive::Open(*writer.Finish());

  const Material* loaded = archive->Load<Material>("wall.mat");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetShader(), Shader::Find("Quorvel/Unlit"));
  EXPECT_EQ(loaded->GetRenderQueue(), RenderQueue::Transparent);
  EXPECT_EQ(loaded->MainColor(), Color::Green());
  EXPECT_EQ(loaded->GetFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(loaded->GetTextureScale(ShaderIds::MainTex), (Vector2{2, 3}));
  EXPECT_TRUE(loaded->IsKeywordEnabled("_ALPHATEST_ON"));
  auto& picture = *Cast<Texture2D>(loaded->MainTexture());
  // Row 31 is in the blue band. Its alpha of 128 comes back as 255 from a texture made as RGB8.
  EXPECT_EQ(picture.GetPixel(0, 31), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(picture.MipCount(), 6);
  EXPECT_EQ(picture.wrapMode, TextureWrapMode::Repeat);
  // The pixel check has to come before this call, after which the texture is no longer readable.
  picture.Prepare();
  EXPECT_FALSE(picture.IsReadable());

  const Mesh* shape = archive->Load<Mesh>("wall.mesh");
  EXPECT_EQ(shape->SubMesh(1), (IndexRange{6, 30}));
  EXPECT_EQ(shape->Uv(1, 23), (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(shape->GetBounds().Size(), Vector3::One());
}

TEST_F(GraphicsContent, ScreenPointsAndRaysAgreeWithTheProjection) {
  Camera& camera = PixelTest::AddPixelCamera();
  camera.rect = {0.5f, 0, 0.5f, 0.5f};
  camera.fieldOfView = 90;
  camera.GetTransform().SetPosition({1, 2, 3});
  camera.GetTransform().SetEulerAngles({0, 90, 0});
  for (const bool orthographic : {true, false}) {
    camera.orthographic = orthographic;
    camera.orthographicSize = 10;
    const Vector3 world{11, 7, 3};
    // Turned by 90 degrees, the camera looks along +x, so the point is 10 ahead and 5 up. At that
    // depth both projections reach 10 units above the centre (size 10, or 10 * tan 45°), so they
    // agree. On the 720 by 1280 screen the viewport spans x 360 to 720 and y 0 to 640: x is 540,
    // and y is 320 + 320 * 5 / 10 = 480.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    EXPECT_LT(Distance(screen, {540, 480, 10}), 0.01f);
    EXPECT_LT(Distance(camera.ScreenToWorldPoint(screen), world), 0.001f);
    const Ray ray = camera.ScreenPointToRay(screen.XY());
    EXPECT_LT(Distance(ray.PointAt(Distance(ray.origin, world)), world), 0.001f);
  }
}

TEST_F(GraphicsContent, ScriptsReachCamerasAndMaterialsByNameOrId) {
  BindGraphics(globals);
  Camera& camera = PixelTest::AddPixelCamera();
  Material* shared = PixelTest::Unlit(Color::Red());
  MeshRenderer& renderer = PixelTest::AddQuad({}, 0, shared);
  globals.Constant("renderer", &renderer);
  // Reading renderer.material gives the renderer a copy of its own, so the 0.25 written here must
  // not reach `shared`, which still holds 0.5 afterwards.
  EXPECT_TRUE(RunLua(R"(
    Engine.Camera.main.clearFlags = Engine.CameraClearFlags.Depth
    renderer.material:SetFloat(Engine.Shader.PropertyToID("_Cutoff"), 0.25)
    assert(renderer.material:GetFloat("_Cutoff") == 0.25)
    assert(Engine.Material.New(renderer.material):GetFloat("_Cutoff") == 0.25)
    assert(not pcall(Engine.Texture2D.New, -1, 4)))"));
  EXPECT_EQ(camera.clearFlags, CameraClearFlags::Depth);
  EXPECT_EQ(shared->GetFloat("_Cutoff"), 0.5f);

  // The renderer's own copy is destroyed along with its object, and a Ref to something destroyed
  // turns false, so `own` can still be tested.
  const Ref<Material> own = renderer.SharedMaterial();
  DestroyImmediate(&renderer.GetObject());
  EXPECT_FALSE(own);
}

}  // namespace
}  // namespace Engine
