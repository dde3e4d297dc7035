/*
 * Checks how UIReflection surfaces share a few numbered slots, which collider and bounds they
 * report, and what their pipeline hooks leave alone. AddSurface builds an inactive object with a
 * renderer and a material; Enable switches it on or off and runs a frame, after which a test reads
 * the token and validity. A token depends on which surfaces are enabled at that moment, so the
 * order of the Enable calls matters.
 */
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/line_renderer.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/physics/collider.h"
#include "render/core/pipeline_context.h"
#include "render/core/settings/pipeline_asset.h"
#include "tests/support/engine_test.h"
#include "ui/graphics/ui_reflection.h"

namespace Quorvel {
namespace {

class Reflections : public EngineTest {
 protected:
  /// An inactive surface, whose material takes a reflection unless `plain`.
  UIReflection& AddSurface(bool plain = false) {
    // Made once for each test: the objects of one test are gone by the next.
    if (!water) {
      // The property name has to match the one the component looks for. The slot test expects it
      // as the stem of the render texture's name, and a material without it gets no slot.
      water = New<Shader>();
      EXPECT_TRUE(
          water->SetText("#pragma shader Test/Water\n#pragma property _UIRefelctionTexture texture white\n"
                         "#pragma pass A\n"));
    }
    // Inactive from the start, so that a test can still add a collider or swap the renderer before
    // Enable first switches the surface on.
    SceneObject& object = *New<SceneObject>("Water");
    object.SetActive(false);
    object.AddComponent<MeshRenderer>()->SetSharedMaterial(New<Material>(plain ? &Shader::Error() : water.Get()));
    return *object.AddComponent<UIReflection>();
  }

  // Empty until the first AddSurface of a test. Surfaces share this shader, but each gets a
  // material of its own.
  Ref<Shader> water;

  static void Enable(UIReflection& reflection, bool enabled) {
    reflection.GetObject().SetActive(enabled);
    RunFrames();
  }
};

TEST_F(Reflections, TakeOneOfThreeSlotsAndGiveItBackWhenDisabled) {
  std::vector<UIReflection*> surfaces;
  for (int i = 0; i < 4; ++i) surfaces.push_back(&AddSurface());
  for (int i = 0; i < 3; ++i) Enable(*surfaces[i], true);
  ExpectLog("请不要在一个场景里使用超过2个反射水");
  Enable(*surfaces[3], true);
  std::vector<int> tokens;
  for (const UIReflection* surface : surfaces) tokens.push_back(surface->Token());
  EXPECT_EQ(tokens, (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(surfaces[1]->RenderTextureName(), "_UIRefelctionTexture_1");
  EXPECT_FALSE(surfaces[3]->IsValid());

  // Switching the last surface off and on makes it ask again. Surfaces 1 and 2 still hold tokens 1
  // and 2, so 0 is the one it can get.
  Enable(*surfaces[0], false);
  Enable(*surfaces[3], false);
  Enable(*surfaces[3], true);
  EXPECT_EQ(surfaces[3]->Token(), 0) << "the freed slot";
  EXPECT_TRUE(surfaces[3]->IsValid());
  for (UIReflection* surface : surfaces) Enable(*surface, false);
}

TEST_F(Reflections, TakeTheirObjectsColliderUnlessTheWindowSetOne) {
  UIReflection& found = AddSurface();
  const Collider* own = found.GetObject().AddComponent<BoxCollider>();
  UIReflection& set = AddSurface();
  set.GetObject().AddComponent<BoxCollider>();
  // Set while the surface is still inactive, because by the time Enable returns an empty
  // triggerCollider has been filled with the object's own.
  set.triggerCollider = New<SceneObject>("Elsewhere")->AddComponent<SphereCollider>();
  Enable(found, true);
  Enable(set, true);
  EXPECT_EQ(found.triggerCollider.Get(), own);
  EXPECT_TRUE(Cast<SphereCollider>(set.triggerCollider.Get())) << "the one set with the window stays";
  Enable(found, false);
  Enable(set, false);
}

// The bounds are the mesh renderer's; a surface drawn by another kind of renderer takes its slot but has none.
TEST_F(Reflections, TakeTheirBoundsFromTheMeshRendererAlone) {
  UIReflection& mesh = AddSurface();
  UIReflection& line = AddSurface();
  SceneObject& strip = line.GetObject();
  // Held by a Ref, so the material outlives the renderer that is destroyed on the next line.
  const Ref<Material> material = strip.GetComponent<MeshRenderer>()->SharedMaterial();
  DestroyImmediate(strip.GetComponent<MeshRenderer>());
  strip.AddComponent<LineRenderer>()->SetSharedMaterial(material.Get());
  for (UIReflection* surface : {&mesh, &line}) {
    surface->GetTransform().SetPosition({5, 0, 0});
    Enable(*surface, true);
  }
  EXPECT_EQ(mesh.GetBounds(), (Bounds{{5, 0, 0}, {}})) << "a mesh renderer without a mesh is a point where it stands";
  EXPECT_EQ(line.GetBounds(), Bounds{});
  EXPECT_TRUE(line.IsValid()) << "any renderer carries the material";
  for (UIReflection* surface : {&mesh, &line}) Enable(*surface, false);
}

TEST_F(Reflections, AMaterialWithoutTheTextureTakesNoSlot) {
  ExpectLog("请在水的shader提供_WaterRefelctionTexture贴图属性");
  UIReflection& surface = AddSurface(true);
  Enable(surface, true);
  EXPECT_EQ(surface.Token(), -1);
  EXPECT_FALSE(surface.IsValid());
}

TEST_F(Reflections, TheirPipelineHooksDoNothing) {
  UIReflection& surface = AddSurface();
  Enable(surface, true);
  // Read before the hooks run, so that the last two checks show that none of them, ResetReflection
  // included, gave up the slot.
  const int token = surface.Token();
  PipelineContext context(*New<QuorvelRenderPipelineAsset>());
  surface.ResetReflection();
  surface.Execute(PassEvent::AfterRenderingOpaques, context);
  surface.Execute(ProcessStep::CamerRender, context);
  EXPECT_EQ(surface.GetAttributeFlag(context), AttributeFlag::None);
  // True even though this surface has no collider.
  EXPECT_TRUE(surface.OnCheckTrigger(context));
  EXPECT_EQ(surface.Token(), token);
  EXPECT_TRUE(surface.IsValid());
}

}  // namespace
}  // namespace Quorvel
