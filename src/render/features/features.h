#pragma once

#include <vector>

#include "foundation/containers/singleton.h"
#include "render/core/camera_tag.h"
#include "render/features/feature.h"

namespace Quorvel {

/// Runs the registered features, in the order added, at their pass event and in every phase of the frame.
/// What a feature adds or removes from inside its own run takes effect at the end of the frame, additions first.
class Features : public IExecute, public Singleton<Features> {
 public:
  /// After a Dispose it drops every registration.
  void Initialize();
  void Dispose() { isInitialized_ = false; }

  /// One registration for each pass event; a second is refused with a logged error. Unless `ignoreQualityCheck`, the
  /// feature runs only while the pipeline's feature profile has an active component for its class.
  void AddFeature(IFeature* feature, CameraTagFlag cameraTagFlag, PassEvent passEvent, bool isExecuteInEditMode,
                  IFeatureTrigger* featureTrigger, bool ignoreQualityCheck);
  /// From all its pass events.
  void RemoveFeature(IFeature* feature);

  void SetOverrideSkybox(ISkybox* skybox) { overrideSkybox_ = skybox; }
  ISkybox* GetOVerrideSkybox() const { return overrideSkybox_; }

  void Execute(PassEvent passEvent, PipelineContext& context);
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  /// The needs of all features that will run for the context's camera.
  AttributeFlag GetAttributeFlag(PipelineContext& context);

 private:
  friend class Singleton<Features>;
  friend class IFeature;
  friend class IFeatureTrigger;
  Features() = default;

  struct FeatureItem {
    /// Null once it is gone; the item is then dropped at the end of the frame.
    IFeature* feature;
    CameraTagFlag cameraTagFlag;
    PassEvent passEvent;
    bool isExecuteInEditMode;
    IFeatureTrigger* featureTrigger;
    bool ignoreQualityCheck;

    bool IsQualityOpen(const PipelineContext& context) const;
    bool IsExecuteInPass(PipelineContext& context) const;
  };

  /// Blanks the items that use a feature or a trigger whose memory goes.
  void Forget(const IFeature* feature, const IFeatureTrigger* trigger);
  bool IsFirstOfItsClass(const IFeature& feature);
  void TryHandleWaitLinkList();

  ISkybox* overrideSkybox_ = nullptr;
  std::vector<FeatureItem> linkList_;
  std::vector<FeatureItem> waitAddLinkList_;
  std::vector<IFeature*> waitDelLinkList_;
  std::vector<std::string_view> classesRun_;
  bool isFeaturesExecuing_ = false;
  bool isInitialized_ = true;
};

}  // namespace Quorvel
