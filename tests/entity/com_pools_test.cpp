/*
 * Checks the pools of components, component blocks and meshes: what comes out next and what
 * outlives a restart. Released components and blocks come back last in, first out, with a separate
 * pool for each kind of component. A restart drops the pooled components but keeps blocks and
 * meshes for the next run.
 */
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_pools.h"
#include "platform/graphics/resources/mesh.h"
#include "tests/entity/probe.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

using ComPools = ProbeTest;

TEST_F(ComPools, EachPoolHandsOutWhatWasReleasedLast) {
  RGUICom* a = RGUIPools::GetCom(kPlain);
  RGUICom* b = RGUIPools::GetCom(kPlain);
  RGUIPools::ReleaseCom(kPlain, *a);
  RGUIPools::ReleaseCom(kPlain, *b);
  // b was released after a, so it is on top.
  EXPECT_EQ(RGUIPools::GetCom(kPlain), b);
  EXPECT_EQ(RGUIPools::GetCom(kPlain), a);
  EXPECT_NE(RGUIPools::GetCom(kOther), b) << "each kind has its own";

  RGUIComBlock& first = RGUIPools::GetComBlock();
  RGUIComBlock& second = RGUIPools::GetComBlock();
  RGUIPools::ReleaseComBlock(first);
  RGUIPools::ReleaseComBlock(second);
  EXPECT_EQ(&RGUIPools::GetComBlock(), &second);
  EXPECT_EQ(&RGUIPools::GetComBlock(), &first);
}

// A block none of whose components has a link step or life-cycle hook of its own is passed over by those steps, so a
// kind whose hooks went unnoticed would never hear them.
TEST_F(ComPools, KindsKnowWhichComponentsHaveLinkStepsAndLifeCycleHooks) {
  for (const auto& [kind, links, hasLifeHooks] : {std::tuple{kPlain, true, true},
                                                  {ComType::Canvas, true, true},
                                                  {ComType::CanvasRenderer, false, false},
                                                  {ComType::RectTransform, false, false}}) {
    const ComKind* description = ComKinds::Find(kind);
    ASSERT_NE(description, nullptr) << NameOf(kind);
    EXPECT_EQ(description->links, links) << NameOf(kind);
    EXPECT_EQ(description->hasLifeHooks, hasLifeHooks) << NameOf(kind);
  }
}

TEST_F(ComPools, ARestartMakesNewComponentsButReusesTheBlocksAndMeshes) {
  RGUICom* com = RGUIPools::GetCom(kPlain);
  // The reference turns false once the component is gone, which a bare pointer could not show.
  const Ref<RGUICom> old = com;
  RGUIPools::ReleaseCom(kPlain, *com);
  // More than the next start takes for its own root.
  constexpr int kBlocks = 64;
  std::vector<RGUIComBlock*> blocks;
  // The blocks are all held before any is returned; taking and returning them one by one would use
  // the same block 64 times.
  for (int i = 0; i < kBlocks; ++i) blocks.push_back(&RGUIPools::GetComBlock());
  for (RGUIComBlock* block : blocks) RGUIPools::ReleaseComBlock(*block);
  Mesh* mesh = RGUIPools::GetMesh();
  const Vector3 corner[] = {{1, 2, 3}};
  mesh->SetPositions(corner);
  RGUIPools::ReleaseMesh(mesh);

  Restart();
  EXPECT_TRUE(RGUIPools::IsInitialized());
  EXPECT_FALSE(old) << "dropped with the run";
  // Clearing keeps the vector's room for 64 pointers, so adding 32 below allocates nothing and the
  // counter sees only the pool.
  blocks.clear();
  const AllocationCounter counter;
  for (int i = 0; i < kBlocks / 2; ++i) blocks.push_back(&RGUIPools::GetComBlock());
  EXPECT_EQ(counter.Count(), 0) << "the blocks were kept";
  for (RGUIComBlock* block : blocks) RGUIPools::ReleaseComBlock(*block);
  EXPECT_EQ(RGUIPools::GetMesh(), mesh);
  // The vertex set before the release is gone: a mesh comes out of the pool empty.
  EXPECT_EQ(mesh->VertexCount(), 0);

  RGUIEngine::OnGameStop();
  EXPECT_FALSE(RGUIPools::IsInitialized());
}

}  // namespace
}  // namespace Quorvel
