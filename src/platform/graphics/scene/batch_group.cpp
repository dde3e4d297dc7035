/*
 * Keeps the list of shown groups, in the order shown, and fills each group's batches into reusable
 * slots.
 */
#include "platform/graphics/scene/batch_group.h"

namespace Engine {
namespace {

std::vector<BatchGroup*> shownGroups;

}  // namespace

std::span<BatchGroup* const> BatchGroup::All() { return shownGroups; }

void BatchGroup::SetShown(bool shown) {
  // Without this, showing a group twice would list it twice.
  if (shown == shown_) return;
  shown_ = shown;
  if (shown) {
    shownGroups.push_back(this);
  } else {
    std::erase(shownGroups, this);
  }
}

Batch& BatchGroup::Add(Mesh* mesh, IndexRange indices, Material* material) {
  // Slots left by Clear are reused, so every field of Batch must be set again below.
  if (count_ == batches_.size()) batches_.emplace_back();
  Batch& batch = batches_[count_++];
  batch.mesh = mesh;
  batch.indices = indices;
  batch.material = material;
  batch.properties.Clear();
  return batch;
}

}  // namespace Engine
