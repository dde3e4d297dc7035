#pragma once

#include <string>

#include "entity/components/rgui_com.h"
#include "platform/graphics/scene/light.h"
#include "platform/graphics/scene/projector.h"
#include "platform/graphics/scene/reflection_probe.h"
#include "platform/graphics/scene/volume.h"

namespace Quorvel {

/// The five shadow values are stored only for a light that casts shadows; otherwise they read as 0.
struct LightItem {
  static constexpr std::string_view kPoolName = "RGUILightComDataPool";

  LightType type = LightType::Point;
  Color color = Color::White();
  LightShadows shadows = LightShadows::None;
  LightRenderMode renderMode = LightRenderMode::Auto;
  int32_t cullingMask = -1;
  float shadowStrength = 0;
  int32_t shadowResolution = 0;
  float shadowBias = 0;
  float shadowNormalBias = 0;
  float shadowNearPlane = 0;
  float intensity = 1;

  void Describe(RecordFields& f);
  void ApplyTo(Light& light) const;
  void ToClassic(ClassicNode& node) const;
};

struct ReflectionProbeItem {
  static constexpr std::string_view kPoolName = "RGUIReflectionProbeComDataPool";

  int32_t importance = 1;
  float intensity = 1;
  float blendDistance = 1;
  Vector3 size{10, 10, 10};
  Vector3 center;

  void Describe(RecordFields& f);
  void ApplyTo(ReflectionProbe& probe) const;
  void ToClassic(ClassicNode& node) const;
};

struct ProjectorItem {
  static constexpr std::string_view kPoolName = "RGUIProjectorComDataPool";

  float nearClipPlane = 0.1f;
  float farClipPlane = 100;
  float fieldOfView = 60;
  float aspectRatio = 1;
  bool orthographic = false;
  float orthographicSize = 10;
  int32_t ignoreLayers = 0;
  /// Above 0 for a table material.
  int32_t materialId = 0;

  void Describe(RecordFields& f);
  void ApplyTo(Projector& projector) const;
  void ToClassic(ClassicNode& node) const;
};

struct VolumeItem {
  static constexpr std::string_view kPoolName = "RGUIVolumeComDataPool";

  bool isGlobal = true;
  float weight = 1;
  float priority = 0;
  AssetNames profile;

  void Describe(RecordFields& f);
  void ApplyTo(Volume& volume) const;
  void ToClassic(ClassicNode& node) const;
};

/// Sets the pooled object's light as the record says, or back to a plain point light.
class RGUILight final : public RGUICom {
  ENGINE_OBJECT(RGUILight, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void Release() override { light_ = nullptr; }
  Component* GetComponent() const override { return light_.Get(); }
  void RetakeComponent() override {
    if (light_.IsSet()) light_ = GetGameObject()->GetComponent<Light>();
  }

 private:
  Ref<Light> light_;
};

/// Sets the pooled object's reflection probe. One read from a record waits in custom mode for the probe attachment's
/// texture.
class RGUIReflectionProbe final : public RGUICom {
  ENGINE_OBJECT(RGUIReflectionProbe, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void Release() override { probe_ = nullptr; }
  Component* GetComponent() const override { return probe_.Get(); }
  void RetakeComponent() override {
    if (probe_.IsSet()) probe_ = GetGameObject()->GetComponent<ReflectionProbe>();
  }

 private:
  Ref<ReflectionProbe> probe_;
};

/// Sets the pooled object's projector, and holds the table material that the record names until it is released.
class RGUIProjector final : public RGUICom {
  ENGINE_OBJECT(RGUIProjector, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void Release() override;
  Component* GetComponent() const override { return projector_.Get(); }
  void RetakeComponent() override {
    if (projector_.IsSet()) projector_ = GetGameObject()->GetComponent<Projector>();
  }

 private:
  Ref<Projector> projector_;
  int32_t heldMaterialId_ = 0;
};

/// Sets the pooled object's volume, with the profile of a bundle that is loaded already. It holds that bundle until
/// it is released.
class RGUIVolume final : public RGUICom {
  ENGINE_OBJECT(RGUIVolume, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void Release() override;
  Component* GetComponent() const override { return volume_.Get(); }
  void RetakeComponent() override {
    if (volume_.IsSet()) volume_ = GetGameObject()->GetComponent<Volume>();
  }

 private:
  Ref<Volume> volume_;
  std::string heldBundle_;
};

}  // namespace Quorvel
