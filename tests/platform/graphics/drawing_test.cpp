/*
 * Draws small scenes and compares single pixels of the finished frame with the expected colors. A
 * test adds quads given in pixels from the bottom left, with a depth that grows away from the
 * camera, then draws a frame and probes it at points well inside an area. Several tests change a
 * material, block or texture between frames, to catch state that is remembered too long. Device
 * counters show work that pixels cannot, such as bytes uploaded or textures alive. The property
 * block tests need no drawing and look at the block alone.
 */
#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pipeline/command_list.h"
#include "platform/graphics/scene/batch_group.h"
#include "platform/graphics/scene/lod_group.h"
#include "platform/graphics/scene/render_settings.h"
#include "tests/support/pixel_test.h"

namespace Engine {
namespace {

constexpr Color kMagenta{1, 0, 1};
constexpr Rect kWhole{0, 0, 64, 64};

class Drawing : public PixelTest {
 protected:
  // Stretches the unit quad, which is centred on its origin, over the area: {48, 0, 16, 32} gives
  // a centre of (56, 16) and a scale of 16 by 32. The material stays white and the color comes
  // from the batch's own properties.
  static void Cover(BatchGroup& group, Rect area, Color color) {
    group.localToWorld = Matrix4x4::TRS(ToVector3(area.Center()), {}, ToVector3(area.Size(), 1));
    group.Add(&Mesh::Quad(), Mesh::Quad().SubMesh(0), Blended(Color::White()))
        .properties.SetColor(ShaderIds::Color, color);
    group.SetShown(true);
  }

  /// Red, green in the bottom row; blue, white in the top.
  static Texture2D* FourColors() {
    auto* texture = New<Texture2D>(Picture{2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, Color32::White()}});
    // Without point filtering the four texels would blend into each other and a probe would not
    // read a pure color.
    texture->filterMode = FilterMode::Point;
    return texture;
  }

  Camera& camera = AddPixelCamera();
};

TEST_F(Drawing, NearerSurfacesHideFartherOnesAndTransparentOnesBlendBackToFront) {
  // The nearest surface is added first and the farthest second, so the result cannot come from the
  // order of creation.
  AddQuad({0, 0, 32, 64}, 1, Unlit(Color::Red()));
  AddQuad(kWhole, 5, Unlit(Color::Green()));
  AddQuad({0, 0, 64, 32}, 2, Blended({0, 0, 1, 0.5f}));
  AddQuad({0, 0, 64, 16}, 3, Blended({1, 1, 1, 1}));
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Red()));
  EXPECT_TRUE(PixelIs(48, 48, Color::Green()));
  // Half blue over green gives (0, 0.5, 0.5).
  EXPECT_TRUE(PixelIs(48, 24, {0, 0.5f, 0.5f}));
  // Here white at depth 3 goes over green first and half blue at depth 2 over that, which gives
  // (0.5, 0.5, 1). In the order of creation white would come last and leave plain white.
  EXPECT_TRUE(PixelIs(48, 8, {0.5f, 0.5f, 1}));
}

TEST_F(Drawing, LeavesOutWhatIsHiddenOrFacesAway) {
  // Each call adds another quad, so an index is used only once and a strip that is needed later is
  // kept by reference.
  const auto strip = [](int index) -> MeshRenderer& {
    return AddQuad({index * 8.f, 0, 8, 64}, 0, Unlit(Color::Red()));
  };
  strip(0).forceRenderingOff = true;
  strip(1).SetEnabled(false);
  strip(2).GetObject().SetLayer(5);
  camera.cullingMask = ~(1 << 5);
  strip(3).GetTransform().SetEulerAngles({0, 180, 0});
  // A renderer whose material was destroyed draws nothing at all, not even magenta.
  DestroyImmediate(strip(4).SharedMaterial());
  MeshRenderer& mirrored = strip(5);
  // A negative scale reverses the winding of the triangles; the renderer must allow for that, or
  // the strip would count as facing away.
  mirrored.GetTransform().SetLocalScale({-8, 64, 1});
  // This strip starts at x = 160, far outside the 64 pixels of the view.
  MeshRenderer& outside = strip(20);
  DrawFrame();
  for (int index = 0; index < 5; ++index) EXPECT_TRUE(PixelIs(index * 8 + 4, 32, Color::Black()));
  EXPECT_TRUE(PixelIs(44, 32, Color::Red()));
  EXPECT_TRUE(mirrored.IsVisible());
  EXPECT_FALSE(outside.IsVisible());
}

