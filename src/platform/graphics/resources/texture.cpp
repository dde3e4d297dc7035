/*
 * Holds pixels in memory and brings the device's copy in step with them when Prepare is called.
 * Prepare creates the device texture if there is none, lets the subclass's Upload send pixels,
 * then sets the sampler if it differs. A changed layout releases the device's copy, so the next
 * Prepare starts afresh. Texture2D tracks one range of changed rows and can drop its pixels once
 * they are sent, while Cubemap sends all six faces or nothing. Describe serves both reading and
 * writing, with pixels passing through it as picture files.
 */
#include "platform/graphics/resources/texture.h"

#include <algorithm>
#include <bit>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/log.h"

namespace Engine {
namespace {

void Pack(PixelFormat format, Color32 color, uint8_t* out) {
  if (format == PixelFormat::Alpha8) {
    *out = color.a;
  } else {
    // Copies the leading bytes of the color, so R8 keeps red and RGB8 drops alpha. Alpha8 needs
    // its own case because alpha comes last in Color32.
    std::memcpy(out, &color, BytesPerPixel(format));
  }
}

Color32 Unpack(PixelFormat format, const uint8_t* in) {
  // Alpha8 reads back as white with that alpha. In the other formats, channels that are not stored
  // keep the values of a default Color32.
  if (format == PixelFormat::Alpha8) return {255, 255, 255, *in};
  Color32 color;
  std::memcpy(static_cast<void*>(&color), in, BytesPerPixel(format));
  return color;
}

Texture2D& SharedPixel(Ref<Texture2D>& texture, std::string_view name, Color32 color) {
  if (!texture) {
    texture = New<Texture2D>(Picture::Filled(1, 1, color));
    texture->SetName(name);
  }
  return *texture;
}

}  // namespace

int64_t Texture::ByteSize() const {
  // Widened to 64 bits before multiplying, so that large sizes do not overflow an int.
  const int64_t top = int64_t{Width()} * Height() * BytesPerPixel(Format()) * (IsCube() ? 6 : 1);
  // Each level has a quarter of the pixels of the one above, and 1 + 1/4 + 1/16 + ... approaches
  // 4/3. A 256 x 256 RGBA8 texture gives 262144 bytes, or 349525 with mipmaps. It is an estimate,
  // also for a chain cut short by mostMips.
  return MipCount() > 1 ? top * 4 / 3 : top;
}

void Texture::SetLayout(int width, int height, PixelFormat format, bool mipmaps, bool cube, int mostMips) {
  // The full chain halves the longer side down to 1: 256 x 64 gives bit_width(256) = 9 levels. The
  // 1 in the max keeps an empty texture at one level instead of none.
  const int allMips = mipmaps ? std::bit_width(static_cast<unsigned>(std::max({width, height, 1}))) : 1;
  const TextureLayout layout{width, height, format, mostMips > 0 ? std::min(allMips, mostMips) : allMips, cube};
  // An equal layout keeps the device's texture, so new contents of the same size must be announced
  // in another way: by dirty rows in Texture2D, by an explicit release in Cubemap.
  if (layout != layout_) resource_.Release();
  layout_ = layout;
}

Sampler Texture::WantedSampler() const {
  return {.filter = filterMode, .wrap = wrapMode, .baseMip = QualitySettings::Current().textureMipLimit};
}

DeviceId Texture::Prepare() {
  GraphicsDevice& device = GraphicsDevice::Current();
  const bool fresh = !resource_;
  if (fresh) resource_ = device.CreateTexture(layout_);
  const DeviceId id = resource_.Id();
  // Leaves before Upload, so the dirty rows stay marked for a later attempt.
  if (id == 0) return 0;
  Upload(id, fresh);
  // A new device texture has had no sampler set, so applied_ says nothing about it. Comparing at
  // each call also picks up a changed filterMode, wrapMode or quality setting without any notice.
  if (const Sampler wanted = WantedSampler(); fresh || wanted != applied_) device.SetSampler(id, applied_ = wanted);
  return id;
}

void Texture::DescribeSampling(Fields& f) {
  f.Enum("filterMode", filterMode, {"Point", "Bilinear", "Trilinear"});
  f.Enum("wrapMode", wrapMode, {"Repeat", "Clamp", "Mirror"});
}

Texture2D::Texture2D(int width, int height, PixelFormat format, bool mipmaps) {
  Reinitialize(width, height, format, mipmaps);
}

// mipmaps_ must be set first, because SetPicture passes it on to Reinitialize.
Texture2D::Texture2D(const Picture& picture, bool mipmaps) : mipmaps_(mipmaps) { SetPicture(picture); }

Texture2D& Texture2D::White() {
  static Ref<Texture2D> texture;
  return SharedPixel(texture, "White", Color32::White());
}

Texture2D& Texture2D::Black() {
  static Ref<Texture2D> texture;
  return SharedPixel(texture, "Black", Color32::Clear());
}

Texture2D& Texture2D::Gray() {
  static Ref<Texture2D> texture;
  return SharedPixel(texture, "Gray", {128, 128, 128, 128});
}

Texture2D& Texture2D::Bump() {
  static Ref<Texture2D> texture;
  return SharedPixel(texture, "Bump", {128, 128, 255, 255});
}

void Texture2D::Reinitialize(int width, int height, PixelFormat format, bool mipmaps) {
  // Checked before anything changes, so a throw leaves the texture as it was. A side of 0 is
  // allowed and gives a texture that is not readable.
  if (std::min(width, height) < 0 || std::max(width, height) > Picture::kMaxSide || format > PixelFormat::RGBA8) {
    throw std::invalid_argument(
        fmt::format("[Texture2D] Cannot make a texture of {} x {} in that format", width, height));
  }
  SetLayout(width, height, format, mipmaps_ = mipmaps);
  bytes_.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 0);
  // Forgets the old range first: rows marked at a greater height would otherwise reach past the
  // new end.
  dirtyBegin_ = dirtyEnd_ = 0;
  MarkRows(0, height);
}

