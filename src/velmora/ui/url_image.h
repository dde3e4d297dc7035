#pragma once

#include <functional>
#include <string>

#include "platform/objects/object.h"

namespace Engine {
class RawImage;
class Texture2D;
}  // namespace Engine

namespace Velmora {

/// Downloads a picture, shows it in the raw image, enables that and calls `complete`. The texture is the caller's to
/// destroy. A failure is only logged; an empty address, or a raw image that is gone by then, does nothing.
void LoadUrlImg(RawImage& rawImage, const std::string& url, std::function<void(Texture2D*)> complete);

}  // namespace Velmora
