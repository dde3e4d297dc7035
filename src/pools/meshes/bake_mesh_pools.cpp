/*
 * Bakes the current shape of a renderer into a pooled mesh. GetBakeMesh reuses a released mesh
 * with the same vertex count or bakes a new one; ReleaseBakeMesh only marks the entry, and Update
 * destroys it later, looking at a few entries per frame. An entry stays in the one list whether in
 * use or not. Its size is measured once, in Bake, so Update subtracts just what was added.
 */
#include "pools/meshes/bake_mesh_pools.h"

#include <algorithm>

#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr float kSecondsOutOfUse = 60;
constexpr int kVisitsPerFrame = 2;
// A threshold for an error log, not a cap: the 41st mesh is logged and still handed out.
constexpr size_t kExpectedMaxCount = 40;

/// What the renderer shows now, bent by its bones when it has them, into `into`; without texture coordinates and
/// tangents, which an after-image does not use.
void Snapshot(const Renderer& renderer, const Mesh& pose, Mesh& into) {
  if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
    skinned->BakeMesh(into);
    into.SetTangents({});
    for (int channel = 0; channel < Mesh::kUvChannels; ++channel) into.ClearUvs(channel);
  } else {
    std::vector<IndexRange> subMeshes;
    for (int i = 0; i < pose.SubMeshCount(); ++i) subMeshes.push_back(pose.SubMesh(i));
    // A reused mesh still holds an older pose, so it is emptied before the new arrays go in.
    into.Clear();
    into.SetPositions(pose.Positions());
    into.SetNormals(pose.Normals());
    into.SetColors(pose.Colors());
    into.SetIndices(pose.Indices(), subMeshes);
  }
  into.UploadMeshData(false);
}

}  // namespace

void BakeMeshPools::Update() {
  // A new round starts on the call after the end was reached. With 40 entries and none to destroy,
  // two visits a frame make a round of 20 frames.
  if (destroyIter_ == items_.end()) destroyIter_ = items_.begin();
  for (int visits = 0; visits < kVisitsPerFrame && destroyIter_ != items_.end(); ++visits) {
    // Stepped on before the erase, which would otherwise leave destroyIter_ on a removed entry.
    const auto item = destroyIter_++;
    if (item->releaseOrder == 0 || SRPTime::GetFrameTime() - item->releaseTime <= kSecondsOutOfUse) continue;
    DestroyImmediate(item->mesh);
    totalMeshSize_ -= item->mem;
    WebGLMemory::graphicMem -= item->mem;
    items_.erase(item);
    break;
  }
}

void BakeMeshPools::OnGameStop() {
  for (const BakeMeshItem& item : items_) DestroyImmediate(item.mesh);
  items_.clear();
  destroyIter_ = items_.end();
  bakeIncId_ = 0;
  totalMeshSize_ = 0;
  isInitialized_ = false;
}

int32_t BakeMeshPools::GetBakeMesh(Renderer* renderer, Mesh*& mesh) {
  mesh = nullptr;
  const Mesh* pose = isInitialized_ && renderer ? renderer->GetMesh() : nullptr;
  if (!pose) return 0;
  BakeMeshItem* item = FindReleased(pose->VertexCount());
  if (item) {
    // A mesh handed out again takes this renderer's pose, not the one it was made with.
    Snapshot(*renderer, *pose, *item->mesh);
  } else {
    item = &Bake(*renderer, *pose);
  }
  item->releaseOrder = 0;
  mesh = item->mesh.Get();
  // Each handing out gets a new id, even for a reused mesh, so the old id no longer finds it. The
  // first id is 1, which keeps 0 free for failure.
  return item->bakeId = ++bakeIncId_;
}

void BakeMeshPools::ReleaseBakeMesh(int32_t bakeId) {
  if (!isInitialized_) return;
  const auto item = std::ranges::find(items_, bakeId, &BakeMeshItem::bakeId);
  if (item == items_.end()) return Log::Error("[BakeMeshPools] ReleaseBakeMesh BigBug!!, 不存在对应的id, {}", bakeId);
  item->releaseOrder = ++releaseCount_;
  item->releaseTime = SRPTime::GetFrameTime();
}

BakeMeshPools::BakeMeshItem* BakeMeshPools::FindReleased(int32_t vertCount) {
  BakeMeshItem* oldest = nullptr;
  for (BakeMeshItem& item : items_) {
    if (item.releaseOrder == 0 || item.vertCount != vertCount) continue;
    if (!oldest || item.releaseOrder < oldest->releaseOrder) oldest = &item;
  }
  return oldest;
}

BakeMeshPools::BakeMeshItem& BakeMeshPools::Bake(const Renderer& renderer, const Mesh& pose) {
  Mesh* mesh = New<Mesh>();
  Snapshot(renderer, pose, *mesh);
  const int64_t mem = WebGLMemory::CalcAssetMemSize(mesh);
  totalMeshSize_ += mem;
  WebGLMemory::graphicMem += mem;
  // A list does not move its entries, so the reference returned stays valid while others are
  // added. The new entry has id 0 until GetBakeMesh gives it one.
  items_.push_back({.vertCount = pose.VertexCount(), .mesh = mesh, .mem = mem});
  if (items_.size() > kExpectedMaxCount) {
    Log::Error("[BakeMeshPools] GetBakeMesh，BigBug!!!， 内存可能泄漏!!!!，数量为 {}, {}, {}", items_.size(),
               renderer.Name(), pose.Name());
  }
  return items_.back();
}

}  // namespace Quorvel
