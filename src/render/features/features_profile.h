#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/core/settings/quality_setting.h"

namespace Quorvel {

/// Says whether one class of feature may run. A subclass adds that feature's settings.
class SrpFeaturesComponent : public Asset {
  ENGINE_OBJECT(SrpFeaturesComponent, Asset);

 public:
  void MarkDirty() { isDirty = true; }
  void Describe(Fields& f) override;

  bool active = true;
  /// See IFeature::FeatureTypeName.
  std::string typeFeatureFullName;
  std::string displayName;
  bool isDirty = true;
};

/// The features that a quality level allows, with their settings.
class SrpFeaturesProfile : public Asset {
  ENGINE_OBJECT(SrpFeaturesProfile, Asset);

 public:
  /// The first component that names the class decides; with none, it may not run. An answer holds until MarkDirty.
  bool IsQualityEnable(std::string_view featureTypeName);
  void MarkDirty();

  /// The first component of exactly that class.
  SrpFeaturesComponent* GetCom(const Type& type) const;
  template <class T>
  T* GetCom() const {
    return static_cast<T*>(GetCom(T::kType));
  }
  bool Has(const Type& type) const { return GetCom(type) != nullptr; }

  void Describe(Fields& f) override;
  void OnLoaded() override;

  SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;
  std::vector<Ref<SrpFeaturesComponent>> components;
  bool isDirty = true;

 private:
  std::map<std::string, bool, std::less<>> qualityEnableDic_;
};

struct BaseFeatureSetting {
  void Describe(Fields& f);

  bool enable = false;
  std::string featureName;
};

/// Switches for features by a name of their own.
class FeaturesSettings : public Asset {
  ENGINE_OBJECT(FeaturesSettings, Asset);

 public:
  /// Replaces a setting of that name, and gives the setting the name.
  void AddFeatureSetting(std::string_view featureName, BaseFeatureSetting setting);
  /// Whether a setting of that name is there and on.
  bool IsQualityEnable(std::string_view featureName) const;
  /// For settings that decide by the feature's class; these decide by name only, and say no.
  virtual bool IsQualityEnable(const Type& featureType) const;

  void Describe(Fields& f) override;

  SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;
  /// The settings by their feature names: one for each name, in the order they came.
  std::vector<BaseFeatureSetting> featureSettingDic;
};

}  // namespace Quorvel
