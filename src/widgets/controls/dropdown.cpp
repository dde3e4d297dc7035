/*
 * Gives the shared dropdown logic its visible objects: the copied list, the items filled from
 * options, and a transparent button that closes the list when clicked. Creating the dropdown hides
 * the template and refreshes the shown value; disabling it closes the list before the base class
 * does its own work. The list and the blocker go the same way, switched off first and destroyed
 * afterwards. Item copies have no stored link to the caption parts of the template, so these are
 * matched by their position in the hierarchy.
 */
#include "widgets/controls/dropdown.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/sprite.h"
#include "widgets/controls/button.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/canvas/graphic_raycaster.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/text.h"

namespace Engine {
namespace {

// Either target may be null. An option without an image also switches the image component off, and
// the next one with an image switches it on again.
void ShowOption(const DropdownLogic::OptionData& option, Text* text, Image* image) {
  if (text) text->SetText(option.text);
  if (!image) return;
  image->SetSprite(option.image.Get());
  image->SetEnabled(bool(option.image));
}

/// Hides it now, so that it takes no more clicks while it waits for the end of the frame.
void Discard(SceneObject& object) {
  object.SetActive(false);
  Destroy(&object);
}

}  // namespace

// The strings name the stored fields and in places differ from the members, such as "template" for
// templateRect and "value" for selectedValue_. Keep them when a member is renamed, or stored
// dropdowns lose that field.
void Dropdown::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("template", templateRect);
  f.Field("captionText", captionText);
  f.Field("captionImage", captionImage);
  f.Field("itemText", itemText);
  f.Field("itemImage", itemImage);
  f.Field("value", selectedValue_);
  f.Field("alphaFadeSpeed", alphaFadeSpeed);
  f.Array("options", options, [&f](OptionData& option) {
    f.Record({}, [&] {
      f.Field("text", option.text);
      f.Field("image", option.image);
    });
  });
}

void Dropdown::OnCreate() {
  if (templateRect) templateRect->GetObject().SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  CloseAtOnce();
  Super::OnDisable();
}

bool Dropdown::IsDropdownLive() const { return IsActiveAndEnabled(); }

void Dropdown::ShowCaption(const OptionData& option) { ShowOption(option, captionText.Get(), captionImage.Get()); }

// The first Toggle in the tree marks the item, so a template must not hold another toggle ahead of
// it.
SceneObject* Dropdown::FindItem(SceneObject& root, bool includeInactive) const {
  const auto* toggle = root.GetComponentInChildren<Toggle>(includeInactive);
  return toggle ? &toggle->GetObject() : nullptr;
}

// There are always two slots, text and then image, with null for a part that is not assigned.
std::array<SceneObject*, 2> Dropdown::ItemParts() const {
  return {itemText ? &itemText->GetObject() : nullptr, itemImage ? &itemImage->GetObject() : nullptr};
}

SceneObject* Dropdown::CreateDropdownList(SceneObject& listTemplate) {
  // The copy becomes a sibling of the template and so starts from the same surroundings.
  SceneObject* list = Instantiate(listTemplate, listTemplate.GetTransform().Parent());
  list->SetName("Dropdown List");
  list->GetOrAddComponent<Canvas>();
  list->GetOrAddComponent<GraphicRaycaster>();
  return list;
}

void Dropdown::DestroyDropdownList(SceneObject& list) { Discard(list); }

template <class T>
T* Dropdown::CopyIn(SceneObject& item, T* part) const {
  // Inactive objects must be included here, because OnCreate has switched the template off.
  const SceneObject* original = part && templateRect ? FindItem(templateRect->GetObject(), true) : nullptr;
  if (!original) return nullptr;
  const std::vector<T*> originals = original->GetComponentsInChildren<T>(true);
  const std::vector<T*> copies = item.GetComponentsInChildren<T>(true);
  // The index links the two trees: if the part is the second Text in the template's item, the
  // second Text in the copy is returned. This holds only while both trees have the same shape. A
  // part outside the item gives the index past the last original, which yields null when the
  // counts match.
  const size_t index = std::ranges::find(originals, part) - originals.begin();
  return index < copies.size() ? copies[index] : nullptr;
}

Dropdown::Item Dropdown::CreateItem(SceneObject& itemTemplate, const OptionData& option) {
  SceneObject& item = *Instantiate(itemTemplate, itemTemplate.GetTransform().Parent());
  ShowOption(option, CopyIn(item, itemText.Get()), CopyIn(item, itemImage.Get()));
  return {&item, item.GetComponent<Toggle>()};
}

SceneObject* Dropdown::CreateBlocker(Canvas& rootCanvas) {
  auto* blocker = New<SceneObject>("Block", RectTransform::kType);
  blocker->SetLayer(rootCanvas.GetObject().Layer());
  blocker->GetTransform().SetParent(&rootCanvas.GetTransform(), false);
  blocker->AddComponent<Canvas>();
  blocker->AddComponent<GraphicRaycaster>();
  blocker->AddComponent<Image>()->SetColor(Color::Clear());
  // The blocker sits under the root canvas and may outlive the dropdown, so the callback holds a
  // Ref and checks it instead of using a bare pointer.
  blocker->AddComponent<Button>()->onClick.Add([self = Ref(this)] {
    if (!self) return;
    self->Hide();
    self->Select();
  });
  return blocker;
}

void Dropdown::DestroyBlocker(SceneObject& blocker) { Discard(blocker); }

}  // namespace Engine
