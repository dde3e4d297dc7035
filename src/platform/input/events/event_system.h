#pragma once

#include "platform/input/devices/input.h"
#include "platform/input/devices/input_module.h"
#include "platform/objects/component.h"

namespace Engine {

/// Turns each frame's input into interface events, and knows which object is selected.
/// Of several enabled event systems only the first works.
class EventSystem : public Component {
  ENGINE_OBJECT(EventSystem, Component);

 public:
  /// Null when none is enabled.
  static EventSystem* Current();

  /// Sends the events of this frame's input. The frame calls it on the current event system.
  void Process();

  /// The object that gets key events.
  SceneObject* SelectedObject() const;
  /// Sends `Deselect` to the old object and `Select` to the new. A change asked for by those handlers is ignored.
  void SetSelectedObject(SceneObject* object);
  bool IsSelecting() const { return isSelecting_; }

  /// Whether that pointer was over the interface at the last update. The mouse and the first finger answer for each
  /// other.
  bool IsPointerOverObject(int pointerId = kMousePointerId) const { return module_.IsPointerOverObject(pointerId); }

  /// How far, in pixels, a pressed pointer moves before it drags.
  int pixelDragThreshold = 10;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  InputModule module_{*this};
  Ref<SceneObject> selected_;
  bool isSelecting_ = false;
};

/// Where the event system takes its touches from. An enabled subclass on the event system's object replaces the
/// devices' touches with its own.
class TouchSource : public Component {
  ENGINE_OBJECT(TouchSource, Component);

 public:
  virtual bool TouchSupported() const { return !Input::IsMouseInUse(); }
  virtual int TouchCount() const { return Input::TouchCount(); }
  virtual Touch GetTouch(int index) const { return Input::GetTouch(index); }
};

}  // namespace Engine
