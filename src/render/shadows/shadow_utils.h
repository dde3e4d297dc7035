#pragma once

#include "platform/graphics/resources/render_texture.h"
#include "platform/math/matrix.h"

namespace Quorvel {

/// One cascade and its tile of the shadow map.
struct ShadowSliceData {
  Matrix4x4 viewMatrix;
  Matrix4x4 projectionMatrix;
  /// From the world to the map's coordinates and depth.
  Matrix4x4 shadowTransform;
  int offsetX = 0;
  int offsetY = 0;
  int resolution = 1024;
};

class ShadowUtils {
 public:
  /// Give it back to RenderTextures.
  static RenderTexture* GetTemporaryShadowTexture(int width, int height, int depthBits);
  /// From the world to a map that the view fills.
  static Matrix4x4 GetShadowTransform(const Matrix4x4& projection, const Matrix4x4& view);
  /// Narrows the slice's transform down to its tile.
  static void ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight);
  /// The side of the largest square tiles of which the atlas holds that many, halving from its shorter side.
  static int GetMaxTileResolutionInAtlas(int atlasWidth, int atlasHeight, int tileCount);
};

}  // namespace Quorvel
