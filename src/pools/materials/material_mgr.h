#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/containers/singleton.h"
#include "platform/objects/object.h"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

namespace Quorvel {

/// Gives a renderer clones of its table materials, for effects that change their values, and remembers the shared ones.
/// A null renderer is harmless everywhere. The lists that it hands out last until the next call that changes them.
class MaterialMgr : public Singleton<MaterialMgr> {
 public:
  using Materials = std::vector<Ref<Material>>;

  /// Gives back the clones of at most one destroyed renderer.
  void Update();
  void OnGameStop() { rendererMatsDic_.clear(); }

  /// Made at the first call, when they replace the renderer's materials. Empty slots and clones are left out.
  const Materials& GetClonedMaterials(Renderer* renderer);
  Material* GetClonedMaterial(Renderer* renderer);
  /// Likewise. Later calls give the first call's clones, whatever their keyword.
  const Materials& GetSharedKeywordClonedMaterials(Renderer* renderer, std::string_view keyword);
  Material* GetSharedKeywordClonedMaterial(Renderer* renderer, std::string_view keyword);

  // Null if there are none on record.
  const Materials* TryGetClonedMaterials(Renderer* renderer) const;
  const Materials* TryGetSharedMaterials(Renderer* renderer) const;
  // The remembered ones, or else the renderer's present ones.
  Materials GetSharedMaterials(Renderer* renderer) const;
  Material* GetSharedMaterial(Renderer* renderer) const;

  /// Gives the clones back and puts the shared materials on the renderer again.
  void ResumeSharedMaterials(Renderer* renderer);
  void SetSharedMaterial(Renderer* renderer, Material* material);
  /// Gives the clones back and leaves the renderer alone.
  void TryDestroyCloneMats(Ref<Renderer> renderer);

  /// Draws the renderer once more, with a clone of this material.
  void TryAddSharedMaterial(Renderer* renderer, Material* material);
  void TryRemoveSharedMaterial(Renderer* renderer, Material* material);

 private:
  struct RendererItem {
    Materials sharedMats;
    std::optional<Materials> cloneMats;
    /// The shared material of each of `cloneMats`.
    Materials cloneSources;
    std::optional<Materials> sharedKeywordCloneMats;
  };

  RendererItem& ItemOf(Renderer& renderer);
  RendererItem& ItemWithClones(Renderer& renderer);
  const RendererItem* Find(Renderer* renderer) const;

  std::map<Ref<Renderer>, RendererItem> rendererMatsDic_;
};

}  // namespace Quorvel
