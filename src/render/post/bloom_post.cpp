/*
 * Draws bloom as a pyramid of ever smaller blurred copies, then merges them upwards into one
 * texture for the combining pass. After IsOpening has let a camera through, Render either draws a
 * new image or keeps `postRT_`, and in both cases fills the shared UberData. The image outlives
 * the frame, which is what lets a frame rate limit skip the drawing, so it is held until ReleaseRT
 * or the next CreateRT gives it back.
 */
#include "render/post/bloom_post.h"

#include <algorithm>
#include <bit>

#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_context.h"
#include "render/core/targets/render_textures.h"
#include "render/post/volume_components.h"

namespace Quorvel {
namespace {

// Also the length of both id tables, so LevelCount must not return more.
constexpr int kMaxLevels = 8;
// Handed to Blit as pass numbers, so the order has to match the passes of the bloom shader.
enum Pass { kPrefilter, kBlurAcrossAndHalve, kBlurUpwards, kUpsample };

std::array<PropertyId, kMaxLevels> LevelIds(std::string_view prefix) {
  std::array<PropertyId, kMaxLevels> ids;
  for (int level = 0; level < kMaxLevels; ++level) ids[level] = fmt::format("{}{}", prefix, level);
  return ids;
}

const PropertyId kParams = "_Params";
const PropertyId kLowMip = "_MainTexLowMip";
const auto kUp = LevelIds("_BloomMipUp");
const auto kDown = LevelIds("_BloomMipDown");

/// Stops while the longer side still has four pixels.
int LevelCount(Vector2Int size, int wanted) {
  // This is the base-2 logarithm rounded down: a longer side of 100 gives 6, so at most 5 levels,
  // with longer sides of 100, 50, 25, 12 and 6. The outer max below keeps one level even for a
  // wanted count of 0.
  const int halvings = static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(size.x, size.y)))) - 1;
  return std::max(std::min({halvings - 1, wanted, kMaxLevels}), 1);
}

/// Fills the screen with the picture, cutting off what is over instead of stretching it.
Vector4 CoverScreen(const Texture& picture) {
  // A square picture on a 16:9 screen gives the scale (1, 0.5625) and the offset (0, 0.21875), so
  // equal strips are lost above and below.
  const float pictureRatio = static_cast<float>(picture.Width()) / static_cast<float>(picture.Height());
  const float screenRatio = static_cast<float>(Cameras::CameraWidth()) / static_cast<float>(Cameras::CamerHeight());
  const float x = std::min(screenRatio / pictureRatio, 1.f);
  const float y = std::min(pictureRatio / screenRatio, 1.f);
  return {x, y, (1 - x) / 2, (1 - y) / 2};
}

}  // namespace

bool BloomPost::IsOpening(const PipelineContext& context, const VolumeStack& stack) {
  if (!context.postProcessing.IsOpenPostComponent(context, PipelinePostProcessingSetting::PostProcessingFlag::Bloom)) {
    passTime_ = context.setting->resetFrameTime;
    return false;
  }
  const Bloom* bloom = stack.Get<Bloom>();
  return bloom && bloom->IsActive();
}

void BloomPost::Render(PipelineContext& context, const Bloom& bloom) {
  // IsDue comes first so that its clock also runs when a missing image or another camera forces
  // the drawing.
  if (IsDue(context) || !postRT_ || postCamera_ != context.camera) RenderPyramid(context, bloom);
  ApplyToUber(bloom);
}

bool BloomPost::IsDue(const PipelineContext& context) {
  const int rate = context.postProcessing.bloomFrameRate;
  if (!context.setting->enableLimitFrameRate || !context.isMainCamera || rate <= 0) return true;
  const float interval = 1 / static_cast<float>(rate);
  // The cap stops one long frame from saving up several updates. At 60 frames a second and a rate
  // of 30, a frame adds half an interval, so about every second one draws.
  passTime_ += std::min(Time::DeltaTime(), interval);
  if (passTime_ < interval) return false;
  passTime_ -= interval;
  return true;
}

void BloomPost::CreateRT(const RenderTextureDescriptor& descriptor) {
  ReleaseRT();
  postRT_ = RenderTexture::GetTemporary(descriptor);
}

void BloomPost::ReleaseRT() { RenderTexture::ReleaseTemporary(std::exchange(postRT_, nullptr).Get()); }

void BloomPost::RenderPyramid(PipelineContext& context, const Bloom& bloom) {
  const Vector2Int size = RenderTextures::GetRenderTextureSize(context.postProcessing.bloomPrefilterSize);
  const int count = LevelCount(size, context.postProcessing.bloomPyramidSize);
  RenderTextureDescriptor level{size.x, size.y,
                                RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB111110Float, false)};
  CreateRT(level);
  postCamera_ = context.camera;

  Material* material = context.TryGetSharedMaterial(context.resources->postShaders.bloom.Get());
  const float threshold = Math::SrgbToLinear(bloom.threshold.Value());
  material->SetVector(kParams,
                      {Math::Lerp(0.05f, 0.95f, bloom.scatter.Value()), bloom.clamp.Value(), threshold, threshold / 2});

  RenderTarget& targets = *RenderTarget::Instance();
  const PooledCommandList commands("PostPosing Bloom");
  const RenderTargetId result = postRT_.Get();
  if (count > 1) commands->GetTemporaryRT(kDown[0], level);
  commands->Blit(targets.GetActiveColorRT(), count > 1 ? kDown[0] : result, material, kPrefilter);
  for (int i = 1; i < count; ++i) {
    level.width = std::max(level.width / 2, 1);
    level.height = std::max(level.height / 2, 1);
    commands->GetTemporaryRT(kDown[i], level);
    commands->GetTemporaryRT(kUp[i], level);
    // The up texture is scratch space between the two blurs here; the merging loop overwrites it
    // later.
    commands->Blit(kDown[i - 1], kUp[i], material, kBlurAcrossAndHalve);
    commands->Blit(kUp[i], kDown[i], material, kBlurUpwards);
  }
  for (int i = count - 2; i >= 0; --i) {
    // The smallest level is never merged, so its finished image is the down texture. With 3
    // levels, down 1 and down 2 make up 1, then down 0 and up 1 make the result.
    commands->SetGlobalTexture(kLowMip, i == count - 2 ? kDown[i + 1] : kUp[i + 1]);
    commands->Blit(kDown[i], i > 0 ? kUp[i] : result, material, kUpsample);
  }
  for (int i = 0; i < count; ++i) {
    commands->ReleaseTemporaryRT(kDown[i]);
    commands->ReleaseTemporaryRT(kUp[i]);
  }
  context.context->Execute(*commands);
  targets.RevertRenderTarget(context);
}

void BloomPost::ApplyToUber(const Bloom& bloom) {
  const Color tint = bloom.tint.Value().Linear();
  // CoverScreen needs a real texture to take the ratio from, so black stands in when none is set.
  Texture& dirt = bloom.dirtTexture.Value() ? *bloom.dirtTexture.Value() : Texture2D::Black();
  // Only the bloom's own inputs: the others are the combining pass's too.
  uberData_.bloomIsActed = true;
  uberData_.bloomParams = {bloom.intensity.Value(), tint.r, tint.g, tint.b};
  uberData_.bloomTexture = postRT_;
  uberData_.bloomDirtScaleOffset = CoverScreen(dirt);
  uberData_.bloomDirtIntensity = bloom.dirtIntensity.Value();
  uberData_.bloomDirtTexture = &dirt;
}

}  // namespace Quorvel
