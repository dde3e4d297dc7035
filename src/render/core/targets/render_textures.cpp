/*
 * Lends temporary render textures from the engine's pool, and builds the descriptors for them from
 * the camera's size, the quality settings and what the device supports. Beside the pool it keeps a
 * tally of the textures lent, whose bytes also go into the shared memory gauge. Borrowing adds or
 * revives an entry, releasing stamps it with the time, and Update later drops it. The tally runs
 * between Initialize and Dispose; outside that span, textures are still lent but not counted.
 */
#include "render/core/targets/render_textures.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {
namespace {

constexpr float kSecondsCountedAfterRelease = 1;

struct TempRendertextureItem {
  Ref<RenderTexture> texture;
  int64_t size = 0;
  /// Nothing while it is in use.
  std::optional<float> releaseTime;
};

bool isInitialize = false;
std::vector<TempRendertextureItem> items;
// Equals the sum of the sizes in `items`. An entry added or removed therefore needs a matching
// call of Count.
int64_t totalRtSize = 0;
/// The device's answer for each format asked about, kept until the engine starts again.
std::vector<std::pair<RenderTextureFormat, bool>> formatSupport;

// Gives null for a texture that is not tallied. The pointer is into the vector, so it must not be
// kept across an insertion or removal.
TempRendertextureItem* FindItem(Ref<RenderTexture> texture) {
  const auto found = std::ranges::find(items, texture, &TempRendertextureItem::texture);
  return found == items.end() ? nullptr : &*found;
}

void Count(int64_t bytes) {
  totalRtSize += bytes;
  // The gauge is shared with other users, so it moves by the same difference and is not set to our
  // total.
  WebGLMemory::graphicMem += bytes;
}

// Replaces the formats that have, or may have, no alpha channel; the others pass unchanged.
RenderTextureFormat WithAlpha(RenderTextureFormat format) {
  switch (format) {
    case RenderTextureFormat::RGB565: return RenderTextureFormat::Default;
    case RenderTextureFormat::DefaultHDR:
    case RenderTextureFormat::RGB111110Float: return RenderTextureFormat::ARGBHalf;
    default: return format;
  }
}

// A single step down, whose result is not checked with the device again. A format without a
// substitute comes back as it is.
RenderTextureFormat FallbackFor(RenderTextureFormat format) {
  switch (format) {
    case RenderTextureFormat::ARGBHalf:
    case RenderTextureFormat::RGB565: return RenderTextureFormat::Default;
    case RenderTextureFormat::RGB111110Float: return RenderTextureFormat::DefaultHDR;
    case RenderTextureFormat::RHalf: return RenderTextureFormat::RFloat;
    default: return format;
  }
}

}  // namespace

void RenderTextures::Initialize() {
  // A second call changes nothing until Dispose has run, so it cannot wipe a tally in use.
  if (std::exchange(isInitialize, true)) return;
  items.clear();
  formatSupport.clear();
  totalRtSize = 0;
}

bool RenderTextures::SupportsRenderTextureFormat(RenderTextureFormat format) {
  const auto known = std::ranges::find(formatSupport, format, &std::pair<RenderTextureFormat, bool>::first);
  if (known != formatSupport.end()) return known->second;
  // A refusal is remembered as well, so the device is asked once for each format.
  return formatSupport.emplace_back(format, RenderTexture::Supports(format)).second;
}

// The memory gauge outlives the engine, and must not keep the bytes of textures that are forgotten here.
void RenderTextures::Dispose() {
  isInitialize = false;
  items.clear();
  // The argument is worked out before Count changes the total, so 300 bytes give -300 and the
  // total ends at 0.
  Count(-totalRtSize);
}

void RenderTextures::Update() {
  // Released at 10.0, an entry stays at 11.0 and goes at 11.2, as the difference must exceed one
  // second. At most one entry goes per call, so three that expire together take three calls.
  const auto expired = std::ranges::find_if(items, [](const TempRendertextureItem& item) {
    // One that its borrower destroyed will never be released.
    return item.releaseTime ? SRPTime::GetFrameTime() - *item.releaseTime > kSecondsCountedAfterRelease : !item.texture;
  });
  if (expired == items.end()) return;
  // The size has to be read before the erase, which makes the iterator invalid.
  Count(-expired->size);
  items.erase(expired);
}

int RenderTextures::GetTotalRtCount() { return static_cast<int>(items.size()); }

int64_t RenderTextures::GetTotalRtSize() { return totalRtSize; }

RenderTexture* RenderTextures::GetTemporary(const RenderTextureDescriptor& descriptor) {
  RenderTexture* texture = RenderTexture::GetTemporary(descriptor);
  if (TempRendertextureItem* item = FindItem(texture)) {
    // The pool can hand back a texture released a moment ago. Its entry and bytes are still
    // counted, so clearing the time is enough, and adding it again would count it twice.
    item->releaseTime.reset();
  } else if (isInitialize) {
    Count(items.emplace_back(texture, WebGLMemory::CalcAssetMemSize(texture)).size);
  }
  return texture;
}

