#pragma once

#include <string>

#include "platform/graphics/resources/picture.h"
#include "platform/math/rect.h"
#include "tools/pack/importers/atlas_layout.h"

// Each picture of an atlas has its edge repeated around it, so that filtering never reaches a neighbour.
namespace Quorvel::Pack {

class Context;

bool IsPictureFile(std::string_view file);
/// Refuses one that no page has room for.
Engine::Picture ReadAtlasPicture(Context& context, const std::string& file);

PixelSize SizeWithMargin(const Engine::Picture& picture);
/// Gives the pixels of the page that the picture itself covers.
Engine::Rect PasteWithMargin(Engine::Picture& page, const Engine::Picture& picture, AtlasLayout::Place place);

}  // namespace Quorvel::Pack
