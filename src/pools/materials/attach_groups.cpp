/*
 * Tracks which materials of a component need their textures, and turns that into requests and
 * releases at MaterialPools. MaterialAttachLogic passes each call on to its groups, and each
 * AttachItem keeps a state and trigger flags for its entries. Only a change into or out of the
 * Enable state reaches the pools, which keeps requests and releases paired. Triggers that arrive
 * while the component is inactive are held in a waiting list, and the next Enable replays them.
 */
#include "pools/materials/attach_groups.h"

#include <algorithm>

#include "loading/tables/content_ids.h"
#include "platform/graphics/resources/material.h"
#include "pools/materials/material_pools.h"

namespace Quorvel {
namespace {

/// The first item that holds the material, or null.
auto* FindItem(auto& items, Material* material) {
  const auto found = std::ranges::find_if(items, [&](const auto& item) { return item.material == material; });
  return material && found != items.end() ? &*found : nullptr;
}

}  // namespace

// The properties are not listed, so a copy has to fetch them again by materialId, as
// MaterialAttach::TryInitialize does.
void AttachedMaterial::Describe(Fields& f) {
  // Null in an archive. It is listed so that the copies of a loaded template get it.
  f.Field("material", material);
  DescribeId(f, "materialId", materialId, ContentId::Material);
  f.Field("isAutoEnable", isAutoEnable);
}

void AttachItem::Entry::Enable(LoadPriority loadPriority, bool useLOD, MemoryTag memoryTag) {
  state = MatState::Enable;
  MaterialPools::Instance().TryGetMatAssets(material.Get(), properties, loadPriority, useLOD, memoryTag);
}

void AttachItem::Entry::Disable() {
  state = MatState::Disable;
  if (properties) MaterialPools::Instance().ReleaseMatAssets(material.Get());
}

void AttachItem::Initialize(std::span<const AttachedMaterial> materials) {
  // Clearing releases no textures. A group that has enabled entries must go through
  // TryDisableMatAttach first.
  entries_.clear();
  for (const AttachedMaterial& material : materials) entries_.push_back({material});
}

void AttachItem::TryEnableMatAttach(LoadPriority loadPriority, bool useLOD, MemoryTag memoryTag) {
  for (Entry& entry : entries_) {
    // An entry that is not automatic stays at None until a trigger enables it. After that it is in
    // Disable whenever it is off, and so comes back here.
    const bool isWanted = entry.state == MatState::Disable || (entry.state == MatState::None && entry.isAutoEnable);
    if (isWanted) entry.Enable(loadPriority, useLOD, memoryTag);
  }
}

// The trigger flags are kept, so an entry that is enabled again still needs its triggers withdrawn
// before DisableMaterial releases it.
void AttachItem::TryDisableMatAttach() {
  for (Entry& entry : entries_) {
    if (entry.state == MatState::Enable) entry.Disable();
  }
}

void AttachItem::EnableMaterial(Material* material, int32_t flag, LoadPriority loadPriority, bool useLOD,
                                MemoryTag memoryTag) {
  Entry* entry = FindItem(entries_, material);
  if (!entry || entry->state == MatState::Enable) return;
  entry->triggerFlags |= flag;
  entry->Enable(loadPriority, useLOD, memoryTag);
}

void AttachItem::DisableMaterial(Material* material, int32_t flag) {
  Entry* entry = FindItem(entries_, material);
  if (!entry || entry->state != MatState::Enable) return;
  // Flags 3 less flag 1 leave 2, and the textures stay; taking away 2 as well leaves 0 and
  // releases them. An automatic entry that no trigger marked has 0 from the start, so any flag
  // releases it.
  entry->triggerFlags &= ~flag;
  if (entry->triggerFlags == 0) entry->Disable();
}

void AttachItem::TryChangePriority(LoadPriority loadPriority) {
  for (const Entry& entry : entries_) {
    if (entry.state != MatState::Enable) continue;
    MaterialPools::Instance().TryChangeLoadPriority(entry.material.Get(), loadPriority);
  }
}

// A material that this group does not hold gets true, so that the group does not veto it when
// MaterialAttachLogic asks all groups.
bool AttachItem::IsMaterialCanRendering(Material* material) const {
  const Entry* entry = FindItem(entries_, material);
  return !entry || (entry->state == MatState::Enable && MaterialPools::Instance().IsMatAssetLoaded(material));
}

void MaterialAttachLogic::TryInitialize(std::span<const AttachedMaterial> materials) {
  // The group is added even for an empty list, because IsInitialized only looks at whether there
  // are groups.
  if (!IsInitialized()) groups_.emplace_back(Group{kOwnGroup}).item.Initialize(materials);
}

void MaterialAttachLogic::TryDestroy() {
  for (Group& group : groups_) group.item.TryDisableMatAttach();
  groups_.clear();
}

void MaterialAttachLogic::Enable() {
  // Must be set before the replay: otherwise EnableMaterial would put the requests back into
  // waiting_ while the loop walks it.
  isActive_ = true;
  // Replayed ahead of the automatic entries, because an entry that is already enabled would not
  // record the waiting flags.
  for (const auto& [material, flags] : waiting_) EnableMaterial(material.Get(), flags, isUseLod_);
  waiting_.clear();
  for (Group& group : groups_) group.item.TryEnableMatAttach(loadPriority_, isUseLod_, memoryTag_);
}

void MaterialAttachLogic::Disable() {
  isActive_ = false;
  waiting_.clear();
  for (Group& group : groups_) group.item.TryDisableMatAttach();
}

void MaterialAttachLogic::EnableMaterial(Material* material, int32_t flag, bool useLod) {
  if (!material) return;
  isUseLod_ = useLod;
  if (isActive_) {
    for (Group& group : groups_) group.item.EnableMaterial(material, flag, loadPriority_, isUseLod_, memoryTag_);
  } else if (WaitingRequest* request = FindItem(waiting_, material)) {
    // Flag 1 and then flag 2 for the same material become one request with 3, which the replay
    // hands over in a single call.
    request->flags |= flag;
  } else {
    waiting_.push_back({material, flag});
  }
}

void MaterialAttachLogic::DisableMaterial(Material* material, int32_t flag) {
  if (!material || !IsInitialized()) return;
  std::erase_if(waiting_, [&](const WaitingRequest& request) { return request.material == material; });
  for (Group& group : groups_) group.item.DisableMaterial(material, flag);
}

bool MaterialAttachLogic::IsMaterialCanRendering(Material* material) const {
  return material && IsInitialized() &&
         std::ranges::all_of(groups_, [&](const Group& group) { return group.item.IsMaterialCanRendering(material); });
}

void MaterialAttachLogic::SetLoadPriority(LoadPriority loadPriority) {
  // The new priority is stored in any case. Only a raise goes on to the textures already
  // requested.
  if (loadPriority <= std::exchange(loadPriority_, loadPriority)) return;
  for (Group& group : groups_) group.item.TryChangePriority(loadPriority);
}

// Were this called before TryInitialize, the new group would make IsInitialized true and the
// component's own group would never be built.
void MaterialAttachLogic::AddAttachItem(int32_t id, std::span<const AttachedMaterial> materials) {
  if (id < 0) return;
  RemoveAttachItem(id);
  AttachItem& item = groups_.emplace_back(Group{id}).item;
  item.Initialize(materials);
  item.TryEnableMatAttach(loadPriority_, isUseLod_, memoryTag_);
}

void MaterialAttachLogic::RemoveAttachItem(int32_t id) {
  const auto group = std::ranges::find(groups_, id, &Group::id);
  // Negative ids are refused because the component's own group has id -1.
  if (id < 0 || group == groups_.end()) return;
  // Erasing the group releases nothing by itself, so its textures are given back first.
  group->item.TryDisableMatAttach();
  groups_.erase(group);
}

}  // namespace Quorvel
