#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/skeleton2d/skeleton_data.h"

namespace Engine {

/// One bone of a skeleton: its local pose and, after UpdateWorldTransform, its matrix in skeleton space.
struct SkeletonBone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  /// From the bone's space to the skeleton's: (a b; c d) and the origin.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  void SetToSetupPose();
};

struct SkeletonSlot {
  const SlotData* data = nullptr;
  Color color = Color::White();
  /// Null for none.
  const SkeletonAttachment* attachment = nullptr;
  /// What the setup pose shows in the current skin, found once for each skin.
  const SkeletonAttachment* setupAttachment = nullptr;

  void FindSetupAttachment(const SkeletonSkin* skin, const SkeletonSkin* defaultSkin);
  void SetToSetupPose() {
    color = data->color;
    attachment = setupAttachment;
  }
};

/// An event that an animation fired while it was applied.
struct SkeletonEvent {
  const SkeletonEventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string_view stringValue;
};

/// One posable instance of skeleton data, which it keeps alive.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  std::vector<SkeletonBone>& Bones() { return bones_; }
  const std::vector<SkeletonBone>& Bones() const { return bones_; }
  std::vector<SkeletonSlot>& Slots() { return slots_; }
  const std::vector<SkeletonSlot>& Slots() const { return slots_; }
  /// Slot indexes in the order they are drawn.
  std::vector<int>& DrawOrder() { return drawOrder_; }
  const std::vector<int>& DrawOrder() const { return drawOrder_; }

  void SetBonesToSetupPose();
  /// Colours, attachments and draw order as the data sets them up.
  void SetSlotsToSetupPose();
  void SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
  }
  /// Works out every bone's matrix from its local pose, parents first.
  void UpdateWorldTransform();

  /// False, and no change, when there is no skin of that name. Slots take the new skin's attachment of the name they
  /// show, or their setup attachment when they showed none.
  bool SetSkin(std::string_view name);
  const SkeletonSkin* Skin() const { return skin_; }
  /// In the current skin, else in the default skin.
  const SkeletonAttachment* FindAttachment(int slot, std::string_view name) const;

  /// Mirrors the whole skeleton.
  bool flipX = false;
  bool flipY = false;
  float x = 0, y = 0;
  /// Multiplies every slot's colour.
  Color color = Color::White();
  /// Seconds since it was made; advanced by Update.
  float time = 0;
  void Update(float delta) { time += delta; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<SkeletonBone> bones_;
  std::vector<SkeletonSlot> slots_;
  std::vector<int> drawOrder_;
  const SkeletonSkin* skin_ = nullptr;
};

}  // namespace Engine
