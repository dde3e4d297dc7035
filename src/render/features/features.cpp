/*
 * Keeps the registered features and runs those that fit the current camera. While an Execute walk
 * is on, isFeaturesExecuing_ sends additions and removals to waiting lists, which are merged after
 * the walk for MonitorRenderEnd; outside a walk they act at once. Features, triggers and skyboxes
 * report their own destruction, so that their registrations stop being used.
 */
#include "render/features/features.h"

#include <algorithm>

#include "platform/objects/log.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {

IFeature::~IFeature() { Features::Instance().Forget(this, nullptr); }

IFeatureTrigger::~IFeatureTrigger() { Features::Instance().Forget(nullptr, this); }

ISkybox::~ISkybox() {
  if (Features::Instance().GetOVerrideSkybox() == this) Features::Instance().SetOverrideSkybox(nullptr);
}

bool Features::FeatureItem::IsQualityOpen(const PipelineContext& context) const {
  // Items blanked by Forget stop here, before the type name is read through the pointer.
  if (!feature) return false;
  return ignoreQualityCheck ||
         (context.srpFeaturesSettings && context.srpFeaturesSettings->IsQualityEnable(feature->FeatureTypeName()));
}

bool Features::FeatureItem::IsExecuteInPass(PipelineContext& context) const {
  const bool visitsCamera =
      Contains(cameraTagFlag, context.cameraTag) || (isExecuteInEditMode && context.isEditModeCamera);
  // The trigger is asked last, only if the camera and the quality settings already agree.
  return visitsCamera && IsQualityOpen(context) && (!featureTrigger || featureTrigger->OnCheckTrigger(context));
}

void Features::Initialize() {
  // The flag starts out true, so a first call without a Dispose before it changes nothing and
  // keeps features that registered early.
  if (std::exchange(isInitialized_, true)) return;
  linkList_.clear();
  waitAddLinkList_.clear();
  waitDelLinkList_.clear();
  isFeaturesExecuing_ = false;
}

void Features::AddFeature(IFeature* feature, CameraTagFlag cameraTagFlag, PassEvent passEvent, bool isExecuteInEditMode,
                          IFeatureTrigger* featureTrigger, bool ignoreQualityCheck) {
  if (!feature) return Log::Error("[Features] AddFeature，feauter is null");
  const auto isSame = [&](const FeatureItem& item) { return item.feature == feature && item.passEvent == passEvent; };
  if (std::ranges::any_of(linkList_, isSame) || std::ranges::any_of(waitAddLinkList_, isSame)) {
    return Log::Error("[Features] AddFeature，不允许重复添加Feature到同个pass中");
  }
  (isFeaturesExecuing_ ? waitAddLinkList_ : linkList_)
      .push_back({feature, cameraTagFlag, passEvent, isExecuteInEditMode, featureTrigger, ignoreQualityCheck});
}

void Features::RemoveFeature(IFeature* feature) {
  const auto isIts = [feature](const FeatureItem& item) { return item.feature == feature; };
  // A waiting addition can be cancelled at any time, since only linkList_ is being walked.
  std::erase_if(waitAddLinkList_, isIts);
  if (isFeaturesExecuing_) {
    waitDelLinkList_.push_back(feature);
  } else {
    std::erase_if(linkList_, isIts);
  }
}

void Features::Forget(const IFeature* feature, const IFeatureTrigger* trigger) {
  for (std::vector<FeatureItem>* list : {&linkList_, &waitAddLinkList_}) {
    for (FeatureItem& item : *list) {
      // Items are blanked, not erased, because a walk by index may be under way and erasing would
      // shift the items after it. When a trigger goes, `feature` is null and the first test
      // matches only items already blank; the trigger's own items are blanked whole, so they do
      // not run without their condition.
      if (item.feature == feature || (trigger && item.featureTrigger == trigger)) item.feature = nullptr;
    }
  }
  // Otherwise a new feature created at the same address could be dropped by the old request.
  std::erase(waitDelLinkList_, feature);
}

void Features::TryHandleWaitLinkList() {
  // With additions merged first, a pending removal also drops what the same feature added after it
  // in the walk.
  linkList_.insert(linkList_.end(), waitAddLinkList_.begin(), waitAddLinkList_.end());
  waitAddLinkList_.clear();
  std::erase_if(linkList_, [&](const FeatureItem& item) {
    return !item.feature || std::ranges::count(waitDelLinkList_, item.feature) > 0;
  });
  waitDelLinkList_.clear();
}

bool Features::IsFirstOfItsClass(const IFeature& feature) {
  if (std::ranges::count(classesRun_, feature.FeatureTypeName()) > 0) return false;
  // Only a view of the name is kept, so the text must outlive the walk.
  classesRun_.push_back(feature.FeatureTypeName());
  return true;
}

// The walks go by index and on copies: a feature may restart the engine, or add to the list from GetAttributeFlag.

void Features::Execute(PassEvent passEvent, PipelineContext& context) {
  isFeaturesExecuing_ = true;
  classesRun_.clear();
  for (size_t i = 0; i < linkList_.size(); ++i) {
    const FeatureItem item = linkList_[i];
    if (item.passEvent != passEvent || !item.IsExecuteInPass(context)) continue;
    const bool isSingle = HasAny(item.feature->GetAttributeFlag(context), AttributeFlag::SingleInPassEvent);
    // The class is noted only for items that passed their checks, so a switched-off feature does
    // not take the place of a later one of its class.
    if (!isSingle || IsFirstOfItsClass(*item.feature)) item.feature->Execute(passEvent, context);
  }
  isFeaturesExecuing_ = false;
}

void Features::Execute(ProcessStep processStep, PipelineContext& context) {
  // Camera tag and trigger count only in the steps of a camera; elsewhere the quality check alone
  // decides. The range test relies on the order in which ProcessStep declares its values.
  const bool isCameraPhase =
      processStep >= ProcessStep::CameraRenderBegin && processStep <= ProcessStep::CamerRenderEnd;
  isFeaturesExecuing_ = true;
  for (size_t i = 0; i < linkList_.size(); ++i) {
    const FeatureItem item = linkList_[i];
    if (isCameraPhase ? item.IsExecuteInPass(context) : item.IsQualityOpen(context))
      item.feature->Execute(processStep, context);
  }
  isFeaturesExecuing_ = false;
  // Until this step a feature removed during a walk stays in the list, and may run again at later
  // events of the frame.
  if (processStep == ProcessStep::MonitorRenderEnd) TryHandleWaitLinkList();
}

AttributeFlag Features::GetAttributeFlag(PipelineContext& context) {
  AttributeFlag needs = AttributeFlag::None;
  // This walk does not raise isFeaturesExecuing_ itself. When it is called outside Execute, a
  // feature added from inside goes straight into linkList_, and the loop still reaches it, as it
  // reads the size anew each time.
  for (size_t i = 0; i < linkList_.size(); ++i) {
    const FeatureItem item = linkList_[i];
    if (item.IsExecuteInPass(context)) needs |= item.feature->GetAttributeFlag(context);
  }
  return needs;
}

}  // namespace Quorvel
