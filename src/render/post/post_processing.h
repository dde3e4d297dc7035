#pragma once

#include "platform/graphics/scene/volume.h"
#include "render/post/bloom_post.h"

namespace Quorvel {

/// The last step: runs the effects that the volumes on the camera's layer ask for, between the two post-processing
/// pass events.
class PostProcessing : public IExecute {
 public:
  /// The settings allow the camera some effect, and its own object has an enabled Volume.
  static bool IsOpen(const PipelineContext& context);

  AttributeFlag GetAttributeFlag(const PipelineContext& context);
  void Execute(ProcessStep processStep, PipelineContext& context) override;

 private:
  bool WantsBloom(const PipelineContext& context);

  VolumeStack stack_;
  UberData uberData_;
  BloomPost bloomPost_{uberData_};
  UberPost uberPost_{uberData_};
};

}  // namespace Quorvel
