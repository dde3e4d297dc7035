#pragma once

#include "platform/graphics/resources/picture.h"

namespace Quorvel {

class PhotoTool {
 public:
  /// Gives the photo a margin of 10 pixels and blends a border over it: the four 100-pixel corners of `frame`, with
  /// one line of its edges stretched between them. A frame too small to have such corners leaves the photo as it is.
  static Engine::Picture PhotoAddFrame(Engine::Picture source, const Engine::Picture& frame);
};

}  // namespace Quorvel
