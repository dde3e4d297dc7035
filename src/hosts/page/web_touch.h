#pragma once

#include <string_view>
#include <vector>

#include "platform/input/events/event_system.h"
#include "platform/objects/callbacks/listeners.h"

namespace Quorvel {

/// Gives the event system the host's touches in place of the devices'. A touch that has ended stays for one frame.
class WebGLTouchInputOverride : public TouchSource {
  ENGINE_OBJECT(WebGLTouchInputOverride, TouchSource);

 public:
  bool TouchSupported() const override { return true; }
  int TouchCount() const override { return static_cast<int>(touches_.size()); }
  /// An empty record for an index out of range.
  Touch GetTouch(int index) const override;

  void OnTouchStart(int identifier, Vector2 position);
  void OnTouchMove(int identifier, Vector2 position);
  /// These two ignore a touch that is not tracked.
  void OnTouchEnd(int identifier, Vector2 position);
  void OnTouchCancel(int identifier, Vector2 position);

 private:
  struct TouchData {
    Touch touch;
    /// The frame time of its last report.
    float timeStamp = 0;
  };

  void OnEnable() override;
  void OnDisable() override;
  /// After every update of the frame has seen them.
  void AgeTouches();
  TouchData* Find(int identifier);
  TouchData& FindOrCreate(int identifier);
  static void Move(TouchData* data, Vector2 position, TouchPhase phase);

  /// Oldest first.
  std::vector<TouchData> touches_;
};

/// The touches that the host reports as texts such as "3,120,480,4,700,455": identifier, x and y of each finger.
/// A text with a piece that is no whole number is logged, and none of it is delivered.
class WebGLTouch {
 public:
  /// The finger's identifier and its position on the screen. A move raises `On_TouchDown`.
  static inline Listeners<int, Vector2> On_TouchStart, On_TouchDown, On_TouchUp, On_TouchCancel;

  /// Puts the override on the root's event system, on the hosts that report touches.
  static void Initialize();
  /// Called on restart. Nothing to drop: the override goes with the root's event system.
  static void Dispose() {}
  static bool IsUseWebGLTouch();

  static void OnWebTouchStart(std::string_view touchList);
  static void OnWebTouchMove(std::string_view touchList);
  static void OnWebTouchEnd(std::string_view touchList);
  static void OnWebTouchCancel(std::string_view touchList);

  static int GetTouchCount();
  /// Stationary for an index out of range.
  static TouchPhase GetTouchPhase(int index);
};

}  // namespace Quorvel
