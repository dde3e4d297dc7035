#pragma once

#include "tests/ui/controls/control_test.h"
#include "ui/scrolling/rgui_scroll_rect.h"
#include "ui/scrolling/scroll_kinds.h"
#include "widgets/layout/layout_bindings.h"

namespace Quorvel {

/// A window with a view "List" of 200 by 300, at fifty frames a second. Scripts know its scroll rect as `scroll`.
class ScrollTest : public ControlTest {
 protected:
  ScrollTest() {
    BindLayout(globals);
    BindScrolling(globals);
    globals.Function("Close", [](SceneObject* object) { RGUIGameObjects::Destroy(object); });
    globals.Function("DestroyNow", [](SceneObject* object) { DestroyImmediate(object); });
  }

  void OpenList(std::string_view components, const std::vector<std::string>& children = {}) {
    Open({Node("List", {0, 0, 200, 300}, fmt::format(R"("Image": {{}}, {})", components), children),
          Node("Cell", {900, 0, 50, 50}, R"("Image": {}, "LayoutElement": {"flexibleWidth": 3})",
               std::vector(partsOfACell, Node("Part", {}, "")))});
    Com<RGUIScrollRect>("List", ComType::ScrollRect, "scroll");
    globals.Constant("window", window->GetGameObject());
  }

  RGUIScrollRect& Scroll() { return Com<RGUIScrollRect>("List", ComType::ScrollRect); }
  Vector2 Content() { return Scroll().m_Content->AnchoredPosition(); }

  /// Lets go while moving.
  void Fling(Vector2 distance) { Drag(RectAt("List"), {}, distance, 5); }
  /// Takes hold and moves the content's grip by exactly `distance`, where it then rests.
  void Hold(Vector2 distance) {
    const Vector2 grip = Normalized(distance) * 20;
    held_ = Point("List", grip + distance);
    Replay(fmt::format("0 press {}\n+1 move {}\n+1 move {}", Point("List"), Point("List", grip), held_));
    RunFrames(50);
  }
  void LetGo() { Replay("0 release " + held_); }
  void Settle() { RunFrames(400); }

  size_t partsOfACell = 1;

 private:
  std::string held_;
};

}  // namespace Quorvel