Result<> Texture2D::LoadImage(ByteSpan file) {
  const Result<Picture> picture = DecodePicture(file);
  if (!picture) return Failure{picture.Error()};
  SetPicture(*picture);
  return {};
}

Result<> Texture2D::LoadImageToStore(ByteSpan file) {
  Result<> loaded = LoadImage(file);
  if (!loaded) return loaded;
  // Must follow LoadImage, which clears storedFile_ by way of SetPicture and MarkRows.
  storedFile_ = ToBytes(file);
  keepPixels = false;
  return {};
}

// Keeps the current format and mipmap choice. The picture must hold exactly width x height pixels,
// since both copies below rely on it.
void Texture2D::SetPicture(const Picture& picture) {
  Reinitialize(picture.width, picture.height, Format(), mipmaps_);
  if (bytes_.empty()) return;
  if (Format() == PixelFormat::RGBA8) {
    std::memcpy(bytes_.data(), picture.pixels.data(), bytes_.size());
    return;
  }
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    Pack(Format(), picture.pixels[i], &bytes_[i * BytesPerPixel(Format())]);
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  uint8_t packed[sizeof(Color32)];
  Pack(Format(), color, packed);
  // Goes through SetRegion for its bounds check and row marking, so a pixel outside is logged and
  // ignored.
  SetRegion({x, y, 1, 1}, ByteSpan(packed).first(BytesPerPixel(Format())));
}

void Texture2D::SetRegion(PixelRect region, ByteSpan bytes) {
  const size_t pixelSize = BytesPerPixel(Format());
  const size_t rowSize = region.width * pixelSize;
  // Subtracting from the size, instead of adding x and width, cannot overflow once the negative
  // values are ruled out. The byte count is compared only if this holds, so a rowSize from a
  // negative width is never used.
  const bool inside = std::min({region.x, region.y, region.width, region.height}) >= 0 &&
                      region.width <= Width() - region.x && region.height <= Height() - region.y;
  if (!IsReadable() || !inside || bytes.size() != rowSize * region.height) {
    return Log::Error("[Texture2D] SetRegion, the region does not fit the readable pixels of {}", Name());
  }
  for (int row = 0; row < region.height; ++row) {
    // Index of the row's first pixel: in a texture 4 wide, a region at x 1, y 2 starts at 2 * 4 +
    // 1 = 9.
    const size_t first = static_cast<size_t>(region.y + row) * Width() + region.x;
    std::ranges::copy(bytes.subspan(row * rowSize, rowSize), bytes_.data() + first * pixelSize);
  }
  MarkRows(region.y, region.height);
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (!IsReadable() || x < 0 || y < 0 || x >= Width() || y >= Height()) return Color32::Clear();
  return Unpack(Format(), &bytes_[(static_cast<size_t>(y) * Width() + x) * BytesPerPixel(Format())]);
}

Picture Texture2D::GetPicture() const {
  if (!IsReadable()) return {};
  Picture picture = Picture::Filled(Width(), Height(), {});
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = Unpack(Format(), &bytes_[i * BytesPerPixel(Format())]);
  return picture;
}

// Keeps a single range that covers all changes: marking row 2 and then row 10 gives 2 to 11, so
// the rows between are sent too. The stored file is dropped because it no longer matches the
// pixels.
void Texture2D::MarkRows(int first, int count) {
  dirtyBegin_ = dirtyBegin_ == dirtyEnd_ ? first : std::min(dirtyBegin_, first);
  dirtyEnd_ = std::max(dirtyEnd_, first + count);
  storedFile_.clear();
}

