/*
 * Keeps the list of enabled event systems, of which the front one is current, and passes each
 * update on to the input module. It also moves the selection from one object to another and tells
 * both.
 */
#include "platform/input/events/event_system.h"

#include <algorithm>

#include "platform/input/devices/input_frame.h"
#include "platform/input/events/event_dispatch.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

std::vector<Ref<EventSystem>> enabledSystems;

}  // namespace

EventSystem* EventSystem::Current() { return enabledSystems.empty() ? nullptr : enabledSystems.front().Get(); }

SceneObject* EventSystem::SelectedObject() const { return selected_.Get(); }

void EventSystem::SetSelectedObject(SceneObject* object) {
  if (isSelecting_ || object == selected_.Get()) return;
  // The Deselect handlers may destroy the new object; the Ref then reads null, and Select goes to
  // nobody.
  const Ref<SceneObject> next = object;
  BaseEvent event;
  isSelecting_ = true;
  EventDispatch::Send(selected_.Get(), EventKind::Deselect, event);
  selected_ = next;
  EventDispatch::Send(selected_.Get(), EventKind::Select, event);
  isSelecting_ = false;
}

void EventSystem::OnEnable() {
  enabledSystems.push_back(this);
  JoinInputToFrame();
}

void EventSystem::OnDisable() {
  std::erase_if(enabledSystems, [this](const Ref<EventSystem>& system) { return !system || system.Get() == this; });
  module_.Forget();
}

void EventSystem::Process() {
  // Counted before the module runs, so its casts measure swipe ages against the new frame.
  Raycasters::CountFrame();
  module_.Process();
}

}  // namespace Engine
