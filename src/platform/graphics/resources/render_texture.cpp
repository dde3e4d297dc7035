/*
 * Manages textures that the device draws into, and a pool that lends them out by descriptor.
 * Configure sets the layout, and a colour texture gets its depth buffer as a second RenderTexture,
 * made at the first DepthTexture call and destroyed by Release or a new Configure. A pool entry
 * becomes idle through ReleaseTemporary and goes back on loan when GetTemporary is asked for an
 * equal descriptor. AgeTemporaries counts the idle calls and removes what has waited too long.
 */
#include "platform/graphics/resources/render_texture.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/device/device.h"

namespace Engine {
namespace {

constexpr int kIdleFramesBeforeDestroy = 60;
constexpr int kDepthOnlyBits = 16;

struct PoolEntry {
  Ref<RenderTexture> texture;
  // As asked for, before Configure clamps the sides. A request for width 0 makes a texture whose
  // own descriptor says 1, so comparing with that one would miss the next equal request.
  RenderTextureDescriptor descriptor;
  bool onLoan = true;
  int idleFrames = 0;
};

std::vector<PoolEntry> pool;

bool IsDepthFormat(RenderTextureFormat format) {
  return format == RenderTextureFormat::Depth || format == RenderTextureFormat::Shadowmap;
}

PixelFormat PixelFormatOf(RenderTextureFormat format, int depthBits) {
  if (IsDepthFormat(format)) return depthBits > kDepthOnlyBits ? PixelFormat::Depth24Stencil8 : PixelFormat::Depth16;
  switch (format) {
    case RenderTextureFormat::ARGBHalf:
    case RenderTextureFormat::DefaultHDR: return PixelFormat::RGBAHalf;
    case RenderTextureFormat::RGB565: return PixelFormat::RGB565;
    case RenderTextureFormat::RFloat: return PixelFormat::RFloat;
    case RenderTextureFormat::RHalf: return PixelFormat::RHalf;
    case RenderTextureFormat::R8: return PixelFormat::R8;
    case RenderTextureFormat::RGB111110Float: return PixelFormat::RG11B10Float;
    default: return PixelFormat::RGBA8;
  }
}

}  // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) { Configure(descriptor); }

bool RenderTexture::Supports(RenderTextureFormat format) {
  return GraphicsDevice::Current().Capabilities().CanRenderTo(PixelFormatOf(format, 0));
}

void RenderTexture::Configure(const RenderTextureDescriptor& descriptor) {
  const int maxSide = GraphicsDevice::Current().Capabilities().maxTextureSize;
  descriptor_ = descriptor;
  descriptor_.width = std::clamp(descriptor.width, 1, maxSide);
  descriptor_.height = std::clamp(descriptor.height, 1, maxSide);
  const PixelFormat format =
      Supports(descriptor.format) ? PixelFormatOf(descriptor.format, descriptor.depthBufferBits) : PixelFormat::RGBA8;
  SetLayout(descriptor_.width, descriptor_.height, format, descriptor.useMipMap, false, descriptor.mipCount);
  // The old depth buffer may have another size or depth; DepthTexture makes a fitting one when it
  // is next needed.
  DestroyImmediate(depth_);
}

RenderTexture* RenderTexture::DepthTexture() {
  if (IsDepthFormat(descriptor_.format)) return this;
  // Nothing is made after destruction, since OnDestroy has already run and would not release it.
  if (!depth_ && descriptor_.depthBufferBits > 0 && !IsDestroyed()) {
    depth_ = New<RenderTexture>(
        RenderTextureDescriptor{Width(), Height(), RenderTextureFormat::Depth, descriptor_.depthBufferBits});
  }
  return depth_.Get();
}

DeviceTarget RenderTexture::PrepareTarget(int mip) {
  if (IsDepthFormat(descriptor_.format)) return {.depth = Prepare()};
  // The depth texture has the full size and no mip levels, so the smaller levels are drawn without
  // one.
  RenderTexture* depth = mip == 0 ? DepthTexture() : nullptr;
  return {Prepare(), depth ? depth->Prepare() : 0, mip};
}

Sampler RenderTexture::WantedSampler() const {
  return {filterMode, wrapMode, descriptor_.format == RenderTextureFormat::Shadowmap};
}

void RenderTexture::Release() {
  resource_.Release();
  DestroyImmediate(depth_);
}

void RenderTexture::OnDestroy() { Release(); }

Picture RenderTexture::ReadPixels(int mip) {
  if (IsDepthFormat(descriptor_.format) || mip < 0 || mip >= MipCount()) return {};
  // Each level halves the sides: 300 by 200 at level 2 is 75 by 50. A side of 2 would shift to 0
  // there, hence the lower limit of 1.
  Picture picture = Picture::Filled(std::max(Width() >> mip, 1), std::max(Height() >> mip, 1), {});
  GraphicsDevice::Current().ReadPixels(PrepareTarget(mip), {0, 0, picture.width, picture.height}, picture.pixels);
  return picture;
}

int64_t RenderTexture::ByteSize() const {
  // The depth buffer is counted from the descriptor, even while DepthTexture has not made it yet.
  if (IsDepthFormat(descriptor_.format) || descriptor_.depthBufferBits <= 0) return Texture::ByteSize();
  const PixelFormat depth = PixelFormatOf(RenderTextureFormat::Depth, descriptor_.depthBufferBits);
  return Texture::ByteSize() + int64_t{Width()} * Height() * BytesPerPixel(depth);
}

void RenderTexture::Describe(Fields& f) {
  // Reading fills a copy, which starts with the present values, so settings that are not listed
  // here survive the Configure below.
  RenderTextureDescriptor descriptor = descriptor_;
  DescribeSampling(f);
  f.Field("width", descriptor.width);
  f.Field("height", descriptor.height);
  f.VisitNumber("format", NumberField::Of(descriptor.format));
  f.Field("depthBufferBits", descriptor.depthBufferBits);
  if (f.IsReading()) Configure(descriptor);
}

RenderTexture* RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor) {
  for (PoolEntry& entry : pool) {
    if (entry.onLoan || entry.descriptor != descriptor || !entry.texture) continue;
    entry.onLoan = true;
    entry.idleFrames = 0;
    // The last borrower may have changed the sampling.
    entry.texture->filterMode = FilterMode::Bilinear;
    entry.texture->wrapMode = TextureWrapMode::Clamp;
    return entry.texture.Get();
  }
  return pool.emplace_back(New<RenderTexture>(descriptor), descriptor).texture.Get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  for (PoolEntry& entry : pool) {
    if (entry.texture == texture) entry.onLoan = false;
  }
}

void RenderTexture::AgeTemporaries() {
  for (PoolEntry& entry : pool) {
    // The count restarts with each loan, so the 61st idle call in a row destroys the texture. The
    // sweep below also drops entries whose texture was destroyed elsewhere.
    if (!entry.onLoan && ++entry.idleFrames > kIdleFramesBeforeDestroy) DestroyImmediate(entry.texture);
  }
  std::erase_if(pool, [](const PoolEntry& entry) { return !entry.texture; });
}

void RenderTexture::DestroyTemporaries() {
  for (const PoolEntry& entry : std::exchange(pool, {})) DestroyImmediate(entry.texture);
}

}  // namespace Engine