TEST_F(Drawing, ALevelOfDetailGroupShowsTheLevelItsScreenHeightChoosesWhileEnabled) {
  MeshRenderer& nearLevel = AddQuad({0, 0, 32, 64}, 0, Unlit(Color::Red()));
  MeshRenderer& farLevel = AddQuad({32, 0, 32, 64}, 0, Unlit(Color::Green()));
  auto& group = *New<SceneObject>("group")->AddComponent<LODGroup>();
  group.lods = {{.screenRelativeTransitionHeight = 0.5f, .renderers = {&nearLevel}},
                {.screenRelativeTransitionHeight = 0.2f, .renderers = {&farLevel}}};
  // The share of the screen is size / 64: 48 gives 0.75 and passes 0.5, 16 gives 0.25 and passes
  // only 0.2, and 4 gives 0.0625 and passes neither. The choice must be made after the size is set
  // and before the frame is drawn.
  const auto shown = [&](float size) {
    group.size = size;  // of the camera's 64 pixels
    group.Choose(&camera);
    DrawFrame();
    return std::pair<bool, bool>{!PixelIs(16, 32, Color::Black()), !PixelIs(48, 32, Color::Black())};
  };
  EXPECT_EQ(shown(48), std::pair(true, false)) << "three quarters of the screen: the first level";
  EXPECT_EQ(group.CurrentLevel(), 0);
  EXPECT_EQ(shown(16), std::pair(false, true)) << "a quarter: the second";
  EXPECT_EQ(shown(4), std::pair(false, false)) << "below the last level: none";
  EXPECT_EQ(group.CurrentLevel(), -1);

  // The last choice hid both levels, so this shows that disabling the group brings both back.
  group.SetEnabled(false);
  DrawFrame();
  EXPECT_FALSE(PixelIs(16, 32, Color::Black()) || PixelIs(48, 32, Color::Black())) << "disabled, it hides nothing";
  EXPECT_TRUE(nearLevel.Enabled() && farLevel.Enabled()) << "and the renderers' own flags were never touched";
}

TEST_F(Drawing, APropertyBlockIsCopiedAndOverridesValuesAndStateForItsRendererAlone) {
  AddQuad(kWhole, 0, Unlit(Color::Green()));
  Material* shared = Blended(Color::Red());
  MaterialPropertyBlock block;
  block.SetColor(ShaderIds::Color, Color::Blue());
  // With this test the first strip shows although it lies behind the green quad, so the block
  // changes state as well as the color.
  block.SetInt("_ZTest", static_cast<int>(CompareFunction::Always));
  AddQuad({0, 0, 16, 64}, 5, shared).SetPropertyBlock(&block);
  // Clearing the block before the frame proves that the renderer holds its own copy.
  block.Clear();
  // Same material but no block: this strip fails the ordinary depth test behind green, and the
  // next one, in front of it, keeps the material's red.
  AddQuad({16, 0, 16, 64}, 4, shared);
  AddQuad({32, 0, 16, 64}, -1, shared);
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 32, Color::Blue()));
  EXPECT_TRUE(PixelIs(24, 32, Color::Green()));
  EXPECT_TRUE(PixelIs(40, 32, Color::Red()));
}

TEST_F(Drawing, StateTakenFromAMaterialsValuesFollowsThemFromFrameToFrame) {
  // The painter remembers the state that a material's values gave, for as long as they stay as they were.
  AddQuad(kWhole, 0, Unlit(Color::Green()));
  Material* behind = Blended(Color::Red());
  AddQuad({0, 0, 32, 64}, 5, behind);
  // The third step returns to the first value, so a remembered state must be found again or
  // rebuilt, not carried over from the step before.
  for (const auto& [test, shown] :
       {std::pair{CompareFunction::Always, Color::Red()}, std::pair{CompareFunction::LessEqual, Color::Green()},
        std::pair{CompareFunction::Always, Color::Red()}}) {
    behind->SetInt("_ZTest", static_cast<int>(test));
    DrawFrame();
    EXPECT_TRUE(PixelIs(16, 32, shown)) << static_cast<int>(test);
    EXPECT_TRUE(PixelIs(48, 32, Color::Green()));
  }
}

