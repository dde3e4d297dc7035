#pragma once

#include "platform/math/rect.h"

namespace Engine {

/// The surface that frames end up on, in pixels, with the origin at the bottom left.
class Screen {
 public:
  /// The size while no window is open.
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;

  static int Width() { return width_; }
  static int Height() { return height_; }
  static Vector2 Size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  static Rect Area() { return Rect::At({}, Size()); }

  /// The window calls this as it changes. Without a window it only changes what the getters say.
  static void SetSize(int width, int height);

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace Engine
