#pragma once

#include "platform/graphics/resources/texture.h"

namespace Engine {

struct DeviceTarget;

/// Settings and scripts hold these as numbers.
enum class RenderTextureFormat : int32_t {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  Shadowmap = 3,  ///< Depth that is sampled with a comparison.
  RGB565 = 4,
  Default = 7,
  DefaultHDR = 9,
  RFloat = 14,
  RHalf = 15,
  R8 = 16,
  RGB111110Float = 22,
};

struct RenderTextureDescriptor {
  int width = 1;
  int height = 1;
  RenderTextureFormat format = RenderTextureFormat::Default;
  /// 0 for no depth buffer; above 16 there is a stencil buffer too.
  int depthBufferBits = 0;
  bool useMipMap = false;
  /// Compute kernels may write to it.
  bool enableRandomWrite = false;
  /// With `useMipMap`, the most levels; 0 for all.
  int mipCount = 0;

  bool operator==(const RenderTextureDescriptor&) const = default;
};

/// A texture to draw into. A format that the device lacks becomes 8-bit RGBA, and a side is at least one pixel.
class RenderTexture : public Texture {
  ENGINE_OBJECT(RenderTexture, Texture);

 public:
  explicit RenderTexture(const RenderTextureDescriptor& descriptor = {});

  static bool Supports(RenderTextureFormat format);

  /// Borrows one from a pool, with whatever it last held. The pool destroys those that lie unused for a while.
  static RenderTexture* GetTemporary(const RenderTextureDescriptor& descriptor);
  /// Harmless for null and for one that is not on loan.
  static void ReleaseTemporary(RenderTexture* texture);

  const RenderTextureDescriptor& Descriptor() const { return descriptor_; }
  /// Its depth buffer, to be sampled: itself for the depth formats, null if it has none.
  RenderTexture* DepthTexture();

  /// Frees the device's memory. It comes back, empty, at the next use.
  void Release();
  /// Reads the colour back, clamped to 8 bits. This waits for the device.
  Picture ReadPixels(int mip = 0);
  /// What the device binds to draw into it.
  DeviceTarget PrepareTarget(int mip = 0);

  int64_t ByteSize() const override;
  void Describe(Fields& f) override;

 private:
  friend class Graphics;
  static void AgeTemporaries();
  static void DestroyTemporaries();

  void Configure(const RenderTextureDescriptor& descriptor);
  void Upload(DeviceId, bool) override {}
  Sampler WantedSampler() const override;
  void OnDestroy() override;

  RenderTextureDescriptor descriptor_;
  Ref<RenderTexture> depth_;
};

}  // namespace Engine