TEST_F(Drawing, ValuesFollowEveryChangeWhileMaterialsAndBlocksTakeTurnsAtOneProgram) {
  // The three quads share a program, which remembers where it found each value for the blocks as they were.
  Material* left = Unlit(Color::Red());
  Material* right = Unlit(Color::Blue());
  AddQuad({0, 0, 16, 64}, 0, left);
  AddQuad({16, 0, 16, 64}, 0, right);
  MaterialPropertyBlock block;
  // Shares its material with the middle strip, which must stay blue whatever the block says.
  MeshRenderer& overridden = AddQuad({32, 0, 32, 64}, 0, right);
  struct Step {
    Color left, block;
  };
  // Runs on across the steps so that each adds 40 names not used before: 0 to 39, then 40 to 79,
  // then 80 to 119.
  int extras = 0;
  // The second step changes only the block's color, while the third changes both.
  for (const auto& [leftColor, blockColor] :
       {Step{Color::Green(), Color::Red()}, Step{Color::Green(), Color::Green()}, Step{Color::Red(), Color::Blue()}}) {
    // New properties move the storage of the old ones.
    for (int i = 0; i < 40; ++i) left->SetFloat(PropertyId(fmt::format("_Extra{}", extras++)), 0);
    left->SetColor(ShaderIds::Color, leftColor);
    // Copied into the renderer, and cleared before it is filled again, as a pass does every frame.
    block.Clear();
    block.SetColor(ShaderIds::Color, blockColor);
    overridden.SetPropertyBlock(&block);
    DrawFrame();
    EXPECT_TRUE(PixelIs(8, 32, leftColor));
    EXPECT_TRUE(PixelIs(24, 32, Color::Blue()));
    EXPECT_TRUE(PixelIs(48, 32, blockColor));
  }
}

// The version lets a reader reuse what it found in a block without comparing values. That works
// only if the version changes whenever a value or the place it is stored changes; keeping it for
// equal values spares needless work.
TEST(PropertyBlock, ChangesItsVersionWithItsValuesAndKeepsItForTheSameValue) {
  MaterialPropertyBlock block;
  uint64_t version = block.Version();
  const auto changed = [&] { return std::exchange(version, block.Version()) != version; };
  block.SetFloat("_A", 1);
  EXPECT_TRUE(changed()) << "a new value";
  // Setting the same number again is not checked by itself here; the line after next repeats it
  // together with the matrix.
  block.SetFloat("_A", 1);
  block.SetMatrix("_M", Matrix4x4::Identity());
  EXPECT_TRUE(changed()) << "a new array";
  block.SetMatrix("_M", Matrix4x4::Identity());
  block.SetFloat("_A", 1);
  EXPECT_FALSE(changed()) << "the same values again";
  block.SetMatrix("_M", Matrix4x4::Zero());
  EXPECT_TRUE(changed()) << "an array's numbers";
  block.SetFloat("_M", 0);
  EXPECT_TRUE(changed()) << "an array that becomes a number";
  MaterialPropertyBlock copy = block;
  EXPECT_NE(copy.Version(), block.Version()) << "a copy has storage of its own";
  // Noted before the move, because the moved-from block must no longer answer to the version under
  // which it had values.
  const uint64_t copied = copy.Version();
  MaterialPropertyBlock moved = std::move(copy);
  EXPECT_NE(copy.Version(), copied) << "a block that is moved from is left empty";
  block.Clear();
  EXPECT_TRUE(changed()) << "cleared";
}

TEST(PropertyBlock, FindsEveryValueAtAnySizeAndNoneOnceCleared) {
  // Past a few entries the block looks values up through a hash table: cross its threshold both ways.
  MaterialPropertyBlock block;
  const auto name = [](int i) { return PropertyId(fmt::format("_Test{}", i)); };
  // Going from 40 down to 5 and back up also shows that clearing leaves no entries of the larger
  // round behind.
  for (const int size : {3, 40, 5, 40}) {
    block.Clear();
    for (int i = 0; i < size; ++i) block.SetFloat(name(i), static_cast<float>(i));
    // Overwrites an entry once the others are in place; the count of ids below then shows that it
    // was replaced and not added twice.
    block.SetFloat(name(1), 100);
    for (int i = 0; i < size; ++i) EXPECT_EQ(block.GetFloat(name(i)), i == 1 ? 100 : i) << size;
    // In the round of 5 this asks for name 5, which the round of 40 before it had set, so a stale
    // entry would be found.
    EXPECT_FALSE(block.Has(name(size))) << size;
    EXPECT_EQ(block.Ids().size(), static_cast<size_t>(size));
  }
  // Taken at 40 entries, so the copy needs a lookup of its own that still works once the source is
  // cleared.
  MaterialPropertyBlock copy = block;
  block.Clear();
  EXPECT_FALSE(block.Has(name(0)));
  EXPECT_EQ(copy.GetFloat(name(4)), 4);
}

