/*
 * Gives the shadow map its texture, its tile size and the matrices that lead from the world into
 * one tile.
 */
#include "render/shadows/shadow_utils.h"

#include <algorithm>

#include "render/core/targets/render_textures.h"

namespace Quorvel {

RenderTexture* ShadowUtils::GetTemporaryShadowTexture(int width, int height, int depthBits) {
  RenderTexture* texture = RenderTextures::GetTemporary(width, height, depthBits, RenderTextureFormat::Shadowmap);
  texture->SetName("ShadowMap");
  return texture;
}

Matrix4x4 ShadowUtils::GetShadowTransform(const Matrix4x4& projection, const Matrix4x4& view) {
  constexpr Vector3 kHalf{0.5f, 0.5f, 0.5f};
  // Turns clip -1..1 into 0..1 on all three axes: -1 gives 0, and 0 gives 0.5.
  return Matrix4x4::TRS(kHalf, {}, kHalf) * (projection * view);
}

// Changes the transform in place, so call it once for each fresh one.
void ShadowUtils::ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight) {
  const auto share = [&](int x, int y, float z) {
    return Vector3{static_cast<float>(x) / static_cast<float>(atlasWidth),
                   static_cast<float>(y) / static_cast<float>(atlasHeight), z};
  };
  const Matrix4x4 toTile =
      Matrix4x4::TRS(share(slice.offsetX, slice.offsetY, 0), {}, share(slice.resolution, slice.resolution, 1));
  slice.shadowTransform = toTile * slice.shadowTransform;
}

int ShadowUtils::GetMaxTileResolutionInAtlas(int atlasWidth, int atlasHeight, int tileCount) {
  // For four tiles in 2048 by 2048, a side of 2048 holds one and 1024 holds four, so 1024 is
  // returned. The loop stops at 1, before the division could meet 0.
  int side = std::min(atlasWidth, atlasHeight);
  while (side > 1 && atlasWidth / side * atlasHeight / side < tileCount) side /= 2;
  return side;
}

}  // namespace Quorvel
