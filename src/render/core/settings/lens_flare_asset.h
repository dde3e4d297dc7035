#pragma once

#include <vector>

#include "platform/graphics/resources/texture.h"
#include "platform/math/rect.h"

namespace Quorvel {

/// The sprites of a lens flare. Content may hold one; no step reads it.
class LensFlareAsset : public Asset {
  ENGINE_OBJECT(LensFlareAsset, Asset);

 public:
  struct SpriteData {
    void Describe(Fields& f);

    bool useLightColor = false;
    bool useRotation = false;
    int32_t index = 0;
    Rect block;
    float scale = 0;
    float offset = 0;
    Color color;
  };

  /// How the sprites are laid out in the texture.
  enum class FlareTexModel : int32_t { _1x1, _2x2, _4x4, _Mega, _1L4S, _1L2M8S };

  void Describe(Fields& f) override;

  Ref<Texture> flareSprite;
  bool fadeWithScale = false;
  bool fadeWithAlpha = false;
  std::vector<SpriteData> spriteBlocks;
  FlareTexModel flareTexModel = FlareTexModel::_1x1;
};

}  // namespace Quorvel
