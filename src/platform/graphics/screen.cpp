/*
 * Clamps a requested size to between 1 and the device's largest texture size, stores it and
 * resizes the device's screen.
 */
#include "platform/graphics/screen.h"

#include <algorithm>

#include "platform/graphics/device/device.h"

namespace Engine {

void Screen::SetSize(int width, int height) {
  GraphicsDevice& device = GraphicsDevice::Current();
  width_ = std::clamp(width, 1, device.Capabilities().maxTextureSize);
  height_ = std::clamp(height, 1, device.Capabilities().maxTextureSize);
  device.ResizeScreen(width_, height_);
}

}  // namespace Engine
