/*
 * Effects built from entity records are checked on which renderers they take from linked nodes,
 * how quality levels and the interface mode hide those renderers, and what is left after pooling.
 * A shared builder makes one effect with four entries, three of which find a renderer. Several
 * checks rely on counters kept for the whole program, so they compare a value before and after,
 * and drain destroyed objects before reading it. The last test casts a spell prefab a thousand
 * times to show that the pools and counts don't grow.
 */
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_pools.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/graphics/scene/renderer.h"
#include "scene_components/effects/rgui_effect_control.h"
#include "scene_components/effects/rgui_projectile.h"
#include "scene_components/effects/rgui_srp_effect.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {
namespace {

using Flag = SRPEffectCore::CalcRenderingFlag;

// Stand-ins for the renderer mirrors, for a build that has none of its own.
class MeshMirror final : public RGUICom {
  ENGINE_OBJECT(MeshMirror, RGUICom);

 public:
  // The renderer is looked up on the node's object at each call, not held here.
  Component* GetComponent() const override { return GetGameObject()->GetComponent<MeshRenderer>(); }
};
class SpriteMirror final : public RGUICom {
  ENGINE_OBJECT(SpriteMirror, RGUICom);

 public:
  Component* GetComponent() const override { return GetGameObject()->GetComponent<SpriteRenderer>(); }
};

class EntityEffect : public EntityTest {
 protected:
  EntityEffect() {
    // The kinds are kept outside the fixture and not taken out again, so the check stops later
    // tests from adding the same kind twice.
    if (!ComKinds::Find(ComType::MeshRenderer)) ComKinds::AddMirror<MeshMirror, MeshRenderer>(ComType::MeshRenderer);
    if (!ComKinds::Find(ComType::SpriteRenderer)) {
      ComKinds::AddMirror<SpriteMirror, SpriteRenderer>(ComType::SpriteRenderer);
    }
  }

  /// An effect over "a" twice, which has two kinds of renderer, then "b", then a link to no node.
  RGUISRPEffect& Make(std::string_view record = "") {
    // The sizes 1 to 4 label the entries, so a test can tell which record an entry came from.
    // Extra fields are pasted after the list, so they must begin with a comma.
    root_ = &Build(fmt::format(R"({{"components": {{"SRPEffect": {{"cullingRendererList": [
        {{"rendererLinkId": "./a", "size": 1}}, {{"rendererLinkId": "./a", "size": 2}},
        {{"rendererLinkId": "./b", "size": 3}}, {{"rendererLinkId": "./c", "size": 4}}]{}}}}},
      "children": [{{"name": "a", "components": {{"MeshRenderer": {{}}, "SpriteRenderer": {{}}}}}},
                   {{"name": "b", "components": {{"MeshRenderer": {{}}}}}}, {{"name": "c"}}]}})",
                               record));
    return ComAt<RGUISRPEffect>(*root_, "", ComType::SRPEffect);
  }

  Renderer* RendererOf(std::string_view path) const {
    return At(*root_, path).GetGameObject()->GetComponent<Renderer>();
  }

  RGUINode* root_ = nullptr;
};

TEST_F(EntityEffect, ANodeNamedTwiceInARowGivesItsSecondKindOfRendererToTheSecondEntry) {
  auto& effect = Make();
  const auto& items = effect.cullingRendererList;
  ASSERT_EQ(items.size(), 4u);
  auto* mesh = At(*root_, "a").GetGameObject()->GetComponent<MeshRenderer>();
  auto* sprite = At(*root_, "a").GetGameObject()->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(mesh && sprite);
  EXPECT_NE(items[0].renderer.Get(), items[1].renderer.Get());
  // Which kind of renderer comes first is left open; what matters is that the two entries don't
  // share one.
  EXPECT_TRUE((items[0].renderer == mesh && items[1].renderer == sprite) ||
              (items[0].renderer == sprite && items[1].renderer == mesh));
  EXPECT_EQ(items[2].renderer.Get(), At(*root_, "b").GetGameObject()->GetComponent<MeshRenderer>());
  EXPECT_FALSE(items[3].renderer) << "a node without a renderer leaves its entry empty";
  EXPECT_EQ(std::tuple(items[0].size, items[3].size), std::tuple(1.0f, 4.0f));
  EXPECT_EQ(effect.cullingFlag, SRPEffectCore::CullingFlag::ScreenSize) << "the entity default";
  EXPECT_TRUE(effect.IsActive());
}

TEST_F(EntityEffect, QualityAndTheInterfaceModeActThroughTheSharedRules) {
  auto& effect = Make(R"(, "assetMask": 4, "cullingFlag": 3)");
  // The extra layer bit marks only the renderer of "b", so Low switches that one off and leaves
  // the renderer of the first entry on.
  effect.cullingRendererList[2].renderer->renderingLayerMask |= 0x80;
  // The fourth entry has no renderer and adds nothing, hence 3 x 10 = 30.
  EXPECT_EQ(effect.SetQualityLevel(SRPQualityLevel::Low), 30) << "10 for each of the three renderers";
  EXPECT_TRUE(effect.cullingRendererList[2].renderer->forceRenderingOff);
  EXPECT_FALSE(effect.cullingRendererList[0].renderer->forceRenderingOff);

  effect.DisableOptimizeInUI();
  EXPECT_FALSE(effect.cullingRendererList[2].renderer->forceRenderingOff) << "everything draws in an interface";
  effect.ResumeOptimizeInUI();
  // -1 stands for no override. The level Low was kept underneath, so lifting the override hides
  // the renderer again without another call to set it.
  EXPECT_EQ(std::tuple(effect.overrideQualityLevel, effect.overrideCalcRenderingFlag), std::tuple(-1, -1));
  EXPECT_TRUE(effect.cullingRendererList[2].renderer->forceRenderingOff);
}

