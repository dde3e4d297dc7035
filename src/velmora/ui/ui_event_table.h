#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/scene_object.h"
#include "velmora/core/signal.h"

namespace Velmora {

/// The events that a window can raise, by name. Binds on its controls raise them; listeners subscribe by name and never
/// need to know the controls. Names are compared exactly, case and all.
class UIEventTable : public Component {
  ENGINE_OBJECT(UIEventTable, Component);

 public:
  /// An empty handle, and no subscription, for a name that is not in the table.
  SignalHandle ListenEvent(std::string_view eventName, SignalDelegate callback);
  void ClearEvent(std::string_view eventName);
  void ClearAllEvents();
  /// Null for an empty name and for one that is not in the table. Binds hold it weakly: it ends with the table.
  std::shared_ptr<Signal> GetEventSignal(std::string_view eventName);

  /// The names take effect only while the table has not been used.
  void SetEvents(std::vector<std::string> events) { events_ = std::move(events); }
  void Describe(Fields& f) override;

 private:
  using EventMap = std::map<std::string, std::shared_ptr<Signal>, std::less<>>;
  /// Once, at the first use: the first of repeated names makes the event, and the name list is let go.
  EventMap& Table();

  std::vector<std::string> events_;
  std::optional<EventMap> eventTable_;
};

}  // namespace Velmora
