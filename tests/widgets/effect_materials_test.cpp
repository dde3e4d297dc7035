/*
 * Checks how effect components on a graphic turn into a shared material and extra mesh data. The
 * components feed a UIMaterialEffect on the same object, whose key describes the wanted look, and
 * UIEffectMaterials counts the users of the material made for equal keys. Mesh effects are checked
 * on a hand-made stream or on the mesh that Rebuild leaves in the canvas renderer. The last test
 * covers the pool that keeps one spare vertex list.
 */
#include "widgets/graphics/effect_materials.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/rect_transform.h"
#include "tests/support/engine_test.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/text_effects.h"
#include "widgets/mesh/vertex_list_pool.h"

namespace Engine {
namespace {

class EffectMaterials : public EngineTest {
 protected:
  EffectMaterials() { InstallClassicGraphics(); }

  // Adds a minimal UI/Effect shader with the one property that these tests read back from a
  // material. From then on Shader::Find gives this shader for the name instead of the built-in
  // one.
  static void AddEffectShader() {
    ASSERT_TRUE(
        New<Shader>()->SetText("#pragma shader UI/Effect\n#pragma property _GrayLerp float 0\n#pragma pass A\n"));
  }

  static Image& AddImage() { return *New<SceneObject>("Image", RectTransform::kType)->AddComponent<Image>(); }

