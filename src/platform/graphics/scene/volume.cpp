/*
 * Works out which effect settings apply at a position. Enabled volumes enter a shared list, which
 * is sorted by priority whenever it is asked for. A stack resets its blended components to their
 * defaults, then lets each volume with influence there pull the overridden parameters towards its
 * own values. Later volumes blend over the result of earlier ones, so the order decides the
 * outcome.
 */
#include "platform/graphics/scene/volume.h"

#include <algorithm>

#include "platform/math/bounds.h"

namespace Engine {
namespace {

std::vector<Volume*> activeVolumes;

// Parameters are paired by index, so both components must be of the same class, which declares
// them in the same order.
void BlendInto(VolumeComponent& blended, const VolumeComponent& source, float share, bool overridesOnly) {
  for (size_t i = 0; i < source.parameters.size(); ++i) {
    const VolumeParameter& parameter = *source.parameters[i];
    if (parameter.overrideState || !overridesOnly) blended.parameters[i]->Blend(parameter, share);
  }
}

}  // namespace

VolumeParameter::VolumeParameter(std::vector<VolumeParameter*>& owner, std::string_view name) : name_(name) {
  owner.push_back(this);
}

void VolumeParameter::Describe(Fields& f) {
  // Set before the field is read, so a source that leaves the flag out counts as overriding.
  if (f.IsReading()) overrideState = true;
  f.Field("overrideState", overrideState);
  DescribeValue(f);
}

void VolumeComponent::Describe(Fields& f) {
  f.Field("active", active);
  for (VolumeParameter* parameter : parameters) f.Field(parameter->Name(), *parameter);
}

void VolumeProfile::Describe(Fields& f) { f.Field("components", components); }

std::span<Volume* const> Volume::All() {
  // Priorities are plain fields and may have changed. Sorting by insertion keeps ties in order and allocates nothing.
  for (auto next = activeVolumes.begin(); next != activeVolumes.end(); ++next) {
    // Everything before `next` is sorted already. Priorities 0, 2, 1 become 0, 1, 2 when the third
    // is rotated into the second place; an equal priority goes after those already there.
    const auto place = std::ranges::upper_bound(activeVolumes.begin(), next, (*next)->priority, {}, &Volume::priority);
    std::rotate(place, next, next + 1);
  }
  return activeVolumes;
}

float Volume::InfluenceAt(Vector3 position) const {
  const float full = Math::Clamp01(weight);
  if (isGlobal) return full;
  const Transform& transform = GetTransform();
  // Only position and rotation are undone here. Scale goes into the box instead, so the gap stays
  // in world units and can be compared with blendDistance.
  const Vector3 offset = transform.InverseTransformDirection(position - transform.Position());
  const Bounds box = Bounds::CenterSize({}, Abs(transform.WorldScale()));
  const float gapSquared = SquaredLength(box.ClosestPoint(offset) - offset);
  // The fade follows the squared gap: at weight 1 and blendDistance 2, a gap of 1 gives 1 - 1/4 =
  // 0.75. Inside the box the gap is 0, and returning early avoids 0/0 when blendDistance is 0.
  return gapSquared == 0 ? full : full * Math::Clamp01(1 - gapSquared / (blendDistance * blendDistance));
}

void Volume::Describe(Fields& f) {
  f.Field("isGlobal", isGlobal);
  f.Field("priority", priority);
  f.Field("weight", weight);
  f.Field("blendDistance", blendDistance);
  f.Field("sharedProfile", sharedProfile);
}

void Volume::OnEnable() { activeVolumes.push_back(this); }

void Volume::OnDisable() { std::erase(activeVolumes, this); }

VolumeStack::~VolumeStack() {
  for (const Entry& entry : entries_) {
    DestroyImmediate(entry.blended);
    DestroyImmediate(entry.defaults);
  }
}

void VolumeStack::Update(Vector3 position, int32_t layerMask) {
  // Without this reset, each update would blend on top of the last one's result. A share of 1
  // copies the defaults, whether or not they are marked as overrides.
  for (const Entry& entry : entries_) BlendInto(*entry.blended, *entry.defaults, 1, false);
  for (const Volume* volume : Volume::All()) {
    const bool isOnLayer = (static_cast<uint32_t>(layerMask) >> volume->GetObject().Layer() & 1) != 0;
    const float share = isOnLayer && volume->sharedProfile ? volume->InfluenceAt(position) : 0;
    // Skipping here also keeps a volume without influence from creating entries in Apply.
    if (share <= 0) continue;
    for (const Ref<VolumeComponent> component : volume->sharedProfile->components) {
      if (component && component->active) Apply(*component, share);
    }
  }
}

VolumeComponent* VolumeStack::Find(const Type& type) const {
  for (const Entry& entry : entries_) {
    if (&entry.blended->GetType() == &type) return entry.blended.Get();
  }
  return nullptr;
}

void VolumeStack::Apply(const VolumeComponent& component, float share) {
  const Type& type = component.GetType();
  // The first component of a class brings two new instances: one to blend into, one left untouched
  // for later resets.
  if (!Find(type)) entries_.push_back({Cast<VolumeComponent>(type.create()), Cast<VolumeComponent>(type.create())});
  BlendInto(*Find(type), component, share, true);
}

}  // namespace Engine
