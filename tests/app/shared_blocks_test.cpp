/*
 * Checks when renderers made from one effect template share a block of material properties, and
 * when they keep their own. Colours are set for single renderers, and OnPipelineMonitorRenderBegin
 * must run before the result is read from them. A group is known by its block id, which is read
 * after a frame has followed the effect's creation, and it lasts as long as one of its instances.
 */
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "pools/scene/material_property_blocks.h"
#include "render/modules/srp_effect.h"
#include "tests/app/both_modes_test.h"

namespace Quorvel {
namespace {

/// An effect template whose one renderer carries a particle system that loops or not.
std::string EffectTemplate(bool loop) {
  // The child's name has to match the path "./Glow" in the list, and GlowOf looks it up by the
  // same name.
  return std::string(R"({
    "name": "Spark",
    "components": {"SRPEffect": {"cullingRendererList": [{"renderer": "./Glow", "size": 1}]}},
    "children": [{"name": "Glow", "components": {"MeshRenderer": {}, "ParticleSystem": {"main": {"loop": )") +
         (loop ? "true" : "false") + "}}}}]}";
}

class SharedBlocks : public BothModesTest {
 protected:
  SharedBlocks() {
    game.Write("content/uis/shop/spark.prefab.json", EffectTemplate(true));
    game.Write("content/uis/shop/flash.prefab.json", EffectTemplate(false));
  }

  static Renderer* GlowOf(const Created& effect) {
    return effect.go->GetTransform().Find("Glow")->GetObject().GetComponent<Renderer>();
  }
  static int IdOf(const Created& effect) { return MaterialPropertyBlocks::BlockIdOf(GlowOf(effect)); }
};
// Runs with the parameter false only, unlike the suites made for both modes.
INSTANTIATE_TEST_SUITE_P(Classic, SharedBlocks, testing::Values(false));

TEST_P(SharedBlocks, InstancesOfALoopingTemplateShareTheFirstValueOfTheFrame) {
  Boot();
  const Created first = Create("spark.prefab", nullptr), second = Create("spark.prefab", nullptr);
  const Created once = Create("flash.prefab", nullptr);
  RunFrames();
  ASSERT_GE(IdOf(first), 0);
  EXPECT_EQ(IdOf(first), IdOf(second));
  EXPECT_EQ(IdOf(once), -1) << "a particle system that does not loop never shares";

  const int tint = PropertyId("_TintColor").Number();
  // All three colours are asked for in the same frame. The group's first one, red, also covers the
  // second renderer, which asked for green, while the renderer outside the group keeps its blue.
  MaterialPropertyBlocks::SetPropertyBlockColor(GlowOf(first), tint, 1, 0, 0, 1, true);
  MaterialPropertyBlocks::SetPropertyBlockColor(GlowOf(second), tint, 0, 1, 0, 1, true);
  MaterialPropertyBlocks::SetPropertyBlockColor(GlowOf(once), tint, 0, 0, 1, 1, true);
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  EXPECT_EQ(GlowOf(second)->PropertyBlock().GetColor(PropertyId::FromNumber(tint)), Color::Red());
  EXPECT_EQ(GlowOf(once)->PropertyBlock().GetColor(PropertyId::FromNumber(tint)), Color::Blue());

  // Drawn at another sorting order, a renderer keeps its own value.
  GlowOf(second)->sortingOrder = 5;
  MaterialPropertyBlocks::SetPropertyBlockColor(GlowOf(first), tint, 1, 1, 1, 1, true);
  MaterialPropertyBlocks::SetPropertyBlockColor(GlowOf(second), tint, 0, 1, 0, 1, true);
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  EXPECT_EQ(GlowOf(second)->PropertyBlock().GetColor(PropertyId::FromNumber(tint)), Color::Green());

  // An effect that never joined a group leaves the others' alone; the last one of a group ends it.
  const int firstId = IdOf(first);
  // The second instance still holds the group when the first goes, so the third joins it under the
  // old id. Only after both are gone does the fourth start a new group, and its higher id shows
  // that the old one is not handed out again.
  DestroyImmediate(once.go.Get());
  DestroyImmediate(first.go.Get());
  const Created third = Create("spark.prefab", nullptr);
  RunFrames();
  EXPECT_EQ(IdOf(third), firstId) << "the group lives on while one instance does";
  DestroyImmediate(second.go.Get());
  DestroyImmediate(third.go.Get());
  const Created fourth = Create("spark.prefab", nullptr);
  RunFrames();
  EXPECT_GT(IdOf(fourth), firstId) << "a new group takes new ids";
}

}  // namespace
}  // namespace Quorvel
