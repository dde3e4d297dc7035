/*
 * Chooses the part of the text that shows, and converts between text positions and places on the
 * screen. UpdateLabel lays out the whole text, picks the range drawn_ and hands that piece to the
 * text component. FillCaretMesh and MoveToPointer then work on the layout of that piece, so the
 * first subtracts drawn_.start from a position and the second adds it. Pointer handlers move the
 * caret through MoveToPointer, and MouseDragOutsideRect goes on scrolling while a drag rests
 * outside.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/canvas/text/utf16.h"
#include "platform/input/devices/screen_keyboard.h"
#include "platform/input/devices/text_input.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/rect_transform.h"
#include "widgets/mesh/vertex_stream.h"
#include "widgets/text_entry/input_field_logic.h"

namespace Engine {
namespace {

constexpr float kBlinkPeriod = 1 / 0.85f;
constexpr float kCaretWidth = 1;
constexpr Color32 kSelectionColor{168, 206, 255, 192};
constexpr float kDragSecondsPerUnit = 0.05f;
constexpr float kDragSecondsPerLine = 0.1f;

}  // namespace

void InputFieldLogic::UpdateLabel() {
  const std::optional<Label> label = isUpdatingLabel_ ? std::nullopt : GetLabel();
  if (!label) return;
  isUpdatingLabel_ = true;  // The text component calls back when it changes.

  const std::u16string composition = Composition();
  std::u16string full = buffer_.Text();
  // A pending composition is shown but not stored. With "abcd", the caret at 2 and "xy" pending,
  // the label gets "abxycd" and SelectionFocusPosition gives 4.
  full.insert(buffer_.Anchor(), composition);
  showsComposition_ = !composition.empty();

  TextGenerationSettings settings = label->settings;
  settings.generationExtents = label->rect.Size();
  settings.generateOutOfBounds = true;
  // Starts from the whole text when unfocused or empty. Otherwise the fit below starts from the
  // range of the last call.
  if (!isFocused_ || full.empty()) drawn_ = {0, buffer_.Length()};
  if (wholeLayout_.Populate(full, settings)) {
    const TextGeometry geometry(wholeLayout_);
    const int caret = SelectionFocusPosition();
    drawn_ = IsMultiLine() ? geometry.FitLines(drawn_, caret) : geometry.FitOneLine(drawn_, caret);
  }

  ShowPlaceholder(full.empty());
  // Cutting the end first keeps drawn_.end a position in the whole text: {3, 7} keeps units 0 to
  // 6, then drops three and leaves four. The start is clamped because substr throws beyond the
  // end.
  ShowText(ToUtf8(std::u16string_view(full).substr(0, drawn_.end).substr(std::min<size_t>(drawn_.start, full.size()))));
  // An empty text leaves the blink in its phase.
  if (!full.empty()) SetCaretVisible();
  isUpdatingLabel_ = false;
}

void InputFieldLogic::SetCaretVisible() {
  if (!isFocused_) return;
  blinkStartTime_ = Time::UnscaledTime();
  isCaretVisible_ = true;
  SetCaretDirty();
}

void InputFieldLogic::CaretBlink() {
  // The period is about 1.18, so the caret shows for the first 0.59 after blinkStartTime_ and
  // hides for the next 0.59.
  const bool visible = std::fmod(Time::UnscaledTime() - blinkStartTime_, kBlinkPeriod) < kBlinkPeriod / 2;
  // The new phase is stored even with a selection, but needs no redraw then, as the selection does
  // not blink.
  if (std::exchange(isCaretVisible_, visible) != visible && !buffer_.HasSelection()) SetCaretDirty();
}

void InputFieldLogic::AssignPositioningIfNeeded(const RectTransform& text, RectTransform& caret) {
  caret.SetLayout(text.GetLayout());
  caret.SetAnchoredPosition3D(text.AnchoredPosition3D());
  caret.SetLocalRotation(text.LocalRotation());
  caret.SetLocalScale(text.LocalScale());
}

void InputFieldLogic::FillCaretMesh(Mesh& mesh, RectTransform& caret) {
  // Shared by all fields, so one fill must end before another begins.
  static VertexWriter stream;
  stream.BeginWrite();
  const std::optional<Label> label = GetLabel();
  if (label) AssignPositioningIfNeeded(label->rect, caret);

  // A keyboard with a text box of its own shows the caret there.
  if (label && isFocused_ && !label->layout.Lines().empty() && (!keyboard_ || ScreenKeyboard::editsInPlace)) {
    const TextGeometry geometry(label->layout);
    const Vector2 rounding = RectTransformUtility::PixelAdjustPoint({}, label->rect, label->canvas);
    // The layout counts pixels and the mesh counts units: at 2 pixels per unit, 30 pixels become
    // 15. MoveToPointer multiplies to go back.
    const auto local = [&](Vector2 pixels) { return pixels / label->pixelsPerUnit + rounding; };
    // With drawn_.start at 5, position 8 becomes 3. A position before the shown part clamps to 0.
    const int anchor = std::max(SelectionAnchorPosition() - drawn_.start, 0);
    const int focus = std::max(SelectionFocusPosition() - drawn_.start, 0);
    if (buffer_.HasSelection()) {
      geometry.ForEachRun(std::min(anchor, focus), std::max(anchor, focus), [&](Rect run) {
        stream.WriteQuad(local(run.Min()), local(run.Max()), kSelectionColor, {}, {});
      });
    } else if (isCaretVisible_) {
      const Rect line = geometry.CaretAt(anchor);
      stream.WriteQuad(local(line.Min()), local(line.Max()) + Vector2{kCaretWidth, 0}, ToColor32(label->color), {}, {});
      const Camera* camera = label->canvas ? label->canvas->EventCamera() : nullptr;
      InputMethod::SetCursorPosition(
          RectTransformUtility::WorldToScreenPoint(camera, caret.TransformPoint(ToVector3(local(line.Min())))));
    }
  }
  // Runs in every case, so an unfocused field flushes a stream without quads.
  stream.Flush(mesh);
}

float InputFieldLogic::PreferredSize(int axis) {
  const std::optional<Label> label = GetLabel();
  if (!label) return 0;
  TextGenerationSettings settings = label->settings;
  // Height depends on where lines wrap, so it is measured at the text's present width.
  settings.generationExtents = {axis == 0 ? 0 : label->rect.Size().x, 0};
  const float pixels = axis == 0 ? TextGenerator::GetPreferredWidth(buffer_.Text(), settings)
                                 : TextGenerator::GetPreferredHeight(buffer_.Text(), settings);
  return pixels / label->pixelsPerUnit;
}

void InputFieldLogic::MoveToPointer(Vector2 screenPoint, const Camera* camera, bool extend) {
  const std::optional<Label> label = GetLabel();
  const auto point =
      label ? RectTransformUtility::ScreenPointToLocalPointInRectangle(label->rect, screenPoint, camera) : std::nullopt;
  if (!point || label->layout.Lines().empty()) return;
  buffer_.MoveTo(
      drawn_.start +
          TextGeometry(label->layout).GetCharacterIndexFromPosition(*point * label->pixelsPerUnit, IsMultiLine()),
      extend);
  // Only a drag sets this. A press, or a drag back inside, clears it and so ends the scrolling in
  // MouseDragOutsideRect.
  dragOutside_ = extend && !label->rect.GetRect().Contains(*point) ? point : std::nullopt;
}

void InputFieldLogic::HandlePointerDown(PointerEvent& event) {
  isPointerDown_ = true;
  if (!MayDrag(event)) return;
  SelectOwnObject();
  // Selecting only requests focus, which the next late update grants together with SelectAll. The
  // press that brings focus therefore places no caret, while a press on a focused field does.
  if (isFocused_) MoveToPointer(event.position, event.PressEventCamera(), false);
  UpdateLabel();
  event.Use();
}

void InputFieldLogic::HandlePointerClick(PointerEvent& event) {
  isPointerDown_ = false;
  if (event.button == MouseButton::Left) ActivateInputField();
}

// A drag already under way stays on, even if this event comes from another button.
void InputFieldLogic::HandleBeginDrag(PointerEvent& event) { isDragging_ = isDragging_ || MayDrag(event); }

void InputFieldLogic::HandleDrag(PointerEvent& event) {
  if (!MayDrag(event)) return;
  MoveToPointer(event.position, event.PressEventCamera(), true);
  SetCaretDirty();
  event.Use();
}

void InputFieldLogic::HandleEndDrag() { isPointerDown_ = isDragging_ = false; }

void InputFieldLogic::MouseDragOutsideRect() {
  const std::optional<Label> label = isDragging_ && dragOutside_ ? GetLabel() : std::nullopt;
  if (!label || Time::RealTime() < nextDragStepTime_) return;
  // Allows at most ten line steps or twenty character steps a second, however often frames come.
  nextDragStepTime_ = Time::RealTime() + (IsMultiLine() ? kDragSecondsPerLine : kDragSecondsPerUnit);
  const Rect rect = label->rect.GetRect();
  if (IsMultiLine()) {
    if (dragOutside_->y > rect.YMax() || dragOutside_->y < rect.YMin())
      MoveVertically(dragOutside_->y > rect.YMax(), true);
  } else {
    if (dragOutside_->x < rect.XMin()) buffer_.MoveLeft(true, false);
    if (dragOutside_->x > rect.XMax()) buffer_.MoveRight(true, false);
  }
  UpdateLabel();
}

}  // namespace Engine