  // Asks for the effect's material with no base material; the result is null when no effect is in
  // force. The graphic must already carry an effect component, as the lookup is not checked.
  static Material* EffectMaterialOf(Graphic& graphic) {
    return graphic.GetObject().GetComponent<UIMaterialEffect>()->GetModifiedMaterial(nullptr);
  }
};

TEST_F(EffectMaterials, EqualGreysShareAMaterialUntilTheLastLetsItGo) {
  AddEffectShader();
  Image &first = AddImage(), &second = AddImage();
  UIGrayscale& firstGrey = *first.GetObject().AddComponent<UIGrayscale>();
  UIGrayscale& secondGrey = *second.GetObject().AddComponent<UIGrayscale>();
  // 128 of 255 is a partial grey, so the material blends: _GrayLerp is 1 - 128/255, about 0.498. A
  // full 255 needs no blend and uses the other keyword, as the end of the test shows.
  firstGrey.SetGrayScale(128);
  secondGrey.SetGrayScale(128);
  Material* shared = EffectMaterialOf(first);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(EffectMaterialOf(second), shared);
  EXPECT_EQ(UIEffectMaterials::RefCount(shared), 2);
  EXPECT_TRUE(shared->IsKeywordEnabled("UIEFFECT_GRAYSCALE_LERP"));
  EXPECT_FLOAT_EQ(shared->GetFloat("_GrayLerp"), 1 - 128.f / 255);

  // 256 has zero in its low eight bits, which means no grey at all: the first image gives up its
  // share and the count drops from 2 to 1.
  firstGrey.SetGrayScale(256);
  EXPECT_EQ(EffectMaterialOf(first), nullptr) << "only the low eight bits count";
  EXPECT_EQ(UIEffectMaterials::RefCount(shared), 1);
  // Moving the last user to another key brings the count of the old material to zero. From here on
  // the old pointer serves just to look up that count.
  secondGrey.SetGrayScale(255);
  Material* full = EffectMaterialOf(second);
  EXPECT_EQ(UIEffectMaterials::RefCount(shared), 0) << "the last user let it go";
  EXPECT_TRUE(full->IsKeywordEnabled("UIEFFECT_GRAYSCALE"));
  EXPECT_FALSE(full->IsKeywordEnabled("UIEFFECT_GRAYSCALE_LERP"));
}

TEST_F(EffectMaterials, ABlurIsAWholeDistanceOfEightBits) {
  AddEffectShader();
  UIBlur& blur = *AddImage().GetObject().AddComponent<UIBlur>();
  const UIMaterialEffect& effect = *blur.GetObject().GetComponent<UIMaterialEffect>();
  // The fraction is cut off and the rest wraps at 256: 2.9 gives 2, 300 gives 300 - 256 = 44, and
  // -1 gives 255.
  for (const auto& [value, distance] : {std::pair(2.9f, 2.f), std::pair(300.f, 44.f), std::pair(-1.f, 255.f)}) {
    blur.SetBlur(value);
    EXPECT_EQ(effect.MaterialKey().BlurDistance, distance) << value;
  }
}

TEST_F(EffectMaterials, AnOverlayIsInTheKeyOnlyWhileEnabledAndSpansEachQuadOrTheText) {
  AddEffectShader();
  Image& image = AddImage();
  UIOverlayTexture& overlay = *image.GetObject().AddComponent<UIOverlayTexture>();
  Texture2D& texture = *New<Texture2D>(Picture::Filled(2, 2, Color32::White()));
  overlay.SetOverlayTexture(&texture);
  const UIMaterialEffect& effect = *image.GetObject().GetComponent<UIMaterialEffect>();
  EXPECT_EQ(effect.MaterialKey().OverlayTexture.Get(), &texture);
  overlay.SetSpeed(0.5f);
  Material* moving = image.GetObject().GetComponent<UIMaterialEffect>()->GetModifiedMaterial(nullptr);
  EXPECT_TRUE(moving->IsKeywordEnabled("UIEFFECT_OVERLAY_ANIMATION"));

  VertexWriter stream;
  stream.BeginWrite();
  // The two quads are 10 and 20 wide, side by side. Measured over the whole text area of 30, the
  // first one's right edge lies at 10/30, while per quad it would be 1.
  stream.WriteQuad({0, 0}, {10, 10}, Color32::White(), {}, {1, 1});
  stream.WriteQuad({10, 0}, {30, 10}, Color32::White(), {}, {1, 1});
  overlay.SetTextureMode(UIOverlayTexture::TextureModeEnum::GlobalTextArea);
  overlay.ModifyMesh(stream);
  EXPECT_EQ(stream.uv1s[2], (Vector4{1.f / 3, 1, 0, 0})) << "the first quad's top right corner";
  EXPECT_EQ(stream.uv1s[7], (Vector4{1, 0, 0, 0}));

  overlay.SetEnabled(false);
  EXPECT_FALSE(effect.MaterialKey().OverlayTexture) << "a disabled overlay leaves the key";
}

TEST_F(EffectMaterials, AnInnerBevelWritesEdgeDirectionsAndKeysItsColoursWhileEnabled) {
  AddEffectShader();
  Image& image = AddImage();
  image.GetObject().AddComponent<UIOuterBevel>();
  UIInnerBevel& bevel = *image.GetObject().AddComponent<UIInnerBevel>();
  const UIMaterialEffect& effect = *image.GetObject().GetComponent<UIMaterialEffect>();
  EXPECT_TRUE(effect.MaterialKey().EnableInnerBevel);
  // The depth reaches the key divided by 500: 5 becomes 0.01 and -10 becomes -0.02.
  bevel.SetBevelDirectionAndDepth({5, -10});
  EXPECT_EQ(effect.MaterialKey().HighlightOffset, (Vector2{0.01f, -0.02f}));

  // The outer bevel's copies come first with no second coordinate; the inner bevel marks them all.
  image.Rebuild();
  const Mesh& mesh = *image.GetCanvasRenderer().GetMesh();
  ASSERT_EQ(mesh.VertexCount(), 6 * 4);
  ASSERT_EQ(mesh.Tangents().size(), 24u);
  // Vertices 0 and 23 are the first and last of the six quads, so both an outer copy and the end
  // of the list are checked.
  for (int vertex : {0, 23}) {
    EXPECT_EQ(mesh.Tangents()[vertex], (Vector4{0, 1, -1, 0})) << "up the left edge, left along the top";
    EXPECT_EQ(mesh.Uv(1, vertex), (Vector4{1, 1, 0, 0}));
  }

  bevel.SetEnabled(false);
  EXPECT_FALSE(effect.MaterialKey().EnableInnerBevel);
  image.Rebuild();
  EXPECT_TRUE(image.GetCanvasRenderer().GetMesh()->Tangents().empty()) << "a disabled bevel leaves no tangents";
}

TEST_F(EffectMaterials, TheShaderIsBuiltInAndAGameOfItsOwnTakesItsPlace) {
  // This lookup has to come before AddEffectShader, which would hide the built-in shader behind
  // the test's own.
  Shader* builtIn = Shader::Find(UIEffectMaterials::kShader);
  ASSERT_NE(builtIn, nullptr);
  EXPECT_NE(builtIn->FindProperty("_BlurDistance"), nullptr);
  Image& image = AddImage();
  image.GetObject().AddComponent<UIGrayscale>()->SetGrayScale(255);
  EXPECT_EQ(EffectMaterialOf(image)->GetShader(), builtIn);

  AddEffectShader();
  EXPECT_NE(Shader::Find(UIEffectMaterials::kShader), builtIn);
  ExpectLog("Can not find the material key.");
  // The image's own material was never handed out by UIEffectMaterials, so freeing it there just
  // logs a message.
  UIEffectMaterials::Free(image.GetMaterial());
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(UIVertexListPool, HoldsOneSpareListAsItWasLeft) {
  // Taking a list first leaves the pool empty whatever earlier tests put there, so the release
  // below is sure to be kept.
  std::vector<UIVertex> first = UIVertexListPool::Get();
  first.resize(6);
  // Moving a vector keeps its buffer, so the same address later proves that the list was reused
  // and not copied.
  const UIVertex* room = first.data();
  UIVertexListPool::Release(std::move(first));
  UIVertexListPool::Release(std::vector<UIVertex>(3));
  std::vector<UIVertex> again = UIVertexListPool::Get();
  EXPECT_EQ(again.size(), 6u) << "the second release is dropped, and nothing is cleared";
  EXPECT_EQ(again.data(), room);
  EXPECT_TRUE(UIVertexListPool::Get().empty()) << "the pool is empty now: a new list";
}

}  // namespace
}  // namespace Engine
