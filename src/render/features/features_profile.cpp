/*
 * Decides from asset data whether a feature may run. SrpFeaturesProfile looks for a component with
 * the feature's type name and remembers each answer, while FeaturesSettings searches its own list
 * of named switches on every call. The Describe methods list the fields of each type under their
 * names.
 */
#include "render/features/features_profile.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void SrpFeaturesComponent::Describe(Fields& f) {
  f.Field("active", active);
  f.Field("typeFeatureFullName", typeFeatureFullName);
}

bool SrpFeaturesProfile::IsQualityEnable(std::string_view featureTypeName) {
  // Refusals are remembered too, so adding a component or changing `active` shows no effect for a
  // name already asked until MarkDirty clears the answers.
  if (const auto known = qualityEnableDic_.find(featureTypeName); known != qualityEnableDic_.end())
    return known->second;
  const auto deciding = std::ranges::find_if(components, [&](Ref<SrpFeaturesComponent> component) {
    return component && component->typeFeatureFullName == featureTypeName;
  });
  // The search stops at the first match even if it is inactive: an inactive component followed by
  // an active one of the same name gives false.
  return qualityEnableDic_[std::string(featureTypeName)] = deciding != components.end() && (*deciding)->active;
}

void SrpFeaturesProfile::MarkDirty() {
  isDirty = true;
  qualityEnableDic_.clear();
}

SrpFeaturesComponent* SrpFeaturesProfile::GetCom(const Type& type) const {
  for (const Ref<SrpFeaturesComponent> component : components) {
    // Types are compared by identity, so an instance of a subclass does not match.
    if (component && &component->GetType() == &type) return component.Get();
  }
  return nullptr;
}

void SrpFeaturesProfile::Describe(Fields& f) {
  f.Enum("qualityLevel", qualityLevel, {"Perfect", "Good", "Normal", "Low"});
  f.Field("components", components);
}

void SrpFeaturesProfile::OnLoaded() { std::erase(components, nullptr); }

void BaseFeatureSetting::Describe(Fields& f) {
  f.Field("enable", enable);
  f.Field("featureName", featureName);
}

void FeaturesSettings::AddFeatureSetting(std::string_view featureName, BaseFeatureSetting setting) {
  setting.featureName = featureName;
  // The comparison uses the copy in `setting`, because `featureName` may view the text of an entry
  // erased here. A replaced setting moves to the end of the list.
  std::erase_if(featureSettingDic,
                [&](const BaseFeatureSetting& old) { return old.featureName == setting.featureName; });
  featureSettingDic.push_back(std::move(setting));
}

bool FeaturesSettings::IsQualityEnable(std::string_view featureName) const {
  const auto found = std::ranges::find(featureSettingDic, featureName, &BaseFeatureSetting::featureName);
  return found != featureSettingDic.end() && found->enable;
}

bool FeaturesSettings::IsQualityEnable(const Type&) const { return false; }

void FeaturesSettings::Describe(Fields& f) {
  f.Enum("qualityLevel", qualityLevel, {"Perfect", "Good", "Normal", "Low"});
  f.Field("featureSettings", featureSettingDic);
}

}  // namespace Quorvel
