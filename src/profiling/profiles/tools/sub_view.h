#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/objects/object.h"
#include "profiling/base_profile.h"

namespace Engine {
class Button;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quorvel {

/// The buttons that a profile with a view of its own puts in the panel, right after the panel's entry for it, copied
/// from the panel's template; and the panel's console line. Main thread only.
class SubViewButtons {
 public:
  void SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text, Engine::SceneObject* parentBtn);

  /// Shows the template while the buttons are made, then hides it again.
  void BeginCreate();
  void EndCreate();
  /// A copy of the template, after the entry and the buttons made before it. Gives its index.
  size_t Add(std::string_view label, std::function<void()> onClick);
  bool IsCreated() const { return isViewCreated; }

  void SetActive(bool active);
  void SetLabel(size_t button, std::string_view label);
  std::string Label(size_t button) const;
  void SetConsole(std::string_view text);
  std::string Console() const;
  size_t Count() const { return viewList.size(); }

 private:
  struct Item {
    Ref<Engine::SceneObject> object;
    Ref<Engine::Button> button;
    Ref<Engine::Text> text;
  };

  Ref<Engine::SceneObject> btnPrefab;
  Ref<Engine::Text> consoleText;
  Ref<Engine::SceneObject> parentBtn;
  int parentIndex = 0;
  std::vector<Item> viewList;
  bool isViewCreated = false;
};

}  // namespace Quorvel
