/*
 * Turns the list of event names into a map of signals at the first lookup, and serves listening,
 * clearing and finding from that one map. Reading stored fields drops the map, so the next lookup
 * builds it afresh from the names just read.
 */
#include "velmora/ui/ui_event_table.h"

#include "platform/assets/fields/fields.h"

namespace Velmora {

UIEventTable::EventMap& UIEventTable::Table() {
  if (eventTable_) return *eventTable_;
  eventTable_.emplace();
  for (std::string& name : events_) {
    // Given "open", "close", "open", the third name is skipped and the map ends with two signals.
    if (!eventTable_->contains(name)) eventTable_->emplace(std::move(name), std::make_shared<Signal>());
  }
  events_ = {};
  return *eventTable_;
}

SignalHandle UIEventTable::ListenEvent(std::string_view eventName, SignalDelegate callback) {
  const auto found = Table().find(eventName);
  return found != Table().end() ? found->second->Add(std::move(callback)) : SignalHandle{};
}

void UIEventTable::ClearEvent(std::string_view eventName) {
  if (const auto found = Table().find(eventName); found != Table().end()) found->second->Clear();
}

void UIEventTable::ClearAllEvents() {
  for (auto& [name, signal] : Table()) signal->Clear();
}

std::shared_ptr<Signal> UIEventTable::GetEventSignal(std::string_view eventName) {
  if (eventName.empty()) return nullptr;
  const auto found = Table().find(eventName);
  return found != Table().end() ? found->second : nullptr;
}

void UIEventTable::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("events", events_);
  if (f.IsReading()) eventTable_.reset();
}

}  // namespace Velmora
