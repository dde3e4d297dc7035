#pragma once

#include "entity/components/rgui_com.h"
#include "scene_components/actors/dress/mount_seat.h"

namespace Quorvel {

struct ActorAttachmentItem {
  static constexpr std::string_view kPoolName = "RGUIActorAttachmentComDataPool";

  int32_t prof = 0;
  /// The attach points by number.
  std::vector<LinkId> attachPointIDs;

  void Describe(RecordFields& f);
  /// The classic layer puts its own component in packed classic templates.
  static inline void (*toClassic)(const ActorAttachmentItem& item, ClassicNode& node) = nullptr;
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(*this, node);
  }
};

struct AttachObjectItem {
  static constexpr std::string_view kPoolName = "RGUIAttachObjectComDataPool";

  std::vector<PhysiqueConfig> physiqueConfigItems;

  void Describe(RecordFields& f);
  static inline void (*toClassic)(const AttachObjectItem& item, ClassicNode& node) = nullptr;
  void ToClassic(ClassicNode& node) const {
    if (toClassic) toClassic(*this, node);
  }
};

/// On an entity actor's root: its profession, its numbered attach points, and its seat on a mount, where it is put
/// after every update. The algorithm is MountSeat's.
class RGUIActorAttachment final : public RGUICom {
  ENGINE_OBJECT(RGUIActorAttachment, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  int Prof() const { return prof_; }
  /// The point by number; the node's own transform outside the list, negative numbers too.
  Transform* GetAttachPoint(int index);
  SceneObject* GetMount() const { return seat_.mount.Get(); }
  void SetMountUpTriggerEnable(bool enable) { seat_.enable = enable; }
  /// Seats the actor on the mount's node named `pointKey`, or on the mount itself when it has no such node.
  void AddMount(SceneObject* mount, bool isPartner, std::string_view pointKey);
  void AddFightMount(SceneObject* mount, bool isPartner, std::string_view pointKey);
  void RemoveMount();

  const MountSeat& Seat() const { return seat_; }
  std::span<const Ref<Transform>> AttachPoints() const { return attachPoints_; }

 private:
  void Mount(SceneObject* mount, bool isPartner, std::string_view pointKey, bool isFightMount);

  int prof_ = 0;
  std::span<const LinkId> attachPointIDs_;
  std::vector<Ref<Transform>> attachPoints_;
  Ref<Animator> animator_;
  MountSeat seat_;
};

/// On an object that an entity carries: follows the transform that scripts give it, at its own offset, placed by the
/// wearer's profession. The algorithm is AttachFollow's.
class RGUIAttachObject final : public RGUICom {
  ENGINE_OBJECT(RGUIAttachObject, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  void SetAttached(Transform* attached) { follow_.attached = attached; }
  /// The node stays where it was last put.
  void CleanAttached() { follow_.attached = nullptr; }
  void SetTransform(int prof);
  bool CheckHasProf(int prof) const { return follow_.CheckHasProf(prof); }

  const AttachFollow& Follow() const { return follow_; }

 private:
  AttachFollow follow_;
};

}  // namespace Quorvel
