/*
 * Gathers property overrides per renderer and hands them over when rendering begins. The setters
 * only record; OnPipelineMonitorRenderBegin writes the block to the renderer, and UnRegister takes
 * both the record and the overrides away.
 */
#include "pools/scene/material_property_blocks.h"
#include "platform/graphics/resources/property_id.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

class PropertyBlocks : public EngineTest {
 protected:
  // The registry is static, so it is emptied after each test: the block counts and the report that
  // comes once both need a fresh start.
  ~PropertyBlocks() override { MaterialPropertyBlocks::OnGameStop(); }

  static MeshRenderer& AddRenderer() { return *New<SceneObject>("Glow")->AddComponent<MeshRenderer>(); }

  const int tint = PropertyId("_Tint").Number();
};

TEST_F(PropertyBlocks, ChangesReachTheRendererOnceWhenRenderingBegins) {
  MeshRenderer& renderer = AddRenderer();
  // Two properties are set, the colour twice, and the later green wins over the red. That leaves
  // one block with two ids.
  MaterialPropertyBlocks::SetPropertyBlockColor(&renderer, tint, 1, 0, 0, 1, false);
  MaterialPropertyBlocks::SetPropertyBlockFloat(&renderer, tint + 1000, 2, false);
  MaterialPropertyBlocks::SetPropertyBlockColor(&renderer, tint, 0, 1, 0, 1, true);  // no group: its own value
  EXPECT_TRUE(renderer.PropertyBlock().IsEmpty()) << "nothing is handed over before rendering begins";
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  EXPECT_EQ(renderer.PropertyBlock().GetColor(PropertyId::FromNumber(tint)), Color::Green());
  EXPECT_EQ(renderer.PropertyBlock().Ids().size(), 2u);
  EXPECT_EQ(MaterialPropertyBlocks::RegisteredBlockCount(), 1);

  MaterialPropertyBlocks::UnRegister(&renderer);
  EXPECT_TRUE(renderer.PropertyBlock().IsEmpty()) << "its overrides are gone";
  EXPECT_EQ(MaterialPropertyBlocks::RegisteredBlockCount(), 0);
  // A null renderer is ignored, and rendering may begin with nothing registered.
  MaterialPropertyBlocks::SetPropertyBlockInt(nullptr, tint, 1, false);
  MaterialPropertyBlocks::UnRegister(nullptr);
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
}

TEST_F(PropertyBlocks, TooManyBlocksAreReportedOnceUntilTheRestart) {
  ExpectLog("数量超过预期值10000");
  // Goes two past the limit, so a report for each extra block would be counted as 2.
  for (int i = 0; i < 10002; ++i) MaterialPropertyBlocks::SetPropertyBlockFloat(&AddRenderer(), tint, 1, false);
  EXPECT_EQ(CountLog("数量超过预期值10000"), 1);
}

}  // namespace
}  // namespace Quorvel
