#pragma once

#include <functional>

#include "platform/objects/behaviour.h"
#include "widgets/layout/safe_area_layout.h"

namespace Engine {

class RectTransform;

/// Keeps a full-screen window clear of the screen's unsafe edges. It sits right under the canvas with the scaler,
/// whose reference resolution it widens, so that the narrowed content scales down instead of being cut.
class SafeAreaAdpater : public Behaviour {
  ENGINE_OBJECT(SafeAreaAdpater, Behaviour);

 public:
  /// The object's adapter, added if need be.
  static SafeAreaAdpater* Bind(SceneObject* go);
  /// For a host that reports its safe area itself.
  static void SetSafeArea(Rect area, int width, int height);
  /// Runs at once when an inset has been applied already, and again at each later one.
  static void SetSafeAreaChangeCallBack(std::function<void()> callback);
  static bool IsHasSafeArea() { return hasSafeArea_; }
  /// Back to the state at process start.
  static void ForgetScreen();

  /// Asks the device again, and follows it when its safe area is an inset that the window does not show yet.
  void AdjustSafeArea();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void AdjustLayout();

  Ref<RectTransform> rectTransform_;

  static inline Quorvel::SafeAreaLayout::ScreenArea pushed_;
  static inline bool hasSafeArea_ = false;
  static inline std::function<void()> hasSafeAeraCallBack_;
};

}  // namespace Engine
