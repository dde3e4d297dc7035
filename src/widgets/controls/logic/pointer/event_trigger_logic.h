#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/input/events/events.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

/// Handles every kind of event by running the entries of `triggers` that name it.
class EventTriggerLogic : public EventHandler {
 public:
  struct Entry {
    EventKind eventID = EventKind::PointerClick;
    Listeners<BaseEvent&> callback;
  };
  /// The trigger's own list, which scripts share: an entry that they add to it reaches the trigger.
  struct Entries {
    std::vector<std::shared_ptr<Entry>> items;
  };

  EventKinds HandledEvents() const final { return EventKinds::All(); }
  /// An entry that is added meanwhile waits for the next event.
  void Execute(EventKind kind, BaseEvent& event);

  void OnPointerEnter(PointerEvent& event) final { Raise(EventKind::PointerEnter, event); }
  void OnPointerExit(PointerEvent& event) final { Raise(EventKind::PointerExit, event); }
  void OnPointerDown(PointerEvent& event) final { Raise(EventKind::PointerDown, event); }
  void OnPointerUp(PointerEvent& event) final { Raise(EventKind::PointerUp, event); }
  void OnPointerClick(PointerEvent& event) final { Raise(EventKind::PointerClick, event); }
  void OnDrag(PointerEvent& event) final { Raise(EventKind::Drag, event); }
  void OnDrop(PointerEvent& event) final { Raise(EventKind::Drop, event); }
  void OnScroll(PointerEvent& event) final { Raise(EventKind::Scroll, event); }
  void OnUpdateSelected(BaseEvent& event) final { Raise(EventKind::UpdateSelected, event); }
  void OnSelect(BaseEvent& event) final { Raise(EventKind::Select, event); }
  void OnDeselect(BaseEvent& event) final { Raise(EventKind::Deselect, event); }
  void OnMove(MoveEvent& event) final { Raise(EventKind::Move, event); }
  void OnInitializePotentialDrag(PointerEvent& event) final { Raise(EventKind::InitializePotentialDrag, event); }
  void OnBeginDrag(PointerEvent& event) final { Raise(EventKind::BeginDrag, event); }
  void OnEndDrag(PointerEvent& event) final { Raise(EventKind::EndDrag, event); }
  void OnSubmit(BaseEvent& event) final { Raise(EventKind::Submit, event); }
  void OnCancel(BaseEvent& event) final { Raise(EventKind::Cancel, event); }

  /// Made empty on first use.
  const std::shared_ptr<Entries>& Triggers();
  /// Null leaves none until the next read.
  void SetTriggers(std::shared_ptr<Entries> entries) { delegates_ = std::move(entries); }

 protected:
  ~EventTriggerLogic() = default;

  virtual void Raise(EventKind kind, BaseEvent& event) { Execute(kind, event); }

 private:
  std::shared_ptr<Entries> delegates_;
};

/// What a trigger listener adds to a trigger: one list of callbacks for each kind of event, in place of the entries.
class EventChains {
 public:
  /// The three kinds that have no chain, and still go to the entries.
  static constexpr EventKinds kUnchained{EventKind::InitializePotentialDrag, EventKind::Scroll, EventKind::Submit};

  /// Its listeners get the kind's own type of event.
  Listeners<BaseEvent&>& Chain(EventKind kind) { return chains_.at(size_t(kind)); }

 protected:
  void RaiseChain(EventTriggerLogic& trigger, EventKind kind, BaseEvent& event);
  void ClearChains();

 private:
  std::array<Listeners<BaseEvent&>, kEventKindCount> chains_;
};

}  // namespace Engine
