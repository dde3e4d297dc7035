#pragma once

#include "render/post/uber_post.h"

namespace Engine {
class VolumeStack;
}

namespace Quorvel {

class Bloom;

/// Makes the glow around bright things, for the combining pass to add.
class BloomPost {
 public:
  explicit BloomPost(UberData& uberData) : uberData_(uberData) {}

  /// Whether the camera is allowed bloom, and the volumes ask for some.
  bool IsOpening(const PipelineContext& context, const VolumeStack& stack);
  static AttributeFlag GetAttributeFlag() { return AttributeFlag::Intermediate | AttributeFlag::HDR; }
  /// The main camera may keep its last result, to hold the bloom frame rate.
  void Render(PipelineContext& context, const Bloom& bloom);
  void ReleaseRT();

 private:
  bool IsDue(const PipelineContext& context);
  void CreateRT(const RenderTextureDescriptor& descriptor);
  void RenderPyramid(PipelineContext& context, const Bloom& bloom);
  void ApplyToUber(const Bloom& bloom);

  UberData& uberData_;
  /// Seconds saved up towards the next update.
  float passTime_ = 0.1f;
  Ref<RenderTexture> postRT_;
  /// Whose image `postRT_` was made from.
  Ref<Camera> postCamera_;
};

}  // namespace Quorvel
