#include "widgets/scrolling/scroll_bindings.h"

#include "platform/tween/tween.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

/// Its completion is given the tween.
template <int Axis>
Tween& DoPositionAction(ScrollRect& scroll, float from, float to, float duration, const ScriptFunction& complete) {
  const auto tell = [complete](Tween& tween) { complete(&tween); };
  return BindScriptTween(scroll.DoPosition(Axis, from, to, duration, tell), scroll);
}

}  // namespace

void BindScrollRect(ScriptModule& globals) {
  globals.Module("Engine.Events").ListenerList<Vector2>("Vector2Event");
  WithScrollRectMembers(globals.Module("Engine.UI").Class<ScrollRect>("ScrollRect"))
      .Method("DoHorizontalPositionAction", &DoPositionAction<0>)
      .Method("DoVerticalPositionAction", &DoPositionAction<1>);
}

}  // namespace Engine
