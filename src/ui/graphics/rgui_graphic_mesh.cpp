/*
 * Pools graphic meshes and lets graphics with equal content share one. A caller fills an allocated
 * identifier, looks it up and, finding nothing, creates a shared mesh that takes the identifier
 * over. References are counted, and a shared mesh that has none left can still be found until
 * Update frees it after the keep time. Meshes that are not shared skip all this and return to the
 * idle list on release.
 */
#include "ui/graphics/rgui_graphic_mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "foundation/containers/object_pool.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"
#include "pools/core/sweep.h"

namespace Quorvel {
namespace {

using Identifier = RGUIGraphicMeshIdentifier;

constexpr float kShortKeepSeconds = 60, kNormalKeepSeconds = 120, kLongKeepSeconds = 130;
/// A frame looks at ten meshes at most, and frees two at most.
constexpr int kSweepBudget = 9, kLookCost = 1, kFreeCost = 6;

// The map stores pointers but hashes and compares what they point at. An identifier must therefore
// stay allocated and unchanged as long as its mesh is listed.
struct ByContent {
  size_t operator()(const Identifier* identifier) const { return identifier->GetHashCode(); }
  bool operator()(const Identifier* a, const Identifier* b) const { return a->Equals(*b); }
};

struct PoolState {
  ObjectPool<Identifier> meshIdentifierPool{[](Identifier& identifier) {
    identifier.ints.clear();
    identifier.floats.clear();
  }};
  // Owns the meshes; the idle list, the map and the wait list only point at them. Holding them by
  // unique_ptr keeps those pointers good when the vector grows.
  std::vector<std::unique_ptr<RGUIGraphicMesh>> allMeshes;
  std::vector<RGUIGraphicMesh*> idleMeshes;
  std::unordered_map<const Identifier*, RGUIGraphicMesh*, ByContent, ByContent> sharedGraphicMeshDic;
  /// Every shared mesh, oldest first.
  RLinkedList<RGUIGraphicMesh*> waitReleaseList;
  RGUIGraphicMeshPool::Counters counters;
  float releaseTime = kShortKeepSeconds;
};

/// Never destroyed, since the object table may go first.
PoolState& State() {
  static auto& state = *new PoolState;
  return state;
}

uint32_t BitsOf(float value) {
  // All NaNs become one bit pattern and both zeros become 0, so values that differ only in bits
  // hash alike.
  if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
  return value == 0 ? 0 : std::bit_cast<uint32_t>(value);
}

}  // namespace

// Floats agree within a millionth, so that a content that moved by a rounding error keeps its mesh. The hash still
// reads their bits: such near twins mostly fall in different slots of the map, which costs only a shared mesh.
bool Identifier::Equals(const Identifier& other) const {
  return ints == other.ints && std::ranges::equal(floats, other.floats, Math::Approximately);
}

uint32_t Identifier::GetHashCode() const {
  // The order counts and overflow wraps: with no floats, the ints 1, 2 give (17 * 23 + 1) * 23 + 2
  // = 9018, while 2, 1 give 9040.
  uint32_t hash = 17;
  for (const int32_t part : ints) hash = hash * 23 + static_cast<uint32_t>(part);
  for (const float part : floats) hash = hash * 23 + BitsOf(part);
  return hash;
}

Mesh& RGUIGraphicMesh::GetMesh() {
  // The engine mesh is made on first use, so IsEmpty and ClearMeshData have to accept that there
  // is none.
  if (!mesh_) mesh_ = New<Mesh>();
  return *mesh_;
}

bool RGUIGraphicMesh::IsEmpty() const { return !mesh_ || mesh_->VertexCount() < 1; }

void RGUIGraphicMesh::ClearMeshData() {
  if (mesh_) mesh_->Clear();
}

void RGUIGraphicMeshPool::Initialize() {
  const MemoryCapacity capacity = WebGLMemory::memoryCapacity;
  State().releaseTime = capacity == MemoryCapacity::Big      ? kLongKeepSeconds
                        : capacity == MemoryCapacity::Normal ? kNormalKeepSeconds
                                                             : kShortKeepSeconds;
}

void RGUIGraphicMeshPool::Update() {
  PoolState& state = State();
  const float now = SRPTime::GetFrameTime();
  Sweep(state.waitReleaseList, kSweepBudget, [&](RGUIGraphicMesh* shared) {
    // Both tests must fail before a mesh goes: with a keep time of 60, one last released at 100
    // stays until at least 160, and a lookup in between saves it.
    if (shared->refCount_ > 0 || now - shared->lastReleaseTime_ < state.releaseTime) return kLookCost;
    state.waitReleaseList.RemoveValue(shared);
    // The map entry goes before ReturnToPool, which gives back the identifier that the map has to
    // hash to find it.
    state.sharedGraphicMeshDic.erase(shared->identifier_);
    --state.counters.totalSharedGraphicMeshCount;
    ReturnToPool(*shared);
    return kFreeCost;
  });
}

void RGUIGraphicMeshPool::OnGameStop() {
  PoolState& state = State();
  for (const auto& graphicMesh : state.allMeshes) DestroyImmediate(graphicMesh->mesh_);
  state.waitReleaseList.Clear();
  state.sharedGraphicMeshDic.clear();
  state.idleMeshes.clear();
  for (const auto& graphicMesh : std::exchange(state.allMeshes, {})) {
    state.meshIdentifierPool.Release(graphicMesh->identifier_);
  }
  // What was made is gone; how often a mesh was shared is a count of the whole run.
  state.counters.totalIdentifierCount = state.counters.totalGraphicMeshCount = 0;
  state.counters.totalSharedGraphicMeshCount = 0;
}

RGUIGraphicMesh& RGUIGraphicMeshPool::CreateGraphicMesh() {
  PoolState& state = State();
  ++state.counters.totalGraphicMeshCount;
  if (state.idleMeshes.empty()) return *state.allMeshes.emplace_back(std::make_unique<RGUIGraphicMesh>());
  RGUIGraphicMesh* graphicMesh = state.idleMeshes.back();
  state.idleMeshes.pop_back();
  return *graphicMesh;
}

void RGUIGraphicMeshPool::ReleaseMesh(RGUIGraphicMesh* graphicMesh) {
  if (!graphicMesh) return;
  // A mesh that is not shared has one user, so it returns at once. A shared one stays listed even
  // at a count of zero, for TryGetSharedMesh to find.
  if (!graphicMesh->IsSharedMesh()) return ReturnToPool(*graphicMesh);
  graphicMesh->lastReleaseTime_ = SRPTime::GetFrameTime();
  if (--graphicMesh->refCount_ < 0) {
    Log::Error("[RGUIGraphicMeshPool] ReleaseMesh BigBug!!!, 引用计数小于0, {}", graphicMesh->refCount_);
  }
}

void RGUIGraphicMeshPool::ReturnToPool(RGUIGraphicMesh& graphicMesh) {
  if (graphicMesh.identifier_) ReleaseMeshIdentifier(*std::exchange(graphicMesh.identifier_, nullptr));
  graphicMesh.ClearMeshData();
  graphicMesh.refCount_ = 0;
  graphicMesh.Recycle();
  --State().counters.totalGraphicMeshCount;
  State().idleMeshes.push_back(&graphicMesh);
}

Identifier& RGUIGraphicMeshPool::AllocateMeshIdentifier() {
  ++State().counters.totalIdentifierCount;
  return *State().meshIdentifierPool.Get();
}

void RGUIGraphicMeshPool::ReleaseMeshIdentifier(Identifier& identifier) {
  --State().counters.totalIdentifierCount;
  State().meshIdentifierPool.Release(&identifier);
}

// Takes a reference on the mesh it finds, to be returned through ReleaseMesh. A count of -1 is
// first raised to 0 and so becomes 1.
RGUIGraphicMesh* RGUIGraphicMeshPool::TryGetSharedMesh(const Identifier& identifier) {
  const auto found = State().sharedGraphicMeshDic.find(&identifier);
  if (found == State().sharedGraphicMeshDic.end()) return nullptr;
  // A count that was driven below zero must not let the sweep free a mesh in use.
  found->second->refCount_ = std::max(found->second->refCount_, 0) + 1;
  return found->second;
}

RGUIGraphicMesh& RGUIGraphicMeshPool::CreateSharedMesh(Identifier& identifier) {
  PoolState& state = State();
  RGUIGraphicMesh& shared = CreateGraphicMesh();
  // The mesh takes the identifier over and returns it when freed. Callers have to look it up
  // first, since emplace would leave an equal entry in place and this mesh could not be found.
  shared.identifier_ = &identifier;
  shared.refCount_ = 1;
  state.sharedGraphicMeshDic.emplace(&identifier, &shared);
  state.waitReleaseList.AddLast(&shared);
  ++state.counters.totalSharedGraphicMeshCount;
  return shared;
}

void RGUIGraphicMeshPool::OnDebugUseSharedSucc() { ++State().counters.totalUseSharedSuccCount; }

const RGUIGraphicMeshPool::Counters& RGUIGraphicMeshPool::GetCounters() { return State().counters; }

}  // namespace Quorvel
