#pragma once

#include <span>
#include <vector>

#include "loading/download/load_priority.h"
#include "loading/residency/memory.h"
#include "pools/materials/material_datas.h"

namespace Quorvel {

/// A material whose textures an attachment manages.
struct AttachedMaterial {
  Ref<Material> material;
  int32_t materialId = 0;
  MaterialTextures properties;
  /// Enabled whenever the attachment is; otherwise only by a trigger.
  bool isAutoEnable = true;

  void Describe(Fields& f);
};

/// One group of materials: which of them have their textures requested, and for which triggers. Its owner disables it
/// before letting it go.
class AttachItem {
 public:
  enum class MatState { None, Disable, Enable };

  /// Copies the entries.
  void Initialize(std::span<const AttachedMaterial> materials);
  void Clear() { entries_.clear(); }

  /// Enables the entries that are automatic or have been enabled before.
  void TryEnableMatAttach(LoadPriority loadPriority, bool useLOD, MemoryTag memoryTag);
  void TryDisableMatAttach();
  /// An entry that is enabled already does not record the flag.
  void EnableMaterial(Material* material, int32_t flag, LoadPriority loadPriority, bool useLOD, MemoryTag memoryTag);
  /// Releases the textures once no flag is left.
  void DisableMaterial(Material* material, int32_t flag);
  void TryChangePriority(LoadPriority loadPriority);

  /// False only for a material of this group that is not enabled or still lacks a texture.
  bool IsMaterialCanRendering(Material* material) const;

 private:
  struct Entry : AttachedMaterial {
    MatState state = MatState::None;
    int32_t triggerFlags = 0;

    void Enable(LoadPriority loadPriority, bool useLOD, MemoryTag memoryTag);
    void Disable();
  };

  std::vector<Entry> entries_;
};

/// What the owners of renderers need of a material attachment, classic or entity: the textures of a material are
/// requested while some trigger wants them, and the renderer stays hidden until they are in.
class IMaterialAttach {
 public:
  /// Bits of the triggers that want a material's textures.
  enum EnableTriggerFlag : int32_t { SRPEffect = 1, Actor = 2, Scene = 8 };

  virtual void EnableMaterial(Material* material, int32_t flag, bool useLod) = 0;
  virtual void DisableMaterial(Material* material, int32_t flag) = 0;
  virtual bool IsMaterialCanRendering(Material* material) const = 0;
  virtual void SetMemoryTag(MemoryTag memoryTag) = 0;

 protected:
  ~IMaterialAttach() = default;
};

/// The texture side of a material attachment, whatever kind of component it is: its own materials, the groups that a
/// change of skin adds, and the requests that wait for the component to be enabled.
class MaterialAttachLogic {
 public:
  /// Builds the component's own group. Once, until TryDestroy.
  void TryInitialize(std::span<const AttachedMaterial> materials);
  /// Drops the groups and gives back what they still hold.
  void TryDestroy();
  bool IsInitialized() const { return !groups_.empty(); }
  bool IsActive() const { return isActive_; }

  /// After TryInitialize.
  void Enable();
  void Disable();

  /// Waits for the next Enable while not active.
  void EnableMaterial(Material* material, int32_t flag, bool useLod);
  void DisableMaterial(Material* material, int32_t flag);
  /// False before TryInitialize.
  bool IsMaterialCanRendering(Material* material) const;

  /// A lower one affects only later requests.
  void SetLoadPriority(LoadPriority loadPriority);
  void SetMemoryTag(MemoryTag memoryTag) { memoryTag_ = memoryTag; }

  /// After TryInitialize. Replaces the group of that id, and requests the textures even while not active.
  void AddAttachItem(int32_t id, std::span<const AttachedMaterial> materials);
  void RemoveAttachItem(int32_t id);

 private:
  static constexpr int32_t kOwnGroup = -1;

  struct Group {
    int32_t id;
    AttachItem item;
  };
  struct WaitingRequest {
    Ref<Material> material;
    int32_t flags;
  };

  std::vector<Group> groups_;
  std::vector<WaitingRequest> waiting_;
  LoadPriority loadPriority_ = LoadPriority::Normal;
  MemoryTag memoryTag_ = MemoryTag::Defualt;
  bool isActive_ = false;
  bool isUseLod_ = false;
};

}  // namespace Quorvel
