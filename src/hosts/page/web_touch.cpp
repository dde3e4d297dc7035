/*
 * Turns the host's touch texts into touch records for the event system and into events for
 * listeners. `Deliver` parses a whole report, then takes it finger by finger, updating the
 * override's record first and raising the event second. The override keeps the records between
 * reports and ages them late in each frame. `Initialize` has to find the event system for records
 * to exist; without an override the events are still raised, but the touch count is 0.
 */
#include "hosts/page/web_touch.h"

#include <algorithm>

#include "foundation/containers/object_pool.h"
#include "foundation/tables/host_choice.h"
#include "foundation/text/text_edit.h"
#include "foundation/time/srp_time.h"
#include "hosts/device/webgl_device.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

using Override = WebGLTouchInputOverride;

struct WebTouchItem {
  int identifier;
  Vector2 position;
};

Ref<Override> inputOverride;

// Cuts off the text up to the next comma, and the comma with it: "3,120" gives "3" and leaves
// "120". The last piece has no comma after it, so the minimum keeps the cut within the text.
std::optional<std::string_view> TakePiece(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const std::string_view piece = text.substr(0, text.find(','));
  text.remove_prefix(std::min(piece.size() + 1, text.size()));
  return piece;
}

/// Pieces after the last whole touch are ignored. Throws std::invalid_argument.
void GetWebTouchList(std::string_view text, std::vector<WebTouchItem>& touches) {
  while (true) {
    // The three are read from left to right, as declared. Once the text has run out it stays
    // empty, so a present `y` proves that the other two are present as well.
    const auto identifier = TakePiece(text), x = TakePiece(text), y = TakePiece(text);
    if (!y) return;
    touches.push_back({ParseNumber<int>(*identifier),
                       {static_cast<float>(ParseNumber<int>(*x)), static_cast<float>(ParseNumber<int>(*y))}});
  }
}

void Deliver(std::string_view touchList, void (Override::*track)(int, Vector2), const Listeners<int, Vector2>& event) {
  const auto touches = ListPool<WebTouchItem>::Get();
  try {
    // Parsing ends before the first delivery, so an error in the second finger also holds back the
    // first.
    GetWebTouchList(touchList, *touches);
  } catch (const std::invalid_argument& error) {
    return Log::Error("[WebGLTouch] The host sent a malformed touch list: {}", error.what());
  }

  const bool isLifted = track == &Override::OnTouchEnd || track == &Override::OnTouchCancel;
  for (const auto& [identifier, position] : *touches) {
    if (isLifted) Raycasters::UnUseRycastStopOptimizeInGestureSwipe(identifier);
    // The record changes before the event is raised, so a listener that asks for the touch count
    // or a phase sees this report already applied.
    if (inputOverride) (*inputOverride.*track)(identifier, position);
    event.Invoke(identifier, position);
  }
}

}  // namespace

Touch Override::GetTouch(int index) const {
  return index >= 0 && index < TouchCount() ? touches_[index].touch : Touch();
}

void Override::OnTouchStart(int identifier, Vector2 position) {
  // An identifier that comes back before its ended record is removed takes that record over, so no
  // finger is listed twice.
  TouchData& data = FindOrCreate(identifier);
  data.touch.phase = TouchPhase::Began;
  data.touch.position = data.touch.rawPosition = position;
  data.timeStamp = SRPTime::GetFrameTime();
}

void Override::OnTouchMove(int identifier, Vector2 position) {
  Move(&FindOrCreate(identifier), position, TouchPhase::Moved);
}

void Override::OnTouchEnd(int identifier, Vector2 position) { Move(Find(identifier), position, TouchPhase::Ended); }

void Override::OnTouchCancel(int identifier, Vector2 position) {
  Move(Find(identifier), position, TouchPhase::Canceled);
}

void Override::OnEnable() {
  // Passing `this` as the owner is what lets `OnDisable` remove the callback, which would
  // otherwise go on using the component.
  PlayerLoop::On(Phase::PostLateUpdate).Add([this] { AgeTouches(); }, this);
}

void Override::OnDisable() { PlayerLoop::On(Phase::PostLateUpdate).RemoveOwner(this); }

// A finger that lands before the updates of frame 10 is `Began` throughout that frame and
// `Stationary` from frame 11, unless a further report changes it. Ended touches are removed here
// and not on their report, so that the updates can still see the end.
void Override::AgeTouches() {
  std::erase_if(touches_, [](const TouchData& data) { return data.touch.IsOver(); });
  for (TouchData& data : touches_) {
    if (data.touch.phase == TouchPhase::Began) data.touch.phase = TouchPhase::Stationary;
  }
}

// The pointer leads into the vector: adding a touch or ageing the list can invalidate it, so it
// must not be kept.
Override::TouchData* Override::Find(int identifier) {
  const auto found = std::ranges::find(touches_, identifier, [](const TouchData& data) { return data.touch.fingerId; });
  return found == touches_.end() ? nullptr : &*found;
}

Override::TouchData& Override::FindOrCreate(int identifier) {
  if (TouchData* tracked = Find(identifier)) return *tracked;
  const Touch touch{.fingerId = identifier, .tapCount = 1, .pressure = 1, .maximumPossiblePressure = 1};
  // Stamped with the current frame, so that a later move measures its time from here.
  return touches_.emplace_back(TouchData{touch, SRPTime::GetFrameTime()});
}

void Override::Move(TouchData* data, Vector2 position, TouchPhase phase) {
  if (!data) return;
  const float now = SRPTime::GetFrameTime();
  data->touch.phase = phase;
  // Each exchange stores the new value and returns the old one. A finger going from (120, 480) to
  // (130, 470) gets a delta of (10, -10), and times 2.00 and 2.05 give 0.05.
  data->touch.deltaPosition = position - std::exchange(data->touch.position, position);
  data->touch.deltaTime = now - std::exchange(data->timeStamp, now);
}

void WebGLTouch::Initialize() {
  SceneObject* eventSystem = IsUseWebGLTouch() ? SceneObject::Find("GameRoot/EventSystem") : nullptr;
  // Reset to null on a host that reports no touches or when the event system is not found, so no
  // earlier override stays in use.
  inputOverride = eventSystem ? eventSystem->GetOrAddComponent<Override>() : nullptr;
}

bool WebGLTouch::IsUseWebGLTouch() {
  using Host = HostChoice;
  return Host::IsWeixin() || WebGLDevice::IsMobileWeb() || Host::IsByteGame() || Host::IsMgc() || Host::IsAlipay() ||
         Host::IsJD() || Host::IsKwai() || Host::Is4399();
}

void WebGLTouch::OnWebTouchStart(std::string_view touchList) {
  Deliver(touchList, &Override::OnTouchStart, On_TouchStart);
}
void WebGLTouch::OnWebTouchMove(std::string_view touchList) {
  Deliver(touchList, &Override::OnTouchMove, On_TouchDown);
}
void WebGLTouch::OnWebTouchEnd(std::string_view touchList) { Deliver(touchList, &Override::OnTouchEnd, On_TouchUp); }

void WebGLTouch::OnWebTouchCancel(std::string_view touchList) {
  Deliver(touchList, &Override::OnTouchCancel, On_TouchCancel);
}

int WebGLTouch::GetTouchCount() { return inputOverride ? inputOverride->TouchCount() : 0; }

TouchPhase WebGLTouch::GetTouchPhase(int index) {
  // Without an override the count is 0 and every index fails the test, so the null reference is
  // not followed.
  return index >= 0 && index < GetTouchCount() ? inputOverride->GetTouch(index).phase : TouchPhase::Stationary;
}

}  // namespace Quorvel
