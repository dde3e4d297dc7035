#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/rect_transform.h"
#include "widgets/controls/logic/control_logic.h"

namespace Engine {

class Canvas;
class Sprite;
class ToggleLogic;
class Tween;

/// A caption that shows one of several options, and a list of them that opens over everything else.
///
/// The list is a copy of the template, which holds one item with a toggle; that item is copied for each option. An
/// invisible blocker behind the list closes it on a click anywhere else.
class DropdownLogic {
 public:
  using DropdownEvent = Listeners<int>;

  struct OptionData {
    std::string text;
    Ref<Sprite> image;
  };

  static constexpr EventKinds kEvents = kClickableEvents | EventKinds{EventKind::Cancel};
  static constexpr float kDefaultFadeSeconds = 0.15f;

  int GetValue() const { return selectedValue_; }
  /// Clamps to the options. Does nothing while there are none.
  void Set(int value, bool sendCallback = true);
  const std::shared_ptr<DropdownEvent>& OnValueChanged() const { return onValueChanged_; }
  /// Whoever else holds the list shares it from now on. Null stands for an empty one.
  void SetOnValueChanged(std::shared_ptr<DropdownEvent> listeners);

  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();

  /// Does nothing while a list is open or still fading out.
  void Show();
  void Hide();
  bool IsOpen() const { return bool(list_); }

  /// Call `RefreshShownValue` after changing these directly.
  std::vector<OptionData> options;
  Ref<RectTransform> templateRect;
  /// Seconds that the list takes to fade in or out.
  float alphaFadeSpeed = kDefaultFadeSeconds;

 protected:
  struct Item {
    SceneObject* object = nullptr;
    ToggleLogic* toggle = nullptr;
  };

  ~DropdownLogic() = default;

  virtual SceneObject& DropdownObject() const = 0;
  /// Active and enabled.
  virtual bool IsDropdownLive() const = 0;
  virtual bool MayOpen() const = 0;
  virtual void ShowCaption(const OptionData& option) = 0;
  /// The object of the first toggle on or below `root`.
  virtual SceneObject* FindItem(SceneObject& root, bool includeInactive) const = 0;
  /// The objects of the template item's text and image, where those are set.
  virtual std::array<SceneObject*, 2> ItemParts() const = 0;

  /// An active copy beside the template, with a canvas, a canvas group and a raycaster.
  virtual SceneObject* CreateDropdownList(SceneObject& listTemplate) = 0;
  virtual void DestroyDropdownList(SceneObject& list) = 0;
  /// An active copy beside the item template, showing the option.
  virtual Item CreateItem(SceneObject& itemTemplate, const OptionData& option) = 0;
  virtual void DestroyItem(SceneObject& item) = 0;
  /// A clear button with a canvas of its own under `rootCanvas`, which calls `Hide`.
  virtual SceneObject* CreateBlocker(Canvas& rootCanvas) = 0;
  virtual void DestroyBlocker(SceneObject& blocker) = 0;

  /// Makes the canvas of the list or the blocker sort by itself.
  virtual void OverrideOrder(Canvas& canvas, int order);

  /// Destroys the list and the blocker without a fade.
  void CloseAtOnce();
  void ResetDropdown();

  int selectedValue_ = 0;

 private:
  Canvas* FindRootCanvas() const;
  bool SetupTemplate();
  const char* FindTemplateFault() const;
  void AddItems(SceneObject& itemTemplate);
  void OnSelectItem(ToggleLogic& toggle, int index);
  void ArrangeItems(RectTransform& list, const RectTransform& itemTemplate);
  void OpenBlocker(Canvas& rootCanvas, const Canvas& listCanvas);
  void CloseBlocker();
  Tween& AlphaFadeList(float from, float to);
  void ImmediateDestroyDropdownList();

  std::shared_ptr<DropdownEvent> onValueChanged_ = std::make_shared<DropdownEvent>();
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
  std::vector<Ref<SceneObject>> items_;
  Ref<Tween> fade_;
  bool validTemplate_ = false;
};

}  // namespace Engine
