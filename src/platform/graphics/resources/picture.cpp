/*
 * Turns PNG and JPEG files into pictures and back, through libpng's simplified interface and
 * TurboJPEG. Decoding picks the codec by the first bytes, reads the header, has Allocate check the
 * size, and only then unpacks the pixels. Files start with the top row and pictures with the
 * bottom one, so every codec call flips the rows, by a negative stride or a bottom-up flag.
 * Decoders report failure in their Result, encoders by returning no bytes.
 */
#include "platform/graphics/resources/picture.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace Engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG";
constexpr std::string_view kJpegSignature = "\xFF\xD8";

using JpegCodec = std::unique_ptr<void, int (*)(tjhandle)>;

// Takes 64-bit sizes so that a PNG's unsigned width cannot turn negative before the test. The
// limit also keeps a row's bytes within int: 8192 * 4 = 32768.
Result<Picture> Allocate(int64_t width, int64_t height) {
  if (std::min(width, height) < 1 || std::max(width, height) > Picture::kMaxSide) {
    return Fail("a picture of {} x {} pixels is not supported", width, height);
  }
  return Picture::Filled(static_cast<int>(width), static_cast<int>(height), Color32::Clear());
}

/// Negative, since the files run from the top down.
int PngStride(const Picture& picture) { return -picture.width * static_cast<int>(sizeof(Color32)); }

Result<Picture> DecodePng(ByteSpan file) {
  png_image image{.version = PNG_IMAGE_VERSION};
  // Frees what libpng holds on every way out, including a refused size between the two reading
  // steps.
  const std::unique_ptr<png_image, void (*)(png_imagep)> cleanUp(&image, png_image_free);
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
    return Fail("damaged PNG: {}", image.message);
  Result<Picture> picture = Allocate(image.width, image.height);
  if (!picture) return picture;
  // Set after the header is read, because that step fills in the file's own format. Whatever the
  // file holds is then converted to RGBA.
  image.format = PNG_FORMAT_RGBA;
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), PngStride(*picture), nullptr)) {
    return Fail("damaged PNG: {}", image.message);
  }
  return picture;
}

Result<Picture> DecodeJpeg(ByteSpan file) {
  const JpegCodec codec(tjInitDecompress(), tjDestroy);
  int width = 0, height = 0, subsampling = 0, colorSpace = 0;
  if (tjDecompressHeader3(codec.get(), file.data(), file.size(), &width, &height, &subsampling, &colorSpace) != 0) {
    return Fail("damaged JPEG: {}", tjGetErrorStr2(codec.get()));
  }
  Result<Picture> picture = Allocate(width, height);
  if (!picture) return picture;
  auto* pixels = reinterpret_cast<unsigned char*>(picture->pixels.data());
  // A pitch of 0 means rows without padding, as `pixels` has them. The scan limit makes a
  // progressive file with an excessive number of scans fail instead of taking very long.
  if (tjDecompress2(codec.get(), file.data(), file.size(), pixels, width, 0, height, TJPF_RGBA,
                    TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS) != 0) {
    return Fail("damaged JPEG: {}", tjGetErrorStr2(codec.get()));
  }
  return picture;
}

}  // namespace

Result<Picture> DecodePicture(ByteSpan file) {
  if (AsText(file).starts_with(kPngSignature)) return DecodePng(file);
  if (AsText(file).starts_with(kJpegSignature)) return DecodeJpeg(file);
  return Fail("neither a PNG nor a JPEG file");
}

Bytes EncodePng(const Picture& picture) {
  if (picture.pixels.empty()) return {};
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(picture.width),
                  .height = static_cast<png_uint_32>(picture.height),
                  .format = PNG_FORMAT_RGBA};
  // An upper bound to allocate by; writing replaces it with the true length, to which the result
  // is cut.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  Bytes file(size);
  if (!png_image_write_to_memory(&image, file.data(), &size, 0, picture.pixels.data(), PngStride(picture), nullptr))
    return {};
  return ToBytes(ByteSpan(file).first(size));
}

Bytes EncodeJpeg(const Picture& picture, int quality) {
  if (picture.pixels.empty()) return {};
  const JpegCodec codec(tjInitCompress(), tjDestroy);
  // The bound depends on the subsampling, so it must name the same one as the compression below.
  unsigned long size = tjBufSize(picture.width, picture.height, TJSAMP_420);
  Bytes file(size);
  unsigned char* output = file.data();
  const auto* pixels = reinterpret_cast<const unsigned char*>(picture.pixels.data());
  // The output is the vector's own storage, which TurboJPEG must not reallocate; the buffer is
  // large enough for the worst case. `size` comes back as the bytes used.
  if (tjCompress2(codec.get(), pixels, picture.width, 0, picture.height, TJPF_RGBA, &output, &size, TJSAMP_420,
                  std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0) {
    return {};
  }
  return ToBytes(ByteSpan(file).first(size));
}

}  // namespace Engine
