/*
 * Applies records to the engine's lights, reflection probes, projectors and volumes, and resets
 * those components when no record is read. Each item's ApplyTo is the common path for pooled
 * objects, resets and classic nodes. It leaves out a projector's material and a volume's profile,
 * which the mirrors set themselves. Those two come with a hold, on a table material or a bundle,
 * that Release gives back.
 */
#include "scene_components/mirrors/rgui_light_mirrors.h"

#include "entity/data/classic_node.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "pools/materials/material_datas.h"

namespace Quorvel {
namespace {

/// The engine component of the node's object, enabled as the component is.
template <class T>
T& Take(RGUICom& com, Ref<T>& held, bool enabled) {
  // Kept in the mirror as well as returned, since GetComponent and the Release methods work from
  // the held reference.
  held = com.GetGameObject()->GetComponent<T>();
  // A missing component ends the read with an exception that names the mirror and the engine type,
  // so callers can use the returned reference without a null check.
  if (!held) throw std::runtime_error(fmt::format("[{}] 对象没有{}", com.GetType().name, T::kType.name));
  held->SetEnabled(enabled);
  return *held;
}

}  // namespace

void LightItem::Describe(RecordFields& f) {
  f.Enum("type", type, {"Spot", "Directional", "Point", "Area", "Disc"});
  f.ColorId("color", color);
  f.Enum("shadows", shadows, {"None", "Hard", "Soft"});
  f.Enum("renderMode", renderMode, {"Auto", "ForcePixel", "ForceVertex"});
  f.Field("cullingMask", cullingMask);
  // The test uses the value described a few lines above, so `shadows` has to stay ahead of it. For
  // None, `intensity` follows directly after `cullingMask`.
  if (shadows != LightShadows::None) {
    f.Field("shadowStrength", shadowStrength);
    f.Enum<uint8_t>("shadowResolution", shadowResolution, {"Low", "Medium", "High", "VeryHigh"});
    f.Field("shadowBias", shadowBias);
    f.Field("shadowNormalBias", shadowNormalBias);
    f.Field("shadowNearPlane", shadowNearPlane);
  }
  f.Field("intensity", intensity);
}

// Writes every setting, the shadow values of a shadowless light included, so a reused light keeps
// none of its former ones.
void LightItem::ApplyTo(Light& light) const {
  light.type = type;
  light.color = color;
  light.shadows = shadows;
  light.renderMode = renderMode;
  light.cullingMask = cullingMask;
  light.shadowStrength = shadowStrength;
  light.shadowResolution = shadowResolution;
  light.shadowBias = shadowBias;
  light.shadowNormalBias = shadowNormalBias;
  light.shadowNearPlane = shadowNearPlane;
  light.intensity = intensity;
}

void LightItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<Light>()); }

void RGUILight::NoneReadInPool() {
  Light& light = Take(*this, light_, true);
  LightItem{}.ApplyTo(light);
  // These lines must follow ApplyTo, because a default item carries 0 for all five shadow values
  // and would overwrite them: the strength, for one, is first set to 0 and then to 1.
  light.shadowStrength = 1;
  light.shadowResolution = -1;
  light.shadowBias = 0.05f;
  light.shadowNormalBias = 0.4f;
  light.shadowNearPlane = 0.2f;
}

void RGUILight::ReadInPool(int index) { Record<LightItem>(index).ApplyTo(Take(*this, light_, IsEnabled())); }

void ReflectionProbeItem::Describe(RecordFields& f) {
  f.Field("importance", importance);
  f.Field("intensity", intensity);
  f.Field("blendDistance", blendDistance);
  f.VectorId("size", size);
  f.VectorId("center", center);
}

void ReflectionProbeItem::ApplyTo(ReflectionProbe& probe) const {
  probe.mode = ReflectionProbeMode::Custom;
  probe.importance = importance;
  probe.intensity = intensity;
  probe.blendDistance = blendDistance;
  probe.size = size;
  probe.center = center;
}

void ReflectionProbeItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<ReflectionProbe>()); }

void RGUIReflectionProbe::NoneReadInPool() {
  ReflectionProbe& probe = Take(*this, probe_, true);
  ReflectionProbeItem{}.ApplyTo(probe);
  // ApplyTo has just set Custom, so Baked has to be written after it.
  probe.mode = ReflectionProbeMode::Baked;
}

void RGUIReflectionProbe::ReadInPool(int index) {
  Record<ReflectionProbeItem>(index).ApplyTo(Take(*this, probe_, IsEnabled()));
}

