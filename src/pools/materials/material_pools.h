#pragma once

#include <memory>

#include "foundation/containers/singleton.h"
#include "loading/download/load_priority.h"
#include "loading/residency/memory.h"
#include "pools/materials/material_datas.h"

namespace Quorvel {

/// Loads the textures of table materials while someone shows them. It sets them on the material and its clones all at
/// once, when the last has arrived.
class MaterialPools : public Singleton<MaterialPools> {
 public:
  MaterialPools();
  ~MaterialPools();

  void Initialize();
  void Update();
  void OnGameStop();

  /// Takes one reference of the material's textures. The first one queues them, and decides how.
  void TryGetMatAssets(Material* material, const MaterialTextures& textures, LoadPriority loadPriority, bool useLOD,
                       MemoryTag memoryTag = MemoryTag::Defualt);
  void ReleaseMatAssets(Material* material);
  void TryChangeLoadPriority(Material* material, LoadPriority loadPriority);
  /// Also true for a material that nobody has asked for. After a failed download it stays false until the textures
  /// have been released and asked for again.
  bool IsMatAssetLoaded(Material* material) const;

 private:
  class State;
  /// Null between OnGameStop and Initialize.
  std::unique_ptr<State> state_;
};

}  // namespace Quorvel