TEST_F(Drawing, TexturesStandUprightFollowChangesAndFallBackToWhite) {
  Texture2D* texture = FourColors();
  Material* material = Unlit(Color::White());
  material->SetMainTexture(texture);
  AddQuad(kWhole, 0, material);
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Red()));
  EXPECT_TRUE(PixelIs(56, 8, Color::Green()));
  EXPECT_TRUE(PixelIs(8, 56, Color::Blue()));

  // The counter keeps a running total, so the upload of one frame is a difference.
  const int64_t uploaded = GraphicsDevice::Current().Counters().uploadedBytes;
  texture->SetPixel(1, 1, {255, 0, 255});
  // Half the width is one texel, so the top left of the quad now shows the top right texel, the
  // one just changed.
  material->SetTextureOffset(ShaderIds::MainTex, {0.5f, 0});
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 56, kMagenta));
  // A row is two texels of four bytes.
  EXPECT_EQ(GraphicsDevice::Current().Counters().uploadedBytes - uploaded, 8) << "only the changed row";

  DestroyImmediate(texture);
  // A global texture of the same name must not stand in for the destroyed one: with the offset it
  // would show green at this probe, not white.
  Shader::Globals().SetTexture(ShaderIds::MainTex, FourColors());
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::White()));
}

TEST_F(Drawing, KeywordsAndStencilComeFromTheMaterial) {
  Material* mask = Unlit(Color::White());
  auto* rightHalf = New<Texture2D>(2, 1, PixelFormat::Alpha8);
  rightHalf->SetPixel(1, 0, Color32::White());
  mask->SetMainTexture(rightHalf);
  // The alpha test discards the left half, where the texture's alpha is zero, so no stencil value
  // is written there.
  mask->EnableKeyword("_ALPHATEST_ON");
  Material* inside = Blended(Color::Red());
  // Both materials use the reference 3: the mask writes it wherever it draws, and the other draws
  // only where it finds it. The mask is opaque and so comes before the transparent quad, which
  // relies on that order.
  for (Material* material : {mask, inside}) material->SetInt("_Stencil", 3);
  mask->SetInt("_StencilComp", static_cast<int>(CompareFunction::Always));
  mask->SetInt("_StencilOp", static_cast<int>(StencilOp::Replace));
  inside->SetInt("_StencilComp", static_cast<int>(CompareFunction::Equal));
  AddQuad(kWhole, 1, mask);
  AddQuad({0, 0, 64, 32}, 0, inside);
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Black()));
  EXPECT_TRUE(PixelIs(56, 8, Color::Red()));
  EXPECT_TRUE(PixelIs(56, 56, Color::White()));
}

TEST_F(Drawing, AShaderThatDoesNotCompileSaysWhereOnceAndDrawsMagenta) {
  auto* shader = New<Shader>();
  // The shader text is accepted although its body cannot compile. The faulty statement is on the
  // fifth line as written, and the message must say so in spite of the include above it.
  ASSERT_TRUE(
      shader->SetText("#pragma shader Game/Broken\n#include \"surface.glsl\"\n#pragma pass Forward\n"
                      "void main() {\n  noSuchThing = 1;\n}\n"));
  AddQuad({0, 0, 32, 64}, 0, New<Material>(shader));
  // A material without a shader must show the same magenta as one whose shader fails.
  AddQuad({32, 0, 32, 64}, 0, New<Material>());
  ExpectLog("Game/Broken, pass Forward, line 5: error: `noSuchThing' undeclared");
  DrawFrame();
  // The second frame shows that the failure is remembered: the shader is not reported again.
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, kMagenta));
  EXPECT_TRUE(PixelIs(56, 8, kMagenta));
  EXPECT_EQ(CountLog("Game/Broken"), 1);
}

