#include "entity/runtime/rgui_pools.h"

#include <deque>

#include "entity/components/rgui_com_block.h"
#include "entity/data/com_kinds.h"
#include "foundation/containers/lowest_free_list.h"
#include "platform/graphics/resources/mesh.h"

namespace Quorvel {
namespace {

struct Pools {
  std::vector<std::unique_ptr<RGUICom>> allComs;
  std::array<LowestFreeList<RGUICom>, kComTypeCount> comPools;
  int usingComCount = 0;
  std::deque<RGUIComBlock> allBlocks;
  LowestFreeList<RGUIComBlock> blockPools;
};

// Never destroyed: at exit, the components would outlive what they refer to.
Pools& pools = *new Pools;
/// Unlike the rest, these are kept across a restart.
std::vector<Ref<Mesh>> meshPools;

template <class T>
T Pop(std::vector<T>& stack) {
  T top = stack.back();
  stack.pop_back();
  return top;
}

}  // namespace

void RGUIPools::OnGameStop() { pools = {}; }

RGUICom* RGUIPools::GetCom(ComType kind) {
  const ComKind* description = ComKinds::Find(kind);
  if (!description) return nullptr;
  ++pools.usingComCount;
  LowestFreeList<RGUICom>& pool = pools.comPools[IndexOf(kind)];
  if (RGUICom* com = pool.Take()) return com;
  return &pool.Adopt(*pools.allComs.emplace_back(description->createCom()));
}

void RGUIPools::ReleaseCom(ComType kind, RGUICom& com) {
  com.OnReleaseInPool();
  pools.comPools.at(IndexOf(kind)).Release(com);
  --pools.usingComCount;
}

int RGUIPools::UsingComCount() { return pools.usingComCount; }

RGUIComBlock& RGUIPools::GetComBlock() {
  if (RGUIComBlock* block = pools.blockPools.Take()) return *block;
  return pools.blockPools.Adopt(pools.allBlocks.emplace_back());
}

void RGUIPools::ReleaseComBlock(RGUIComBlock& block) {
  block.Release();
  pools.blockPools.Release(block);
}

Mesh* RGUIPools::GetMesh() {
  while (!meshPools.empty()) {
    if (Mesh* mesh = Pop(meshPools).Get()) return mesh;
  }
  return New<Mesh>();
}

void RGUIPools::ReleaseMesh(Mesh* mesh) {
  if (!mesh) return;
  mesh->Clear();
  meshPools.push_back(mesh);
}

}  // namespace Quorvel
