#pragma once

#include <optional>

#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Engine {
class RectTransform;
}

namespace Quorvel {

/// The geometry of the safe-area adapters of both kinds. They share one reference resolution, that of the first
/// canvas scaler one of them finds, and the last safe area that the device reported.
class SafeAreaLayout {
 public:
  struct ScreenArea {
    Rect area;  ///< In device pixels, from the bottom left.
    int width = 0;
    int height = 0;
  };

  static Vector2 ReferenceResolution() { return referenceResolution_; }
  /// Only the first call with a resolution that is not zero counts.
  static void TakeReferenceResolution(Vector2 resolution);
  static const Rect& ReferenceSafeArea() { return referenceSafeArea_; }
  /// Back to the state at process start.
  static void ForgetScreen();

  /// Whether the device layer is there and has started; before that no adapter moves.
  static bool IsDeviceInitialized();
  /// The device's, with the screen's size for a width or height of 0. No device layer reports no area.
  static ScreenArea TryGetSafeAreaInfo();
  /// Whether `rect` must move to the device's safe area; if so, the area in reference units is kept for the layout.
  /// An empty area, and one of the whole screen, are no inset.
  static bool CheckSafeAreaChange(const RectTransform& rect, const ScreenArea& screen);
  /// Stretches `rect` over the kept area. Gives the widened reference resolution for the scaler of its parent, or
  /// nothing while the area is empty.
  static std::optional<Vector2> AdjustLayout(RectTransform& rect);

 private:
  static inline Vector2 referenceResolution_;
  static inline Rect referenceSafeArea_;
};

}  // namespace Quorvel
