#include "entity/runtime/rgui_pools.h"

#include <unordered_set>

#include "entity/components/rgui_com_block.h"
#include "entity/data/com_kinds.h"
#include "entity/runtime/idle_stack.h"
#include "platform/graphics/resources/mesh.h"

namespace Quorvel {
namespace {

template <class T>
const void* AddressOf(T* record) {
  return record;
}

template <class T>
using Idle = IdleStack<T*, AddressOf<T>>;

template <class T>
T* Pop(Idle<T>& stack) {
  return stack.Empty() ? nullptr : stack.Pop();
}

/// The components of one run of the runtime.
struct ComPools {
  std::vector<std::unique_ptr<RGUICom>> allComs;
  std::array<Idle<RGUICom>, kComTypeCount> comPools;
  int usingComCount = 0;
};

// Never destroyed: at exit, the components would outlive what they refer to.
ComPools& coms = *new ComPools;
/// Unlike the components, idle blocks and meshes are kept across a restart.
std::vector<std::unique_ptr<RGUIComBlock>>& allBlocks = *new std::vector<std::unique_ptr<RGUIComBlock>>;
Idle<RGUIComBlock> blockPools;
/// Whether a component or block has come back since the last tidy.
bool isUntidy = false;
std::vector<Ref<Mesh>> meshPools;

}  // namespace

void RGUIPools::Initialize() { isInitialized = true; }

void RGUIPools::OnGameStop() {
  isInitialized = false;
  // The components go now, not at the next start: they are engine objects, and must not outlive the objects that
  // they point to. Those still in use belong to trees that are gone, and so do the blocks still lent.
  coms = {};
  const std::unordered_set<const RGUIComBlock*> idle(blockPools.Items().begin(), blockPools.Items().end());
  std::erase_if(allBlocks, [&](const std::unique_ptr<RGUIComBlock>& block) { return !idle.contains(block.get()); });
}

RGUICom* RGUIPools::GetCom(ComType kind) {
  const ComKind* description = ComKinds::Find(kind);
  return description ? GetCom(kind, *description) : nullptr;
}

RGUICom* RGUIPools::GetCom(ComType kind, const ComKind& description) {
  ++coms.usingComCount;
  if (RGUICom* com = Pop(coms.comPools[IndexOf(kind)])) return com;
  return coms.allComs.emplace_back(description.createCom()).get();
}

void RGUIPools::ReleaseCom(ComType kind, RGUICom& com) {
  com.OnReleaseInPool();
  coms.comPools.at(IndexOf(kind)).Push(&com);
  isUntidy = true;
  --coms.usingComCount;
}

int RGUIPools::UsingComCount() { return coms.usingComCount; }

RGUIComBlock& RGUIPools::GetComBlock() {
  if (RGUIComBlock* block = Pop(blockPools)) return *block;
  return *allBlocks.emplace_back(std::make_unique<RGUIComBlock>());
}

void RGUIPools::ReleaseComBlock(RGUIComBlock& block) {
  block.Release();
  blockPools.Push(&block);
  isUntidy = true;
}

void RGUIPools::Tidy() {
  if (!isUntidy) return;
  for (Idle<RGUICom>& pool : coms.comPools) pool.Tidy();
  blockPools.Tidy();
  isUntidy = false;
}

Mesh* RGUIPools::GetMesh() {
  // A mesh that has ended meanwhile is passed over.
  while (!meshPools.empty()) {
    const Ref<Mesh> top = meshPools.back();
    meshPools.pop_back();
    if (top) return top.Get();
  }
  return New<Mesh>();
}

void RGUIPools::ReleaseMesh(Mesh* mesh) {
  if (!mesh) return;
  mesh->Clear();
  meshPools.push_back(mesh);
}

}  // namespace Quorvel
