#pragma once

#include "platform/graphics/resources/render_texture.h"
#include "render/core/settings/quality_setting.h"

namespace Quorvel {

struct PipelineContext;

/// The pipeline's way to temporary render textures. It picks formats that the device has, and keeps an account of the
/// textures and their memory, in which a released one stays for the second or so that the pool may hold it.
class RenderTextures {
 public:
  /// Textures are handed out at any time, but counted only between these two.
  static void Initialize();
  static void Dispose();
  /// Drops at most one expired texture from the account.
  static void Update();
  static int GetTotalRtCount();
  static int64_t GetTotalRtSize();

  static RenderTexture* GetTemporary(const RenderTextureDescriptor& descriptor);
  /// Without alpha, at 16 bits a pixel.
  static RenderTexture* GetTemporary(int width, int height, int depthBufferBits);
  static RenderTexture* GetTemporary(int width, int height, int depthBufferBits, RenderTextureFormat format);
  static RenderTexture* GetTemporary(RtDimensionSize size, int depthBufferBits, RenderTextureFormat format);
  static void ReleaseTemporary(RenderTexture* texture);

  static RenderTextureDescriptor GetColorRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                      bool needAlpha);
  /// In the HDR format if the camera renders in HDR.
  static RenderTextureDescriptor GetHDRColorRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                         bool needAlpha);
  static RenderTextureDescriptor GetHDRColorDepthRtDescriptor(const PipelineContext& context, RtDimensionSize size,
                                                              bool needAlpha, int depthBufferBits);
  /// At the camera's size.
  static RenderTextureDescriptor GetDepthRtDescriptor(int depthBufferBits);
  static RenderTextureDescriptor GetDepthRtDescriptor(int width, int height, int depthBufferBits);
  /// One float channel, for a kernel to write depths to.
  static RenderTextureDescriptor GetGPUDepthRtDescriptor(RtDimensionSize size, int depthBufferBits);
  static RenderTextureDescriptor GetGPUDepthRtDescriptor(int width, int height, int depthBufferBits);

  /// That share of the current camera's size, rounded down but at least one pixel.
  static Vector2Int GetRenderTextureSize(RtDimensionSize size);
  /// Falls back by one step if the device lacks the format.
  static RenderTextureFormat GetRenderTextureFormat(ColorRtForamt format, bool isNeedAlpha);
  /// The device is asked once per format; its answer is kept until the engine starts again.
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
  /// What the quality settings ask for the camera: 16, 24 or 32.
  static int GetDepthBit(const PipelineContext& context);
};

}  // namespace Quorvel
