// The memory thresholds are tuned to these estimates, so they stay as they are even where they are not exact.

#include "loading/residency/memory.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/math/scalar.h"

namespace Quorvel {
namespace {

int64_t PixelCount(const Texture& texture) { return int64_t{texture.Width()} * texture.Height(); }

int BitsPerPixel(RenderTextureFormat format) {
  using enum RenderTextureFormat;
  switch (format) {
    case R8: return 8;
    case Depth:
    case RGB565:
    case RHalf: return 16;
    case ARGBHalf:
    case DefaultHDR: return 64;
    default: return 32;
  }
}

int64_t TextureSize(const Texture* texture) {
  if (!texture) return 0;
  // Whatever is not plain RGBA counts as compressed to 128 bits for each block of six by six.
  constexpr int kBlockPixels = 36;
  constexpr int kBlockBits = 128;
  constexpr float kMipmapFactor = 1.35f;

  const int64_t pixels = PixelCount(*texture);
  int64_t bits = texture->Format() == PixelFormat::RGBA8 ? pixels * 32 : pixels / kBlockPixels * kBlockBits;
  if (texture->MipCount() > 1) bits = Math::ToInt<int64_t>(static_cast<float>(bits) * kMipmapFactor);
  return Math::ToInt<int64_t>(std::rint(static_cast<double>(bits) / 8));
}

int64_t MeshSize(const Mesh& mesh) {
  constexpr int64_t kIndexBytes = 2;
  constexpr int64_t kAttributeBytes = 16;
  return kIndexBytes * mesh.SubMesh(0).count + kAttributeBytes * mesh.VertexAttributeCount() * mesh.VertexCount();
}

}  // namespace

int64_t WebGLMemory::CalcAssetMemSize(const Object* asset) {
  if (const auto* target = Cast<RenderTexture>(asset)) {
    return PixelCount(*target) * BitsPerPixel(target->Descriptor().format) / 8;
  }
  if (asset && &asset->GetType() == &Texture2D::kType) return TextureSize(Cast<Texture>(asset));
  if (const auto* sprite = Cast<Sprite>(asset)) return TextureSize(sprite->GetTexture());
  if (const auto* mesh = Cast<Mesh>(asset)) return MeshSize(*mesh);
  return 0;
}

}  // namespace Quorvel