RenderTexture* RenderTextures::GetTemporary(int width, int height, int depthBufferBits) {
  // Asks for RGB565 without alpha, which becomes the default format on a device that lacks it.
  return GetTemporary(width, height, depthBufferBits, GetRenderTextureFormat(ColorRtForamt::RGB565, false));
}

RenderTexture* RenderTextures::GetTemporary(int width, int height, int depthBufferBits, RenderTextureFormat format) {
  return GetTemporary({width, height, format, depthBufferBits});
}

RenderTexture* RenderTextures::GetTemporary(RtDimensionSize size, int depthBufferBits, RenderTextureFormat format) {
  // The size is a share of the current camera's, so the same argument can give another size under
  // another camera.
  const auto [width, height] = GetRenderTextureSize(size);
  return GetTemporary(width, height, depthBufferBits, format);
}

void RenderTextures::ReleaseTemporary(RenderTexture* texture) {
  if (!texture) return;
  RenderTexture::ReleaseTemporary(texture);
  // The bytes stay counted until Update drops the entry. A texture that was never tallied is
  // returned to the pool all the same.
  if (TempRendertextureItem* item = FindItem(texture)) item->releaseTime = SRPTime::GetFrameTime();
}

RenderTextureDescriptor RenderTextures::GetColorRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                             bool needAlpha) {
  const auto [width, height] = GetRenderTextureSize(size);
  return {width, height, GetRenderTextureFormat(context.quality.colorFormat, needAlpha)};
}

RenderTextureDescriptor RenderTextures::GetHDRColorRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                                bool needAlpha) {
  RenderTextureDescriptor descriptor = GetColorRtDescriptor(context, size, needAlpha);
  // Replaces just the format; the size from the plain descriptor stays.
  if (Cameras::GetCameraIsUseHdr(context))
    descriptor.format = GetRenderTextureFormat(context.quality.hdrColorFormat, needAlpha);
  return descriptor;
}

RenderTextureDescriptor RenderTextures::GetHDRColorDepthRtDescriptor(const PipelineContext& context,
                                                                     RtDimensionSize size, bool needAlpha,
                                                                     int depthBufferBits) {
  RenderTextureDescriptor descriptor = GetHDRColorRtDescriptor(context, size, needAlpha);
  descriptor.depthBufferBits = depthBufferBits;
  return descriptor;
}

RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(int depthBufferBits) {
  return GetDepthRtDescriptor(Cameras::CameraWidth(), Cameras::CamerHeight(), depthBufferBits);
}

RenderTextureDescriptor RenderTextures::GetDepthRtDescriptor(int width, int height, int depthBufferBits) {
  return {width, height, RenderTextureFormat::Depth, depthBufferBits};
}

RenderTextureDescriptor RenderTextures::GetGPUDepthRtDescriptor(RtDimensionSize size, int depthBufferBits) {
  const auto [width, height] = GetRenderTextureSize(size);
  return GetGPUDepthRtDescriptor(width, height, depthBufferBits);
}

RenderTextureDescriptor RenderTextures::GetGPUDepthRtDescriptor(int width, int height, int depthBufferBits) {
  // Keeps depth as a float colour value, and random write lets compute shaders fill it, unlike the
  // Depth format above.
  return {.width = width,
          .height = height,
          .format = RenderTextureFormat::RFloat,
          .depthBufferBits = depthBufferBits,
          .enableRandomWrite = true};
}

Vector2Int RenderTextures::GetRenderTextureSize(RtDimensionSize size) {
  const auto scaled = [size](int pixels) {
    // A small share of a small camera can come out as 0, and a texture needs at least one pixel on
    // each side.
    return std::max(Math::ToInt(Fraction(size) * static_cast<float>(pixels)), 1);
  };
  return {scaled(Cameras::CameraWidth()), scaled(Cameras::CamerHeight())};
}

RenderTextureFormat RenderTextures::GetRenderTextureFormat(ColorRtForamt format, bool isNeedAlpha) {
  // The cast relies on both enums giving the same number to the same format.
  auto wanted = static_cast<RenderTextureFormat>(format);
  if (isNeedAlpha) wanted = WithAlpha(wanted);
  // Alpha is settled first, since the replacement is what the device must support. RGB111110Float
  // with alpha becomes ARGBHalf, and if that is refused, Default.
  return SupportsRenderTextureFormat(wanted) ? wanted : FallbackFor(wanted);
}

int RenderTextures::GetDepthBit(const PipelineContext& context) {
  DepthBit wanted{};
  if (context.isMainCamera) wanted = context.quality.mainCameraDepthBit;
  // Comes second, so the UI setting wins for a camera that is both.
  if (context.isUIcamera) wanted = context.quality.uiCameraDepthBit;
  for (const DepthBit known : {DepthBit::Depth16, DepthBit::DepthStencil24}) {
    // Takes the first known depth that is large enough. An unset value fails the first test and,
    // like one above DepthStencil24, ends at DepthStencil32.
    if (wanted > DepthBit{} && wanted <= known) return static_cast<int>(known);
  }
  return static_cast<int>(DepthBit::DepthStencil32);
}

}  // namespace Quorvel