TEST_F(Drawing, CanvasesSortAmongTransparentRenderersAndOverlaysComeLast) {
  BatchGroup overlayTop, overlayBelow, above, below, foreign;
  // Both orders are below those of the other groups, yet the overlays must end up on top; the
  // orders only rank them against each other.
  overlayTop.sortingOrder = -5;
  overlayBelow.sortingOrder = -6;
  Cover(overlayTop, {48, 0, 16, 32}, Color::White());
  Cover(overlayBelow, {48, 0, 16, 64}, kMagenta);
  for (BatchGroup* group : {&above, &below, &foreign}) group->placement = BatchGroup::Placement::OneCamera;
  above.camera = below.camera = &camera;
  above.sortingOrder = 2;
  // This group has no camera assigned, so it must not show, although its order would put it above
  // the other groups.
  foreign.sortingOrder = 9;
  Cover(above, {32, 0, 32, 64}, Color::Blue());
  Cover(below, kWhole, Color::Red());
  Cover(foreign, kWhole, Color::Gray());
  // The quad is far behind the red group, but its sorting order of 1 counts before distance. It
  // therefore covers red and lies under the blue group's 2.
  AddQuad({16, 0, 48, 64}, 50, Blended(Color::Green())).sortingOrder = 1;
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Red()));
  EXPECT_TRUE(PixelIs(24, 8, Color::Green()));
  EXPECT_TRUE(PixelIs(40, 8, Color::Blue()));
  EXPECT_TRUE(PixelIs(56, 8, Color::White()));
  EXPECT_TRUE(PixelIs(56, 56, kMagenta));
}

TEST_F(Drawing, ACameraKeepsToItsRectangleOrItsTexture) {
  Camera& inset = AddPixelCamera("Untagged");
  inset.depth = 1;
  inset.rect = {0.5f, 0.5f, 0.5f, 0.5f};
  inset.backgroundColor = Color::Blue();
  // An empty mask leaves the camera only its background, so blue shows exactly where it clears:
  // the top right quarter.
  inset.cullingMask = 0;
  Camera& offScreen = AddPixelCamera("Untagged");
  // The highest depth here, yet the quad below has to show its green in the first frame. A camera
  // with a target texture must therefore draw before the one that looks at the result.
  offScreen.depth = 2;
  offScreen.targetTexture = New<RenderTexture>(RenderTextureDescriptor{8, 8});
  offScreen.backgroundColor = Color::Green();
  offScreen.cullingMask = 0;
  Material* monitor = Unlit(Color::White());
  monitor->SetMainTexture(offScreen.targetTexture);
  AddQuad({0, 0, 16, 16}, 0, monitor);
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Green())) << "in the very first frame";
  EXPECT_TRUE(PixelIs(24, 48, Color::Black()));
  EXPECT_TRUE(PixelIs(48, 48, Color::Blue()));
}

TEST_F(Drawing, TheSkyShowsTheFaceThatTheCameraLooksAtBehindEverything) {
  Cubemap::Faces faces;
  faces.fill(Picture::Filled(2, 2, {0, 0, 255}));
  // Face 0 is the one towards positive x. The others are plain blue, so the first view, along z,
  // must show blue only.
  faces[0] = FourColors()->GetPicture();
  auto* cube = New<Cubemap>();
  ASSERT_TRUE(cube->SetFaces(faces));
  cube->filterMode = FilterMode::Point;
  RenderSettings::Current().skybox = New<Material>(Shader::Find("Quorvel/Sky"));
  RenderSettings::Current().skybox->SetTexture("_Tex", cube);
  camera.clearFlags = CameraClearFlags::Skybox;
  camera.orthographic = false;
  AddQuad({31, 31, 2, 2}, 0, Unlit(kMagenta));
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 32, kMagenta));
  EXPECT_TRUE(PixelIs(8, 8, Color::Blue()));

  // A quarter turn about y looks along positive x. Red at the bottom left and white at the top
  // right show that the face is neither mirrored nor upside down.
  camera.GetTransform().SetEulerAngles({0, 90, 0});
  DrawFrame();
  EXPECT_TRUE(PixelIs(8, 8, Color::Red()));
  EXPECT_TRUE(PixelIs(56, 56, Color::White()));
}

