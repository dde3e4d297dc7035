/*
 * Holds the pose of one skeleton and turns it into matrices and vertex positions. The constructor
 * or an animation sets local bone values, UpdateWorldTransform combines them down the hierarchy,
 * and ComputeWorldVertices carries attachment points through the resulting matrices. Vertices
 * therefore follow the pose only once UpdateWorldTransform has run after the last change. The skin
 * decides which attachment a slot's name stands for.
 */
#include "platform/skeleton2d/skeleton.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;

}  // namespace

void SkeletonBone::SetToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  shearX = data->shearX;
  shearY = data->shearY;
}

void SkeletonSlot::FindSetupAttachment(const SkeletonSkin* skin, const SkeletonSkin* defaultSkin) {
  // Cleared first, so that a name found in neither skin leaves the slot bare in the setup pose and
  // does not keep the attachment of an earlier skin.
  setupAttachment = nullptr;
  if (data->attachmentName.empty()) return;
  if (skin) setupAttachment = skin->Find(data->index, data->attachmentName);
  if (!setupAttachment && defaultSkin) setupAttachment = defaultSkin->Find(data->index, data->attachmentName);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots[i];
    slots_[i].FindSetupAttachment(nullptr, data_->defaultSkin);
  }
  // The setup attachments and the size of the draw order must be in place before SetToSetupPose,
  // which copies the former and writes the latter by index.
  drawOrder_.resize(slots_.size());
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetBonesToSetupPose() {
  for (SkeletonBone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    drawOrder_[i] = static_cast<int>(i);
    slots_[i].SetToSetupPose();
  }
}

void Skeleton::UpdateWorldTransform() {
  const float flipScaleX = flipX ? -1.f : 1.f;
  const float flipScaleY = flipY ? -1.f : 1.f;
  // One pass is enough as long as a parent stands before its children in the list, since its
  // matrix must be finished when they read it.
  for (SkeletonBone& bone : bones_) {
    const float rotationX = (bone.rotation + bone.shearX) * kRadians;
    const float cosX = std::cos(rotationX);
    const float sinX = std::sin(rotationX);
    const float la = cosX * bone.scaleX;
    const float lc = sinX * bone.scaleX;
    // Without shear the y axis is the x axis turned a quarter, which saves the second sine and cosine.
    float lb = -sinX * bone.scaleY;
    float ld = cosX * bone.scaleY;
    if (bone.shearX != bone.shearY) {
      const float rotationY = (bone.rotation + 90 + bone.shearY) * kRadians;
      lb = std::cos(rotationY) * bone.scaleY;
      ld = std::sin(rotationY) * bone.scaleY;
    }
    if (bone.data->parent < 0) {
      // Flip and position enter at the root alone; the other bones inherit them through their
      // parent's matrix.
      bone.a = la * flipScaleX;
      bone.b = lb * flipScaleX;
      bone.c = lc * flipScaleY;
      bone.d = ld * flipScaleY;
      bone.worldX = bone.x * flipScaleX + x;
      bone.worldY = bone.y * flipScaleY + y;
      continue;
    }
    const SkeletonBone& parent = bones_[static_cast<size_t>(bone.data->parent)];
    // A parent turned by 90 degrees has a 0, b -1, c 1 and d 0, so a child at (10, 0) lands at (0,
    // 10) from the parent's origin.
    bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
    bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
    bone.a = parent.a * la + parent.b * lc;
    bone.b = parent.a * lb + parent.b * ld;
    bone.c = parent.c * la + parent.d * lc;
    bone.d = parent.c * lb + parent.d * ld;
  }
}

const SkeletonAttachment* Skeleton::FindAttachment(int slot, std::string_view name) const {
  const SkeletonAttachment* found = skin_ ? skin_->Find(slot, name) : nullptr;
  if (!found && data_->defaultSkin) found = data_->defaultSkin->Find(slot, name);
  return found;
}

bool Skeleton::SetSkin(std::string_view name) {
  const SkeletonSkin* skin = data_->FindSkin(name);
  if (!skin) return false;
  for (SkeletonSlot& slot : slots_) {
    const std::string_view shown =
        slot.attachment ? std::string_view(slot.attachment->name) : slot.data->attachmentName;
    if (shown.empty()) continue;
    // A slot whose attachment the new skin lacks keeps what it shows.
    if (const SkeletonAttachment* attachment = skin->Find(slot.data->index, shown)) slot.attachment = attachment;
  }
  skin_ = skin;
  // Without this the next SetToSetupPose would bring back the old skin's attachments.
  for (SkeletonSlot& slot : slots_) slot.FindSetupAttachment(skin_, data_->defaultSkin);
  return true;
}

// The caller provides `out` with room for two floats for each vertex. Slot and bone indexes are
// not checked here; SkeletonData::Read has checked the ones it stores.
void SkeletonAttachment::ComputeWorldVertices(const Skeleton& skeleton, int slotIndex, float* out) const {
  const std::vector<SkeletonBone>& skeletonBones = skeleton.Bones();
  if (!IsWeighted()) {
    const SkeletonBone& bone =
        skeletonBones[static_cast<size_t>(skeleton.Slots()[static_cast<size_t>(slotIndex)].data->bone)];
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
      const float vx = vertices[i];
      const float vy = vertices[i + 1];
      out[i] = vx * bone.a + vy * bone.b + bone.worldX;
      out[i + 1] = vx * bone.c + vy * bone.d + bone.worldY;
    }
    return;
  }
  // The two cursors move at their own pace: v over bone counts and indexes, f over x, y and
  // weight. With bones {2, 0, 3, 1, 0}, vertex 0 blends bones 0 and 3 from floats 0 to 5, and
  // vertex 1 follows bone 0 from floats 6 to 8.
  size_t v = 0;
  size_t f = 0;
  for (int vertex = 0; vertex < vertexCount; ++vertex) {
    float wx = 0;
    float wy = 0;
    const int count = bones[v++];
    for (int k = 0; k < count; ++k, f += 3) {
      const SkeletonBone& bone = skeletonBones[static_cast<size_t>(bones[v++])];
      const float vx = vertices[f];
      const float vy = vertices[f + 1];
      const float weight = vertices[f + 2];
      // Each bone places the point on its own and the places are averaged by weight. The weights
      // are used as they come, so they should add up to 1.
      wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
      wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
    }
    out[vertex * 2] = wx;
    out[vertex * 2 + 1] = wy;
  }
}

}  // namespace Engine
