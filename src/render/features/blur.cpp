/*
 * Blurs the camera's active colour image and writes it into a target that the owner supplies. The
 * image runs down a chain of ever smaller temporary textures, with a vertical and a horizontal
 * pass at each, then back up through the same textures and into the target. The setters only store
 * values, which Execute reads on every run.
 */
#include "render/features/blur.h"

#include <algorithm>

#include "platform/objects/log.h"
#include "render/core/pipeline_context.h"
#include "render/core/targets/render_target.h"
#include "render/core/targets/render_textures.h"

namespace Quorvel {
namespace {

const PropertyId kOffsets = "_Offsets";

/// The radius counts in pixels of a picture this high, so the look does not depend on the screen.
constexpr float kReferenceHeight = 512;

}  // namespace

BlurNewF4::BlurNewF4(std::string_view tag) : commandsName_(fmt::format("{}BlurNewFeature", tag)) {
  for (int i = 0; i < kMaxIterations; ++i) {
    pyramid_[i] = {fmt::format("{}_BlurMipV{}", tag, i), fmt::format("{}_BlurMipH{}", tag, i)};
  }
}

void BlurNewF4::SetValueAll(float radius, int iteration) {
  gaussianMaxRadius_ = radius;
  // The clamp keeps each index into pyramid_ in range: 12 becomes 10, and -1 becomes 0.
  count_ = std::clamp(iteration, 0, kMaxIterations);
}

void BlurNewF4::SetOverrideDestRt(RenderTargetId destination, RtDimensionSize size) {
  overrideDestRt_ = destination;
  overrideRtSize_ = size;
}

AttributeFlag BlurNewF4::GetAttributeFlag(PipelineContext&) {
  // SingleInPassEvent makes Features run just one blur of this class per pass event and camera,
  // even if several are registered.
  const AttributeFlag needs = AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent;
  return isUseOverrideIntermediate ? needs | AttributeFlag::OverrideIntermediate : needs;
}

void BlurNewF4::Execute(PassEvent, PipelineContext& context) {
  if (!overrideDestRt_.texture && !overrideDestRt_.property && !overrideDestRt_.isCameraTarget) return;
  const auto [width, height] = RenderTextures::GetRenderTextureSize(overrideRtSize_);
  const float stepUp = gaussianMaxRadius_ / kReferenceHeight;
  // Dividing by the aspect ratio makes both steps equally long on the picture. With radius 1.5 at
  // 960 x 540, stepUp is about 0.00293 of the height and stepAcross about 0.00165 of the width,
  // 1.58 pixels each. The casts keep 960 / 540 from becoming 1.
  const float stepAcross = stepUp / (static_cast<float>(width) / static_cast<float>(height));
  Material* material = context.resources->featureMaterials.blur.Get();

  const PooledCommandList commands(commandsName_);
  RenderTargetId source = RenderTarget::Instance()->GetActiveColorRT();
  // Moves `source` on to what it has just written, so that each call blurs the result of the one
  // before.
  const auto blurInto = [&](const Level& level) {
    commands->SetGlobalVector(kOffsets, {0, stepUp, 0, 0});
    commands->Blit(source, level.ver, material);
    commands->SetGlobalVector(kOffsets, {stepAcross, 0, 0, 0});
    commands->Blit(level.ver, level.hor, material);
    source = level.hor;
  };

  const RenderTextureFormat format = RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false);
  for (int i = 0; i < count_; ++i) {
    // From 576 x 324 the levels are 576 x 324, 288 x 162, 144 x 81 and so on; the lower bound
    // keeps a deep level from reaching zero.
    const RenderTextureDescriptor descriptor{std::max(width >> i, 1), std::max(height >> i, 1), format};
    commands->GetTemporaryRT(pyramid_[i].ver, descriptor);
    commands->GetTemporaryRT(pyramid_[i].hor, descriptor);
    blurInto(pyramid_[i]);
  }
  // The last level already is the source, so the way up starts one above it: three iterations
  // visit levels 0, 1, 2, 1, 0. With one or none this loop does not run.
  for (int i = count_ - 2; i >= 0; --i) blurInto(pyramid_[i]);

  // With the override texture, the camera may have drawn straight into the destination.
  if (source != overrideDestRt_) {
    commands->Blit(source, overrideDestRt_, context.TryGetSharedMaterial(context.resources->builtinShaders.blit.Get()));
  }
  for (int i = 0; i < count_; ++i) {
    commands->ReleaseTemporaryRT(pyramid_[i].ver);
    commands->ReleaseTemporaryRT(pyramid_[i].hor);
  }
  context.context->Execute(*commands);
  RenderTarget::Instance()->RevertRenderTarget(context);
}

}  // namespace Quorvel
