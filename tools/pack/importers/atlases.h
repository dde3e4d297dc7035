#pragma once

#include <span>

#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/picture.h"

namespace Quorvel::Pack {

class Context;

/// Makes the textures of an atlas and points each entry at its picture in them. Gives their number.
size_t PlaceOnPages(Context& context, std::span<const Picture> pictures, std::span<SpriteAtlas::Entry> entries);

/// Makes the pictures of each content folder whose name ends in "_atlas" one sprite atlas. Then makes the shared
/// atlases of alias_atlases.json from copies of those sprites, and the table that leads to the copies.
void DeclareAtlases(Context& context);

}  // namespace Quorvel::Pack
