#pragma once

#include <span>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"

namespace Engine {

/// One setting of a VolumeComponent, which makes it known to its owner under a name.
class VolumeParameter {
 public:
  VolumeParameter(std::vector<VolumeParameter*>& owner, std::string_view name);
  VolumeParameter(const VolumeParameter&) = delete;

  std::string_view Name() const { return name_; }
  /// Moves towards a parameter of the same kind. What cannot be blended takes its value for any share above 0.
  virtual void Blend(const VolumeParameter& target, float share) = 0;
  /// A source that names a parameter overrides it, unless it says otherwise.
  void Describe(Fields& f);

  /// Whether a volume imposes this value.
  bool overrideState = false;

 protected:
  ~VolumeParameter() = default;
  virtual void DescribeValue(Fields& f) = 0;

 private:
  std::string_view name_;
};

template <class T>
class VolumeValue final : public VolumeParameter {
 public:
  VolumeValue(std::vector<VolumeParameter*>& owner, std::string_view name, T value = {})
      : VolumeParameter(owner, name), value_(value) {}
  /// A number that stays within a range.
  VolumeValue(std::vector<VolumeParameter*>& owner, std::string_view name, T value, float min,
              float max = Math::kInfinity)
      : VolumeParameter(owner, name), value_(value), min_(min), max_(max) {}

  T Value() const { return value_; }
  void SetValue(T value) {
    if constexpr (kIsNumber) value = static_cast<T>(Math::Clamp(static_cast<float>(value), min_, max_));
    value_ = value;
  }
  void Override(T value) {
    SetValue(value);
    overrideState = true;
  }

  void Blend(const VolumeParameter& target, float share) override {
    const T to = static_cast<const VolumeValue&>(target).value_;
    if constexpr (kIsNumber || std::is_same_v<T, Color>) {
      value_ = share >= 1 ? to : static_cast<T>(value_ + (to - value_) * share);
    } else if (share > 0) {
      value_ = to;
    }
  }

 private:
  static constexpr bool kIsNumber = std::is_same_v<T, float> || std::is_same_v<T, int32_t>;

  void DescribeValue(Fields& f) override {
    if constexpr (std::is_enum_v<T>) {
      f.VisitNumber("value", NumberField::Of(value_));
    } else {
      f.Field("value", value_);
    }
    SetValue(value_);
  }

  T value_;
  float min_ = -Math::kInfinity;
  float max_ = Math::kInfinity;
};

/// The settings of one effect. A subclass only declares them: `VolumeValue<float> size{parameters, "size", 1};`.
class VolumeComponent : public Asset {
  ENGINE_OBJECT(VolumeComponent, Asset);

 public:
  void Describe(Fields& f) override;

  bool active = true;
  std::vector<VolumeParameter*> parameters;
};

class VolumeProfile : public Asset {
  ENGINE_OBJECT(VolumeProfile, Asset);

 public:
  void Describe(Fields& f) override;

  std::vector<Ref<VolumeComponent>> components;
};

/// Imposes a profile on cameras: everywhere, or inside the unit cube of its transform and, fading, around it.
class Volume : public Component {
  ENGINE_OBJECT(Volume, Component);

 public:
  /// The active ones, by rising priority. Do not hold it across a call that may enable or disable one.
  static std::span<Volume* const> All();

  /// From 0 to 1.
  float InfluenceAt(Vector3 position) const;
  void Describe(Fields& f) override;

  bool isGlobal = true;
  /// Higher ones are applied later, and so win.
  float priority = 0;
  float weight = 1;
  float blendDistance = 0;
  Ref<VolumeProfile> sharedProfile;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

/// What the volumes amount to at one place.
class VolumeStack {
 public:
  ~VolumeStack();

  /// Blends the volumes on these layers over the defaults.
  void Update(Vector3 position, int32_t layerMask);

  /// Null until a volume has had a component of that class.
  template <class T>
  const T* Get() const {
    return static_cast<const T*>(Find(T::kType));
  }

 private:
  struct Entry {
    Ref<VolumeComponent> blended;
    Ref<VolumeComponent> defaults;
  };

  VolumeComponent* Find(const Type& type) const;
  void Apply(const VolumeComponent& component, float share);

  std::vector<Entry> entries_;
};

}  // namespace Engine
