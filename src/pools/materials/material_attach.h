#pragma once

#include <set>
#include <string>

#include "loading/residency/base_res.h"
#include "platform/objects/component.h"
#include "pools/materials/attach_groups.h"

namespace Engine {
class Renderer;
}

namespace Quorvel {

/// Sits on a template's root and gives its renderers table materials, by id. Each object made from the template holds
/// their textures only while it is enabled.
class MaterialAttach : public Component, public IMaterialAttach, public IKeptAttach {
  ENGINE_OBJECT(MaterialAttach, Component);

 public:
  using PropertyItem = MaterialTexture;
  using MaterialItem = AttachedMaterial;

  struct RendererItem {
    Ref<Renderer> renderer;
    int32_t materialId = 0;

    void Describe(Fields& f);
  };

  /// A group may be added before the object has ever been active, and must still be released.
  MaterialAttach() { CountAsCreated(); }

  /// For the template, when it is loaded: takes one reference for each entry of both lists.
  void CreateSharedMaterials();
  void ReleaseMaterials();

  void TryInitialize();
  void TryDestroy() { logic_.TryDestroy(); }

  void EnableMaterial(Material* material, int32_t flag, bool useLod) override;
  void EnableAllMaterials(int32_t flag, bool useLod);
  void DisableMaterial(Material* material, int32_t flag) override { logic_.DisableMaterial(material, flag); }
  /// Whether its textures are in. The renderer's owner hides the renderer until then.
  bool IsMaterialCanRendering(Material* material) const override { return logic_.IsMaterialCanRendering(material); }
  bool IsAllMaterialCanRendering() const;

  void SetLoadPriority(LoadPriority loadPriority) { logic_.SetLoadPriority(loadPriority); }
  void SetMemoryTag(MemoryTag memoryTag) override { logic_.SetMemoryTag(memoryTag); }
  void AddAttachItem(int32_t id, std::span<const MaterialItem> items);
  void RemoveAttachItem(int32_t id) { logic_.RemoveAttachItem(id); }
  void GetAttachABNames(std::set<std::string>& bundleNames) const;
  void ListKeptAssets(std::vector<int32_t>& guidStrIds) const override;

  void Describe(Fields& f) override;

  std::vector<RendererItem> renderers;
  std::vector<MaterialItem> materials;

 private:
  void OnEnable() override;
  void OnDisable() override { logic_.Disable(); }
  void OnDestroy() override { TryDestroy(); }

  MaterialAttachLogic logic_;
};

}  // namespace Quorvel
