/*
 * Converts the device's safe area from pixels to reference units and turns it into offsets for a
 * stretched rectangle. CheckSafeAreaChange computes and keeps the area, and AdjustLayout applies
 * it, so the first must have succeeded once before the second has any effect. Both need a
 * reference resolution to have been taken.
 */
#include "widgets/layout/safe_area_layout.h"

#include <cmath>

#include "foundation/tables/bridge.h"
#include "platform/graphics/screen.h"
#include "platform/objects/rect_transform.h"

namespace Quorvel {

void SafeAreaLayout::TakeReferenceResolution(Vector2 resolution) {
  // Later resolutions are ignored, so one that AdjustLayout has already widened cannot become the
  // new reference.
  if (Near(referenceResolution_, {})) referenceResolution_ = resolution;
}

void SafeAreaLayout::ForgetScreen() {
  referenceResolution_ = {};
  referenceSafeArea_ = {};
}

bool SafeAreaLayout::IsDeviceInitialized() {
  return WebGLBridge::IsWebGLDeviceInitialized && WebGLBridge::IsWebGLDeviceInitialized();
}

SafeAreaLayout::ScreenArea SafeAreaLayout::TryGetSafeAreaInfo() {
  const WebGLBridge::SafeArea device =
      WebGLBridge::GetScreenSafeArea ? WebGLBridge::GetScreenSafeArea() : WebGLBridge::SafeArea{};
  return {device.area, device.resolutionWidth != 0 ? device.resolutionWidth : Screen::Width(),
          device.resolutionHeight != 0 ? device.resolutionHeight : Screen::Height()};
}

bool SafeAreaLayout::CheckSafeAreaChange(const RectTransform& rect, const ScreenArea& screen) {
  // A left edge outside its anchor leaves the window as it is. The size tests also protect the
  // divisions below.
  if (rect.OffsetMin().x < 0 || screen.width <= 0 || screen.height <= 0) return false;
  const Rect& area = screen.area;
  // Some hosts report nothing as all zeros: that is no inset either.
  if (area.width <= 0 || area.height <= 0) return false;
  if (area.width == static_cast<float>(screen.width) && area.height == static_cast<float>(screen.height)) return false;
  const float scaleX = referenceResolution_.x / static_cast<float>(screen.width);
  const float scaleY = referenceResolution_.y / static_cast<float>(screen.height);
  // With a reference of 1920 x 1080 and a screen of 2400 x 1080, an area at x 100, 2200 wide,
  // becomes x 80, 1760 wide.
  referenceSafeArea_ = {std::floor(scaleX * area.x), std::floor(scaleY * area.y), std::floor(scaleX * area.width),
                        std::floor(scaleY * area.height)};
  return rect.OffsetMin() != referenceSafeArea_.Min() ||
         rect.OffsetMax() != referenceSafeArea_.Max() - referenceResolution_;
}

std::optional<Vector2> SafeAreaLayout::AdjustLayout(RectTransform& rect) {
  if (referenceSafeArea_.width == 0 || referenceSafeArea_.height == 0) return std::nullopt;
  rect.SetOffsetMin(referenceSafeArea_.Min());
  rect.SetOffsetMax(referenceSafeArea_.Max() - referenceResolution_);
  // Half of the lost width is added: 1920 - 1760 = 160, so the scaler gets 2000.
  const float cutOff = referenceResolution_.x - referenceSafeArea_.width;
  return Vector2{referenceResolution_.x + cutOff * 0.5f, referenceResolution_.y};
}

}  // namespace Quorvel