// The stored order is not the order of the settings.
void ProjectorItem::Describe(RecordFields& f) {
  f.Field("ignoreLayers", ignoreLayers);
  f.Field("orthographicSize", orthographicSize);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("fieldOfView", fieldOfView);
  f.Field("aspectRatio", aspectRatio);
  f.MaterialId<int16_t>("materialId", materialId);
  // A stored id with all 16 bits set, 65535 if read as unsigned, becomes -1 here, and ReadInPool
  // then takes no material for it.
  materialId = static_cast<int16_t>(materialId);  // The stored id is signed, and none below 1.
  f.Field("orthographic", orthographic);
}

void ProjectorItem::ApplyTo(Projector& projector) const {
  projector.orthographic = orthographic;
  projector.orthographicSize = orthographicSize;
  projector.nearClipPlane = nearClipPlane;
  projector.farClipPlane = farClipPlane;
  projector.fieldOfView = fieldOfView;
  projector.aspectRatio = aspectRatio;
  projector.ignoreLayers = ignoreLayers;
}

// Without its material, which the table holds: a template depends on no other bundle.
void ProjectorItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<Projector>()); }

void RGUIProjector::NoneReadInPool() {
  Projector& projector = Take(*this, projector_, true);
  ProjectorItem{}.ApplyTo(projector);
  // ApplyTo does not touch the material, so one left on the object has to be cleared separately.
  projector.material = nullptr;
}

void RGUIProjector::ReadInPool(int index) {
  const auto& item = Record<ProjectorItem>(index);
  Projector& projector = Take(*this, projector_, IsEnabled());
  item.ApplyTo(projector);
  // An id of 0 or less takes no reference and leaves the projector's material as it is.
  if (item.materialId <= 0) return;
  projector.material = MaterialDatas::GetSharedMaterial(item.materialId);
  // Records the reference that Release must return. A second read would overwrite it, so Release
  // has to come between two reads.
  heldMaterialId_ = item.materialId;
}

// The material's reference goes back with the object; the projector keeps pointing at it only while it is in use.
void RGUIProjector::Release() {
  // The exchange zeroes the id as it reads it, so the reference goes back once even if Release is
  // called again. It is returned even when the projector no longer exists.
  if (const int32_t id = std::exchange(heldMaterialId_, 0)) {
    if (projector_) projector_->material = nullptr;
    MaterialDatas::ReleaseSharedMaterial(id);
  }
  projector_ = nullptr;
}

void VolumeItem::Describe(RecordFields& f) {
  f.Field("isGlobal", isGlobal);
  f.Field("weight", weight);
  f.Field("priority", priority);
  f.Asset("profile", profile);
}

void VolumeItem::ApplyTo(Volume& volume) const {
  volume.weight = weight;
  volume.isGlobal = isGlobal;
  volume.priority = priority;
}

// Without its profile, which lies in a bundle of its own: a template depends on no other bundle.
void VolumeItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<Volume>()); }

void RGUIVolume::NoneReadInPool() {
  Volume& volume = Take(*this, volume_, true);
  VolumeItem{}.ApplyTo(volume);
  // As with the projector's material, the profile lies outside ApplyTo and needs its own reset.
  volume.sharedProfile = nullptr;
}

void RGUIVolume::ReadInPool(int index) {
  const auto& item = Record<VolumeItem>(index);
  Volume& volume = Take(*this, volume_, IsEnabled());
  item.ApplyTo(volume);
  if (item.profile.bundle.empty()) return;
  Archive* bundle = WebGLBundleCache::GetAssetBundle(item.profile.bundle);
  // Without the bundle nothing is held, and the volume keeps the settings already applied.
  if (!bundle) return;
  // Noted before the profile is looked up, so the bundle is given back even if it turns out to
  // hold no such profile.
  heldBundle_ = item.profile.bundle;
  if (auto* profile = bundle->Load<VolumeProfile>(item.profile.asset)) volume.sharedProfile = profile;
}

void RGUIVolume::Release() {
  // A name that is not empty means that a bundle is held. The volume lets go of the profile before
  // the bundle it came from is released, and the exchange clears the name so that a repeated call
  // releases nothing.
  if (!heldBundle_.empty()) {
    if (volume_) volume_->sharedProfile = nullptr;
    WebGLBundleCache::ReleaseAssetBundle(std::exchange(heldBundle_, {}));
  }
  volume_ = nullptr;
}

}  // namespace Quorvel
