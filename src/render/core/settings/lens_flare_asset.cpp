/*
 * Passes the flare's texture, fade switches and sprite list to Fields by name.
 */
#include "render/core/settings/lens_flare_asset.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void LensFlareAsset::SpriteData::Describe(Fields& f) {
  f.Field("useLightColor", useLightColor);
  f.Field("useRotation", useRotation);
  f.Field("index", index);
  f.Field("block", block);
  f.Field("scale", scale);
  f.Field("offset", offset);
  f.Field("color", color);
}

void LensFlareAsset::Describe(Fields& f) {
  f.Field("flareSprite", flareSprite);
  f.Field("fadeWithScale", fadeWithScale);
  f.Field("fadeWithAlpha", fadeWithAlpha);
  f.Field("spriteBlocks", spriteBlocks);
  // The names follow the order of the enumerators, which count from zero, so 3 is _Mega. A new
  // enumerator needs its name at the same position.
  f.Enum("flareTexModel", flareTexModel, {"_1x1", "_2x2", "_4x4", "_Mega", "_1L4S", "_1L2M8S"});
}

}  // namespace Quorvel