void Texture2D::Upload(DeviceId texture, bool fresh) {
  if (!fresh && dirtyBegin_ == dirtyEnd_) return;
  // Always full rows, so that the bytes to send lie in one unbroken run. For RGBA8 at width 4,
  // rows 2 to 5 start at byte 32 and take 48 bytes.
  const PixelRect rows =
      fresh ? PixelRect{0, 0, Width(), Height()} : PixelRect{0, dirtyBegin_, Width(), dirtyEnd_ - dirtyBegin_};
  dirtyBegin_ = dirtyEnd_ = 0;
  if (!IsReadable()) return;

  const size_t rowSize = static_cast<size_t>(Width()) * BytesPerPixel(Format());
  GraphicsDevice& device = GraphicsDevice::Current();
  device.UploadTexture(texture, 0, rows, ByteSpan(bytes_).subspan(rows.y * rowSize, rows.height * rowSize));
  // Must follow the upload, as the smaller levels are made from level 0.
  if (MipCount() > 1) device.GenerateMips(texture);
  // From here on IsReadable is false, and SetRegion refuses changes until the pixels are set anew.
  if (!keepPixels) bytes_ = Bytes();
}

int64_t Texture2D::ByteSize() const { return Texture::ByteSize() + (keepPixels ? std::ssize(bytes_) : 0); }

void Texture2D::Describe(Fields& f) {
  PixelFormat format = Format();
  DescribeSampling(f);
  f.Enum("format", format, {"Alpha8", "R8", "RGB8", "RGBA8"});
  f.Field("mipmaps", mipmaps_);
  f.Field("keepPixels", keepPixels);

  Bytes file;
  // Prefers the stored file, which saves encoding again and keeps its bytes as they were.
  if (!f.IsReading()) file = storedFile_.empty() ? EncodePng(GetPicture()) : storedFile_;
  f.Blob("image", file);
  if (!f.IsReading() || !f.Ok()) return;

  // A source form may give only the options, for a picture that is loaded already.
  Bytes stored = file.empty() ? std::move(storedFile_) : Bytes();
  // With no file given, the present pixels are taken out while Format() is still the old one, then
  // packed again in the new format.
  const Result<Picture> picture = file.empty() ? GetPicture() : DecodePicture(file);
  if (!picture) return f.Fail(picture.Error());
  // Sets the format just read, which SetPicture takes from the layout. The size and mipmaps given
  // here are replaced by it at once.
  SetLayout(0, 0, format, false);
  SetPicture(*picture);
  // SetPicture has cleared the stored file, so the one set aside is put back. It is empty if a new
  // image was read.
  storedFile_ = std::move(stored);
}

Cubemap& Cubemap::White() {
  static Ref<Cubemap> cube;
  if (!cube) {
    Faces faces;
    faces.fill(Picture::Filled(1, 1, Color32::White()));
    cube = New<Cubemap>();
    // Six faces of 1 x 1 meet every condition of SetFaces, so the result can be ignored.
    std::ignore = cube->SetFaces(std::move(faces));
  }
  return *cube;
}

Result<> Cubemap::SetFaces(Faces faces, bool mipmaps) {
  const int side = faces[0].width;
  for (const Picture& face : faces) {
    if (side == 0 || face.width != side || face.height != side)
      return Fail("the faces of a cube map must be squares of one size");
  }
  faces_ = std::move(faces);
  // SetLayout would keep the device's copy if the size is the same, and Upload sends faces only to
  // a fresh texture, so without this new faces would never arrive.
  resource_.Release();
  SetLayout(side, side, PixelFormat::RGBA8, mipmaps, true);
  return {};
}

void Cubemap::Upload(DeviceId texture, bool fresh) {
  if (!fresh) return;
  GraphicsDevice& device = GraphicsDevice::Current();
  for (int face = 0; face < std::ssize(faces_); ++face) {
    // Unlike flat textures, the faces of a cube are addressed from the top down.
    Picture flipped = faces_[face];
    // Swaps rows from the outside in: at height 5, rows 0 and 4, then 1 and 3, while row 2 stays.
    // It works on a copy, as faces_ keeps row 0 at the bottom.
    for (int y = 0; y < Height() / 2; ++y)
      std::swap_ranges(&flipped.At(0, y), &flipped.At(0, y + 1), &flipped.At(0, Height() - 1 - y));
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(flipped.pixels.data()),
                         flipped.pixels.size() * sizeof(Color32));
    device.UploadTexture(texture, face, {0, 0, Width(), Height()}, bytes);
  }
  if (MipCount() > 1) device.GenerateMips(texture);
}

void Cubemap::Describe(Fields& f) {
  constexpr std::string_view kFaceNames[] = {"right", "left", "up", "down", "front", "back"};
  bool mipmaps = MipCount() > 1;
  DescribeSampling(f);
  f.Field("mipmaps", mipmaps);

  // Reading fills a copy, so a picture that fails to decode leaves the cube's faces untouched.
  Faces faces = faces_;
  for (size_t i = 0; i < faces.size(); ++i) {
    Bytes file = f.IsReading() ? Bytes() : EncodePng(faces[i]);
    f.Blob(kFaceNames[i], file);
    // A face that is not given keeps its present picture. SetFaces still demands that old and new
    // ones agree in size.
    if (!f.IsReading() || file.empty()) continue;
    Result<Picture> picture = DecodePicture(file);
    if (!picture) return f.Fail(picture.Error());
    faces[i] = *std::move(picture);
  }
  if (!f.IsReading()) return;
  if (const Result<> set = SetFaces(std::move(faces), mipmaps); !set) f.Fail(set.Error());
}

}  // namespace Engine
