/*
 * Copies the panel's button template once for each Add and keeps the copies in a list whose index
 * is the caller's handle for labels. SetView comes first, then BeginCreate, the Add calls and
 * EndCreate; after that SetActive shows or hides the whole row. Missing objects are tolerated: the
 * calls then change nothing and reads give an empty string.
 */
#include "profiling/profiles/tools/sub_view.h"

#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/assets/object_template.h"
#include "platform/objects/scene_object.h"
#include "profiling/profile_window.h"
#include "widgets/controls/button.h"
#include "widgets/graphics/text.h"

namespace Quorvel {

void SubViewButtons::SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text,
                             Engine::SceneObject* parentButton) {
  btnPrefab = buttonTemplate;
  consoleText = text ? text->GetComponent<Engine::Text>() : nullptr;
  parentBtn = parentButton;
}

void SubViewButtons::BeginCreate() {
  if (btnPrefab) btnPrefab->SetActive(true);
  // Read once before the copies are made; Add counts their places from here.
  parentIndex = parentBtn ? parentBtn->GetTransform().SiblingIndex() : 0;
}

void SubViewButtons::EndCreate() {
  if (btnPrefab) btnPrefab->SetActive(false);
  isViewCreated = true;
}

size_t SubViewButtons::Add(std::string_view label, std::function<void()> onClick) {
  // The entry is added even when no copy can be made, so that indices keep matching the caller's
  // enum.
  Item& item = viewList.emplace_back();
  const size_t index = viewList.size() - 1;
  if (!btnPrefab) return index;
  Engine::Transform* parent = btnPrefab->GetTransform().Parent();
  Engine::SceneObject* copy = RGUIEngine::IsOpen() ? RGUIGameObjects::Instantiate(btnPrefab.Get(), parent)
                                                   : Engine::Instantiate(*btnPrefab, parent);
  if (!copy) return index;
  item.object = copy;
  item.button = copy->GetComponent<Engine::Button>();
  item.text = copy->GetComponentInChildren<Engine::Text>(true);
  // The list already holds this button: with the entry at place 4, the first copy goes to 5 and
  // the second to 6.
  copy->GetTransform().SetSiblingIndex(parentIndex + static_cast<int>(viewList.size()));
  SetLabel(index, label);
  if (item.button) ProfileWindow::ListenButtonClick(*item.button, std::move(onClick));
  return index;
}

void SubViewButtons::SetActive(bool active) {
  for (const Item& item : viewList) {
    if (item.object) item.object->SetActive(active);
  }
}

void SubViewButtons::SetLabel(size_t button, std::string_view label) {
  if (button < viewList.size() && viewList[button].text) viewList[button].text->SetText(label);
}

std::string SubViewButtons::Label(size_t button) const {
  return button < viewList.size() && viewList[button].text ? viewList[button].text->GetText() : std::string();
}

void SubViewButtons::SetConsole(std::string_view text) {
  if (consoleText) consoleText->SetText(text);
}

std::string SubViewButtons::Console() const { return consoleText ? consoleText->GetText() : std::string(); }

}  // namespace Quorvel