TEST_F(Drawing, AResizedWindowKeepsDrawing) {
  AddQuad({32, 32, 32, 32}, 0, Unlit(Color::Red()));
  DrawFrame();
  // The view keeps its height of 64 units, now at two pixels each, and widens evenly about x = 32
  // to run from -32 to 96. The quad from 32 to 64 thus covers columns 128 to 191 and rows 64 to
  // 127, and the last two probes lie just outside it.
  window->Resize(256, 128);
  DrawFrame();
  ASSERT_EQ(frame.width, 256);
  EXPECT_TRUE(PixelIs(190, 126, Color::Red()));
  EXPECT_TRUE(PixelIs(194, 126, Color::Black()));
  EXPECT_TRUE(PixelIs(130, 62, Color::Black()));
}

TEST_F(Drawing, TemporaryTexturesAreReusedAndFreedWhenIdle) {
  // A first frame creates the textures that drawing itself needs, so they are already part of the
  // count below.
  DrawFrame();
  Texture2D* source = FourColors();
  source->Prepare();
  const int before = GraphicsDevice::Current().Counters().liveTextures;
  const RenderTextureDescriptor descriptor{4, 4, RenderTextureFormat::ARGBHalf, 24};
  const Ref<RenderTexture> first = RenderTexture::GetTemporary(descriptor);
  Graphics::Blit(source, first.Get());
  EXPECT_TRUE(HasPixel(first->ReadPixels(), 0, 3, Color::Blue()));
  RenderTexture::ReleaseTemporary(first.Get());

  CommandList commands;
  // The list never gives this texture back. It must still return to the pool by itself after the
  // run, or it would never count as idle.
  commands.GetTemporaryRT("_Forgotten", descriptor);
  Graphics::Execute(commands);
  // The same descriptor gets the texture released above instead of a new one.
  EXPECT_EQ(Shader::Globals().GetTexture("_Forgotten"), first.Get());
  // Enough idle frames for the pool to let the texture go, which also empties the reference.
  RunFrames(70);
  EXPECT_FALSE(first);
  EXPECT_EQ(GraphicsDevice::Current().Counters().liveTextures, before);
}

TEST_F(Drawing, AMeshWithAnIndexOutOfRangeIsRefused) {
  auto* mesh = New<Mesh>();
  mesh->SetPositions(Mesh::Quad().Positions());
  // The quad has four vertices, so 4 is the first index out of range.
  mesh->SetIndices(std::array<uint32_t, 3>{0, 1, 4});
  AddQuad(kWhole, 0, Unlit(Color::Red())).GetObject().GetComponent<MeshFilter>()->sharedMesh = mesh;
  ExpectLog("index out of range");
  // Two frames, but one message: the refusal is not logged anew for each.
  RunFrames(2);
  EXPECT_EQ(GraphicsDevice::Current().Counters().draws, 0);
  EXPECT_EQ(CountLog("index out of range"), 1);
}

TEST_F(Drawing, ALineMeshDrawsItsEdgesOnly) {
  // A square outline whose sides run through the centres of rows and columns 16 and 47.
  constexpr float kSide = 15.5f / 64;
  // The quad's scale of 64 turns the half side into 15.5 pixels about the centre at 32, so the
  // sides lie at 16.5 and 47.5.
  auto* mesh = New<Mesh>();
  mesh->SetPositions(
      std::array<Vector3, 4>{{{-kSide, -kSide, 0}, {kSide, -kSide, 0}, {kSide, kSide, 0}, {-kSide, kSide, 0}}});
  mesh->SetTopology(MeshTopology::Lines);
  // A line mesh takes its indices in pairs, so each corner appears twice and the last pair closes
  // the square.
  mesh->SetIndices(std::array<uint32_t, 8>{0, 1, 1, 2, 2, 3, 3, 0});
  AddQuad(kWhole, 0, Unlit(Color::Red())).GetObject().GetComponent<MeshFilter>()->sharedMesh = mesh;
  const int64_t triangles = GraphicsDevice::Current().Counters().triangles;
  DrawFrame();
  EXPECT_TRUE(PixelIs(32, 16, Color::Red()));
  EXPECT_TRUE(PixelIs(47, 32, Color::Red()));
  EXPECT_TRUE(PixelIs(32, 32, Color::Black())) << "nothing inside";
  EXPECT_EQ(GraphicsDevice::Current().Counters().triangles, triangles);
}

}  // namespace
}  // namespace Engine
