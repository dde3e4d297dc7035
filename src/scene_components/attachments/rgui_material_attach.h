#pragma once

#include <vector>

#include "entity/components/rgui_com.h"
#include "pools/materials/attach_groups.h"

namespace Quorvel {

struct AttachAsset;

struct MaterialAttachItem {
  struct RendererEntry {
    LinkId rendererLinkId = kNoLink;
    int32_t materialId = 0;
  };
  struct MaterialEntry {
    int32_t materialId = 0;
    bool isAutoEnable = true;
  };

  std::vector<RendererEntry> renderers;
  std::vector<MaterialEntry> materials;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  /// The textures of its materials.
  void ListAttachAssets(std::vector<AttachAsset>& assets) const;
};

/// Gives the renderers of linked nodes table materials, and holds the textures of its materials while some trigger
/// wants them: the component's own enable for those marked so, an actor, an effect or the scene. A change of skin adds
/// further groups of materials under an id.
class RGUIMaterialAttach final : public RGUICom, public IMaterialAttach {
  ENGINE_OBJECT(RGUIMaterialAttach, RGUICom);

 public:
  struct RendererItem {
    Ref<Renderer> renderer;
    LinkId rendererLinkId = kNoLink;
    int32_t materialId = 0;
  };

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override { logic_.Disable(); }
  void OnDestroyInNodeTree() override;

  /// Waits for the next enable while the component is not active; a disable forgets it.
  void EnableMaterial(Material* material, int32_t flag, bool useLod) override;
  void DisableMaterial(Material* material, int32_t flag) override { logic_.DisableMaterial(material, flag); }
  /// False before the first enable.
  bool IsMaterialCanRendering(Material* material) const override { return logic_.IsMaterialCanRendering(material); }
  void SetMemoryTag(MemoryTag memoryTag) override { logic_.SetMemoryTag(memoryTag); }
  /// A lower one affects only later requests.
  void SetLoadPriority(LoadPriority loadPriority) override { logic_.SetLoadPriority(loadPriority); }

  /// Requests the group's textures at once, even while the component is not active. Id -1 is the component's own.
  void AddAttachItem(int32_t id, std::span<const AttachedMaterial> materials);
  void RemoveAttachItem(int32_t id) { logic_.RemoveAttachItem(id); }

  const std::vector<AttachedMaterial>& GetMaterials() const { return materials_; }
  /// Copies for another attachment's AddAttachItem.
  std::vector<AttachedMaterial> GetClonedMaterials() const { return materials_; }
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  void TryInitialize();

  std::vector<RendererItem> renderers_;
  std::vector<AttachedMaterial> materials_;
  MaterialAttachLogic logic_;
};

}  // namespace Quorvel
