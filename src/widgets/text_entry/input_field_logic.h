#pragma once

#include <memory>
#include <optional>

#include "platform/objects/callbacks/listeners.h"
#include "widgets/controls/logic/control_logic.h"
#include "widgets/text_entry/text_buffer.h"
#include "widgets/text_entry/text_geometry.h"

namespace Engine {

class Canvas;
class Mesh;
class RectTransform;
struct KeyEvent;
struct ScreenKeyboard;

/// How an input field is set up, apart from its text and its parts. Stored records carry these and hand them to either
/// kind of input field whole.
struct InputFieldSettings {
  enum class ContentType : uint8_t {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom,
  };
  enum class LineType : uint8_t { SingleLine, MultiLineSubmit, MultiLineNewline };

  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  /// No limit unless above zero. Changing it leaves the present text alone.
  int32_t characterLimit = 0;
};

/// Text entry: focus, keys, pointer, the part of the text that shows, and the caret. Positions count UTF-16 units.
/// The text is never masked or validated; the content type only informs a host's own text box.
class InputFieldLogic : public InputFieldSettings {
 public:
  static inline const std::initializer_list<std::string_view> kContentTypeNames{
      "Standard", "Autocorrected", "IntegerNumber", "DecimalNumber", "Alphanumeric",
      "Name",     "EmailAddress",  "Password",      "Pin",           "Custom"};
  static inline const std::initializer_list<std::string_view> kLineTypeNames{"SingleLine", "MultiLineSubmit",
                                                                             "MultiLineNewline"};
  static constexpr EventKinds kEvents = kClickableEvents | EventKinds{EventKind::UpdateSelected, EventKind::BeginDrag,
                                                                      EventKind::Drag, EventKind::EndDrag};

  /// Half a surrogate pair reads as the replacement character.
  std::string GetText() const;
  /// Drops what the line type cannot hold, and cuts to the limit.
  void SetText(std::string_view value, bool sendCallback = true);
  const TextBuffer& Buffer() const { return buffer_; }

  bool IsFocused() const { return isFocused_; }
  bool IsPointerDown() const { return isPointerDown_; }
  bool IsMultiLine() const { return lineType != LineType::SingleLine; }
  /// Takes effect at the next late update.
  void ActivateInputField();
  void DeactivateInputField();

  /// In the text as shown, so behind a pending composition.
  int SelectionAnchorPosition() const { return buffer_.Anchor() + static_cast<int>(Composition().size()); }
  int SelectionFocusPosition() const { return buffer_.Focus() + static_cast<int>(Composition().size()); }
  /// Ignored while a composition is pending.
  void SetSelection(int anchor, int focus);
  void SelectAll() { buffer_.Select(buffer_.Length(), 0); }

  Listeners<std::string_view> onValueChanged;
  Listeners<std::string_view> onEndEdit;

 protected:
  /// The text component that shows the text, at one moment.
  struct Label {
    RectTransform& rect;
    const TextGenerator& layout;  ///< Of what it shows now.
    TextGenerationSettings settings;
    float pixelsPerUnit;
    Color color;
    const Canvas* canvas;
  };

  ~InputFieldLogic() = default;

  /// Nothing without a text component that has a font.
  virtual std::optional<Label> GetLabel() = 0;
  virtual void ShowText(std::string_view visible) = 0;
  virtual void ShowPlaceholder(bool shown) = 0;
  /// Asks for a call of FillCaretMesh before the canvases next draw.
  virtual void SetCaretDirty() = 0;
  virtual SceneObject* FieldObject() const = 0;
  /// Active, enabled and interactable, with a text component.
  virtual bool MayEdit() const = 0;
  /// Interactable, with a text component: what leaving the field needs to put its text back and tell the listeners.
  virtual bool IsFieldInteractable() const = 0;
  virtual bool HasTextComponent() const = 0;

  void HandlePointerDown(PointerEvent& event);
  void HandlePointerClick(PointerEvent& event);
  void HandleBeginDrag(PointerEvent& event);
  void HandleDrag(PointerEvent& event);
  void HandleEndDrag();
  void HandleKeys(BaseEvent& event);
  void HandleLateUpdate();

  /// Gives the text component the part of the text that fits around the caret.
  void UpdateLabel();
  /// Puts the caret's rectangle where the text's is. Due every frame, as nothing tells the field that its text has
  /// moved.
  static void AssignPositioningIfNeeded(const RectTransform& text, RectTransform& caret);
  /// Puts `caret` where the text is, and the caret or the selection into the mesh.
  void FillCaretMesh(Mesh& mesh, RectTransform& caret);
  /// For the whole text, not only what shows.
  float PreferredSize(int axis);
  /// Sets the text without cleaning it or telling anyone.
  void LoadText(std::string_view text);
  void ResetField();

 private:
  enum class EditState { Continue, Finish };
  /// What some keyboards send for Enter.
  static constexpr char16_t kEndOfText = 3;

  std::u16string Composition() const;
  bool MayDrag(const PointerEvent& event) const;
  void SelectOwnObject();
  void ActivateInputFieldInternal();
  void Store(std::u16string text);
  void SendOnValueChanged();

  EditState KeyPressed(const KeyEvent& key);
  bool RunShortcut(const KeyEvent& key);
  void Type(char32_t character);
  bool Insert(char16_t unit);
  void Paste();
  void MoveVertically(bool up, bool extend);

  void MoveToPointer(Vector2 screenPoint, const Camera* camera, bool extend);
  void MouseDragOutsideRect();
  void FollowScreenKeyboard();
  void SetCaretVisible();
  void CaretBlink();

  TextBuffer buffer_;
  std::u16string textAtFocus_;
  TextGenerator wholeLayout_;
  DrawRange drawn_;
  std::shared_ptr<ScreenKeyboard> keyboard_;
  std::optional<Vector2> dragOutside_;  ///< The pointer in the text's space, while a drag is outside its rectangle.
  float nextDragStepTime_ = 0;
  float blinkStartTime_ = 0;
  bool isFocused_ = false;
  bool shouldActivate_ = false;
  bool wasCanceled_ = false;
  bool isPointerDown_ = false;
  bool isDragging_ = false;
  bool isCaretVisible_ = false;
  bool isUpdatingLabel_ = false;
  bool showsComposition_ = false;
};

/// Routes a selectable's events to the logic, for the classic field and the entity field alike.
template <class Base>
class InputFieldShell : public Base, public InputFieldLogic {
 public:
  EventKinds HandledEvents() const override { return kEvents; }
  void OnPointerDown(PointerEvent& event) override {
    Base::OnPointerDown(event);
    HandlePointerDown(event);
  }
  void OnPointerClick(PointerEvent& event) override { HandlePointerClick(event); }
  void OnBeginDrag(PointerEvent& event) override { HandleBeginDrag(event); }
  void OnDrag(PointerEvent& event) override { HandleDrag(event); }
  void OnEndDrag(PointerEvent&) override { HandleEndDrag(); }
  void OnUpdateSelected(BaseEvent& event) override { HandleKeys(event); }
  void OnSubmit(BaseEvent&) override { ActivateInputField(); }
  void OnSelect(BaseEvent& event) override {
    Base::OnSelect(event);
    ActivateInputField();
  }
  void OnDeselect(BaseEvent& event) override {
    DeactivateInputField();
    Base::OnDeselect(event);
  }

 private:
  bool IsFieldInteractable() const override { return this->IsInteractable() && HasTextComponent(); }
};

}  // namespace Engine
