#pragma once

#include <fmt/ranges.h>

#include "entity/runtime/rgui_game_objects.h"
#include "platform/canvas/canvases.h"
#include "platform/input/events/event_system.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/replay.h"
#include "ui/controls/control_kinds.h"
#include "widgets/controls/control_bindings.h"

namespace Quorvel {

/// Entity windows on an overlay canvas, under a real event system, with the controls registered with the scripts.
class ControlTest : public EntityTest {
 protected:
  ControlTest() {
    Canvases::Install();
    New<SceneObject>()->AddComponent<EventSystem>();
    BindInput(globals);
    BindTweens(globals);
    BindControls(globals);
    BindEntityControls(globals);
    EXPECT_TRUE(RunLua(R"(
      local log = ""
      local function Texts(first, ...)
        if first ~= nil then return tostring(first), Texts(...) end
      end
      function Hear(name)
        return function(...) log = log .. name .. table.concat({Texts(...)}, ",") .. " " end
      end
      function TakeLog()
        local heard = log
        log = ""
        return heard
      end)"));
  }

  /// The JSON of a node at `place`, which is measured from its parent's centre to its own.
  static std::string Node(std::string_view name, Rect place, std::string_view components,
                          const std::vector<std::string>& children = {}) {
    return fmt::format(
        R"({{"name": "{}", "components": {{"RectTransform": {{"anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}}{}{}}},
            "children": [{}]}})",
        name, place.x, place.y, place.width, place.height, components.empty() ? "" : ",", components,
        fmt::join(children, ","));
  }

  static std::string Window(const std::vector<std::string>& children) {
    return fmt::format(
        R"({{"components": {{"Canvas": {{"renderMode": "ScreenSpaceOverlay"}}, "GraphicRaycaster": {{}}}},
                            "children": [{}]}})",
        fmt::join(children, ","));
  }

  /// Builds a window and lets it settle.
  void Open(const std::vector<std::string>& children) {
    source_ = &AddTemplate(Window(children));
    Reopen();
  }

  /// The last window again, from whatever the pools hold once the one before is back in them.
  void Reopen() {
    if (window) RGUIGameObjects::Destroy(window->GetGameObject());
    Drain();
    window = RGUIGameObjects::InstantiateNode(source_.Get(), UILayer());
    RunFrames(2);
  }

  RGUINode& NodeAt(std::string_view path) const { return At(*window, path); }
  RectTransform& RectAt(std::string_view path) const { return *NodeAt(path).rectTransform; }
  /// A replay's words for a point of a node.
  std::string Point(std::string_view path, Vector2 offset = {}) const { return Engine::At(RectAt(path), offset); }

  /// Also makes the component a global of the scripts, if it is given a name.
  template <class T>
  T& Com(std::string_view path, ComType kind, std::string_view scriptName = {}) {
    T& com = ComAt<T>(*window, path, kind);
    if (!scriptName.empty()) globals.Constant(scriptName, &com);
    return com;
  }

  /// What the script's `Hear(name)` listeners were told since the last call.
  std::string Heard() { return script.GetFunction("TakeLog").Call<std::string>(); }

  Ref<RGUINode> window;

 private:
  Ref<SceneObject> source_;
};

}  // namespace Quorvel