TEST_F(EntityEffect, LeavingTheInterfaceAtPerfectLiftsTheOverride) {
  auto& effect = Make();
  ASSERT_EQ(effect.qualityLevel, SRPQualityLevel::Perfect);
  effect.DisableOptimizeInUI();
  // Perfect hides nothing, so a leftover override wouldn't show here. It would show at the next
  // change of level, which it would keep from taking effect, and the Good level below tests that.
  effect.ResumeOptimizeInUI();
  EXPECT_EQ(effect.overrideQualityLevel, -1);
  effect.cullingRendererList[0].renderer->renderingLayerMask |= 0x20;
  effect.SetQualityLevel(SRPQualityLevel::Good);
  EXPECT_TRUE(effect.cullingRendererList[0].renderer->forceRenderingOff) << "later levels still count";
}

TEST_F(EntityEffect, MaterialStatesAreSettledThroughTheNodesMaterialAttachment) {
  for (const bool attached : {false, true}) {
    RGUINode& root = Build(fmt::format(R"({{"components": {{{}"SRPEffect": {{"cullingRendererList": [
        {{"rendererLinkId": "./a", "size": 1}}]}}}}, "children": [{{"name": "a", "components": {{"MeshRenderer": {{}}}}}}]}})",
                                       attached ? R"("MaterialAttach": {}, )" : ""));
    auto& effect = ComAt<RGUISRPEffect>(root, "", ComType::SRPEffect);
    // The material is set before the frames run, so that there is something to settle in both
    // rounds.
    effect.cullingRendererList[0].renderer->SetSharedMaterial(New<Material>());
    RunFrames(2);
    EXPECT_EQ(effect.isNeedUpdateMatActState, !attached)
        << "only an attachment can tell that the renderer's material draws";
  }
}

TEST_F(EntityEffect, APooledEffectComesBackAsNew) {
  auto& effect = Make(R"(, "assetMask": 2, "cullingFlag": 7, "cullingNear": 5)");
  // Settings away from their defaults, and an override on top, so that anything left uncleared
  // would show in the next effect.
  effect.SetOverrideCalcRenderingFlag(Flag::ForceRenderingOff);
  const int before = SRPEffectCore::totalParticleSystemCount;
  RGUIGameObjects::Destroy(root_->GetGameObject());
  Drain();
  // The total falls by 4, one for each entry, including the entry whose link found no renderer.
  EXPECT_EQ(SRPEffectCore::totalParticleSystemCount, before - 4);

  auto& again = ComAt<RGUISRPEffect>(Build(R"({"components": {"SRPEffect": {}}})"), "", ComType::SRPEffect);
  EXPECT_EQ(std::tuple(again.assetMask, again.cullingFlag, again.cullingNear, again.overrideCalcRenderingFlag,
                       again.cullingRendererList.size(), again.isRenderOrdered),
            std::tuple(AssetMaskFlag::Default, SRPEffectCore::CullingFlag::ScreenSize, 0.0f, -1, size_t{0}, false));
  EXPECT_EQ(again.UpdateRendererOrder(5), 0) << "nothing to shift";
}

TEST_F(EntityEffect, AThousandCastsLeaveThePoolsAndTheCountsLevel) {
  // The times fit the two frames of 0.05 s run for a cast: the effect lasts one frame and has no
  // fade-out.
  SceneObject& prefab = AddTemplate(R"({"components": {
      "SRPEffect": {"cullingRendererList": [{"rendererLinkId": "./a", "size": 1}, {"rendererLinkId": "./b", "size": 2}]},
      "EffectControl": {"delay": 0, "duration": 0.05, "fadeout": 0}, "ProjectileSingle": {"speed": 1000}},
    "children": [{"name": "a", "components": {"MeshRenderer": {}}}, {"name": "b", "components": {"MeshRenderer": {}}}]})");
  int finished = 0, hits = 0;
  const auto cast = [&] {
    SceneObject* spell = RGUIGameObjects::Instantiate(&prefab, UILayer());
    RGUINode& node = *RGUINodeTree::GetNodeInGo(spell);
    // The launch starts the effect afresh, without callbacks, so the wait comes after it.
    ComAt<RGUIProjectileSingle>(node, "", ComType::ProjectileSingle)
        .Play(
            {1, 1, 1}, nullptr, 0, [&] { ++hits; }, nullptr);
    ComAt<RGUIEffectControl>(node, "", ComType::EffectControl).WaitFinsh([&] { ++finished; });
    RunFrames(2, 0.05f);
    RGUIGameObjects::Destroy(spell);
    // Drained before the next cast, so that what this one used is back in the pools by then.
    Drain();
  };
  // Ten casts first fill the pools. Otherwise the objects made by the earliest casts would count
  // as growth.
  for (int i = 0; i < 10; ++i) cast();

  // One snapshot of components in use, pooled nodes, live and pooled objects, the object table and
  // the effect totals, so a leak in any of them makes the tuples differ.
  const auto level = [] {
    return std::tuple(RGUIPools::UsingComCount(), RGUINodeTree::GetPoolNodeCount(), RGUIGameObjects::TotalGoCount(),
                      RGUIGameObjectPool::InPoolGoCount(), ObjectTable::Count(),
                      SRPEffectCore::totalParticleSystemCount, SRPEffectCore::totalActParticleSystemCount);
  };
  const auto before = level();
  for (int i = 0; i < 1000; ++i) cast();
  EXPECT_EQ(level(), before);
  // The warm-up casts count too: 10 + 1000 = 1010 for both callbacks.
  EXPECT_EQ(std::tuple(finished, hits), std::tuple(1010, 1010)) << "each cast played its effect to the end";
}

}  // namespace
}  // namespace Quorvel
