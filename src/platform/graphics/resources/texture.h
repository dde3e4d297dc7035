#pragma once

#include <array>
#include <span>

#include "platform/assets/asset.h"
#include "platform/graphics/device/device_types.h"
#include "platform/graphics/resources/picture.h"

namespace Engine {

/// Something a shader can sample. It goes to the device when it is first drawn, and again after each change.
class Texture : public Asset {
  ENGINE_OBJECT(Texture, Asset);

 public:
  int Width() const { return layout_.width; }
  int Height() const { return layout_.height; }
  PixelFormat Format() const { return layout_.format; }
  int MipCount() const { return layout_.mipCount; }
  bool IsCube() const { return layout_.cube; }
  int64_t ByteSize() const override;

  /// Brings the device's copy up to date. Zero if there can be none.
  DeviceId Prepare();

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  /// Kept for those who ask: OpenGL ES has no such setting.
  float mipMapBias = 0;

 protected:
  Texture() = default;

  /// Drops the device's copy if the layout differs. `mostMips` cuts the chain of levels short, unless it is 0.
  void SetLayout(int width, int height, PixelFormat format, bool mipmaps, bool cube = false, int mostMips = 0);
  void DescribeSampling(Fields& f);
  void OnDestroy() override { resource_.Release(); }

  /// Sends what the device lacks: everything, if its texture is `fresh`.
  virtual void Upload(DeviceId texture, bool fresh) = 0;
  virtual Sampler WantedSampler() const;

  DeviceResource resource_;

 private:
  TextureLayout layout_;
  Sampler applied_;
};

/// A picture in one of the formats Alpha8, R8, RGB8 and RGBA8. Row 0 is at the bottom.
class Texture2D : public Texture {
  ENGINE_OBJECT(Texture2D, Texture);

 public:
  Texture2D() = default;
  /// All bytes are zero at first.
  Texture2D(int width, int height, PixelFormat format = PixelFormat::RGBA8, bool mipmaps = false);
  explicit Texture2D(const Picture& picture, bool mipmaps = false);

  /// Shared one-pixel textures. Never change or destroy them.
  static Texture2D& White();
  static Texture2D& Black();
  static Texture2D& Gray();
  /// The normal map of a flat surface.
  static Texture2D& Bump();

  /// Starts again with zero bytes, as the same object, so whoever refers to it sees the change.
  void Reinitialize(int width, int height, PixelFormat format = PixelFormat::RGBA8, bool mipmaps = false);
  /// Takes size and pixels from a PNG or JPEG file. A failure leaves it as it was.
  Result<> LoadImage(ByteSpan file);
  /// For the packer: as LoadImage, and an archive will hold this very file.
  Result<> LoadImageToStore(ByteSpan file);

  /// Takes the size too, and converts to the texture's format.
  void SetPicture(const Picture& picture);
  void SetPixel(int x, int y, Color32 color);
  /// Copies tightly packed rows in the texture's own format. A region that does not fit is refused with a logged error.
  void SetRegion(PixelRect region, ByteSpan bytes);

  /// Whether the pixels are still in memory. If not, they cannot be read or changed in part.
  bool IsReadable() const { return !bytes_.empty(); }
  /// The pixels in the texture's own format.
  ByteSpan RawBytes() const { return bytes_; }
  /// Clear outside the texture.
  Color32 GetPixel(int x, int y) const;
  Picture GetPicture() const;

  int64_t ByteSize() const override;
  void Describe(Fields& f) override;

  /// When off, the pixels leave memory once the device has them. Stored textures have it off unless they say so.
  bool keepPixels = true;

 private:
  void Upload(DeviceId texture, bool fresh) override;
  void MarkRows(int first, int count);

  Bytes bytes_;
  Bytes storedFile_;
  bool mipmaps_ = false;
  int dirtyBegin_ = 0;  ///< The rows that the device lacks.
  int dirtyEnd_ = 0;
};

/// Six square pictures around a point.
class Cubemap : public Texture {
  ENGINE_OBJECT(Cubemap, Texture);

 public:
  /// In the order +x, -x, +y, -y, +z, -z, each as seen from the inside.
  using Faces = std::array<Picture, 6>;

  /// The shared one that an empty cube property shows.
  static Cubemap& White();

  /// Fails unless all are squares of one size.
  Result<> SetFaces(Faces faces, bool mipmaps = false);

  void Describe(Fields& f) override;

 private:
  void Upload(DeviceId texture, bool fresh) override;

  Faces faces_;
};

}  // namespace Engine
