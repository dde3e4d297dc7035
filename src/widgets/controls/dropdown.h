#pragma once

#include "widgets/controls/logic/values/dropdown_logic.h"
#include "widgets/controls/selectable.h"

namespace Engine {

class Image;
class Text;

/// The classic dropdown. An item shows its option in the copies of `itemText` and `itemImage`.
class Dropdown : public Selectable, public DropdownLogic {
  ENGINE_OBJECT(Dropdown, Selectable);

 public:
  EventKinds HandledEvents() const override { return kEvents; }
  void OnPointerClick(PointerEvent&) override { Show(); }
  void OnSubmit(BaseEvent&) override { Show(); }
  void OnCancel(BaseEvent&) override { Hide(); }

  void Describe(Fields& f) override;

  Ref<Text> captionText;
  Ref<Image> captionImage;
  Ref<Text> itemText;
  Ref<Image> itemImage;

 protected:
  void OnCreate() override;
  void OnDisable() override;

  SceneObject* CreateDropdownList(SceneObject& listTemplate) override;
  void DestroyDropdownList(SceneObject& list) override;
  Item CreateItem(SceneObject& itemTemplate, const OptionData& option) override;
  void DestroyItem(SceneObject&) override {}
  SceneObject* CreateBlocker(Canvas& rootCanvas) override;
  void DestroyBlocker(SceneObject& blocker) override;

 private:
  SceneObject& DropdownObject() const override { return GetObject(); }
  bool IsDropdownLive() const override;
  bool MayOpen() const override { return MayReact(); }
  void ShowCaption(const OptionData& option) override;
  SceneObject* FindItem(SceneObject& root, bool includeInactive) const override;
  std::array<SceneObject*, 2> ItemParts() const override;

  /// The component of a copied item that stands for `part` of the template's.
  template <class T>
  T* CopyIn(SceneObject& item, T* part) const;
};

}  // namespace Engine
