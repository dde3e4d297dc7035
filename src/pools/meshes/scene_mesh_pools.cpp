/*
 * Lends scene meshes out by bundle and asset name and keeps the released ones for reuse.
 * ReleaseMesh queues a mesh for destruction, GetMesh takes it off the queue again, and Update
 * destroys from the queue when memory runs short. An item is in the list exactly while its state
 * is Disable, and the list points into the map, so the two must change together.
 */
#include "pools/meshes/scene_mesh_pools.h"

#include <fmt/format.h>

#include "foundation/log/logs.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/graphics/resources/mesh.h"

namespace Quorvel {
namespace {

constexpr float kMinSecondsOutOfUse = 5;
// The cost is added after the work, so one Update destroys at most four meshes (6, 12, 18, then 24
// ends the loop) or passes over twenty young ones.
constexpr int kBudget = 20;
constexpr int kVisitCost = 1;
constexpr int kDestroyCost = 6;

// Books only the difference: going from 300 to 500 adds 200, and a size of 0 takes the whole 500
// off again.
void SetMemSize(SceneMeshPools::MeshItem& item, int64_t size) {
  const int64_t change = size - std::exchange(item.memSize, size);
  WebGLMemory::graphicMem += change;
  WebGLMemory::IncMemoryTagSize(MemoryTag::SceneMesh, change);
}

void LogMisuse(std::string_view what, const SceneMeshPools::MeshItem& item) {
  WebGLLogs::LogError(WebGLLogType::Error_One,
                      fmt::format("[SceneMeshPols] {} :{}, {}, Active", what, item.abName, item.assetName));
}

}  // namespace

void SceneMeshPools::Update() {
  if (!WebGLMemory::IsMemoryTagWarming(MemoryTag::SceneMesh) && WebGLMemory::memoryState != MemoryState::Crash) return;
  int spent = 0;
  for (auto next = waitDestroyList_.begin(); next != waitDestroyList_.end() && spent < kBudget;) {
    // Steps on before the item is handled, because DestroyItem erases its list node and would
    // leave an iterator to it invalid.
    MeshItem& item = **next++;
    const bool isOld = SRPTime::GetFrameTime() - item.lastReleaseTime >= kMinSecondsOutOfUse;
    if (isOld) DestroyItem(item);
    spent += isOld ? kDestroyCost : kVisitCost;
  }
}

void SceneMeshPools::OnGameStop() {
  for (const MeshItem* item : waitDestroyList_) DestroyImmediate(item->mesh);
  waitDestroyList_.clear();
  meshAbDic_.clear();
}

Mesh* SceneMeshPools::GetMesh(Name abName, Name assetName) {
  MeshItem* item = TryGetMeshItem(abName, assetName);
  if (!item) return nullptr;
  if (item->state != State::Disable) LogMisuse("GetMesh BigBug!!当前mesh已被使用", *item);
  Activate(*item);
  return item->mesh.Get();
}

void SceneMeshPools::OnLoadMesh(Name abName, Name assetName, Mesh* mesh) {
  if (!mesh) return;
  MeshItem& item = meshAbDic_[std::string(abName)][std::string(assetName)];
  item.abName = abName;
  item.assetName = assetName;
  Activate(item);
  SetMemSize(item, WebGLMemory::CalcAssetMemSize(mesh));
}

void SceneMeshPools::ReleaseMesh(Name abName, Name assetName, Mesh* mesh) {
  MeshItem* item = TryGetMeshItem(abName, assetName);
  if (!item) return;
  if (item->state != State::Active) {
    LogMisuse("ReleaseMesh BigBug!!当前mesh没有被使用", *item);
    Activate(*item);
  }
  // OnLoadMesh records only the size, so this is where the item first learns its mesh.
  item->mesh = mesh;
  item->state = State::Disable;
  item->lastReleaseTime = SRPTime::GetFrameTime();
  // Appending keeps the list in order of release, so Update meets the longest unused mesh first.
  item->place = waitDestroyList_.insert(waitDestroyList_.end(), item);
}

SceneMeshPools::MeshItem* SceneMeshPools::TryGetMeshItem(Name abName, Name assetName) {
  const auto bundle = meshAbDic_.find(abName);
  if (bundle == meshAbDic_.end()) return nullptr;
  const auto item = bundle->second.find(assetName);
  return item == bundle->second.end() ? nullptr : &item->second;
}

void SceneMeshPools::Activate(MeshItem& item) {
  // The place is valid only in Disable, so the old state decides whether there is a node to erase.
  if (std::exchange(item.state, State::Active) == State::Disable) waitDestroyList_.erase(item.place);
}

void SceneMeshPools::DestroyItem(MeshItem& item) {
  SetMemSize(item, 0);
  DestroyImmediate(item.mesh);
  waitDestroyList_.erase(item.place);
  // The item lives inside this map and dies with the erase below, so its size, mesh and list node
  // are dealt with first.
  const auto bundle = meshAbDic_.find(item.abName);
  bundle->second.erase(bundle->second.find(item.assetName));
  if (bundle->second.empty()) meshAbDic_.erase(bundle);
}

}  // namespace Quorvel
