/*
 * Draws the debugger's fields on an immediate-mode Gui and makes the texts and arrow images they
 * need. Shared values steer it: isFoldout, set by the last section header, turns fields off;
 * sharedRow tells whether an item opens a line of its own; indentLevel moves it to the right. A
 * field asks BeginItem first and calls EndItem only if that gave true, or the horizontal groups
 * would no longer pair up.
 */
#include "debugger/field_widgets.h"

#include <charconv>

#include "platform/math/curve.h"
#include "platform/math/gradient.h"
#include "platform/objects/object.h"

namespace Quorvel {

using Engine::Gui;

namespace {

constexpr float kIndentStep = 30;

// A destroyed object reads like no object, and its name is not asked for.
std::string ObjectText(const Engine::Object* obj) {
  return obj && !obj->IsDestroyed() ? obj->Name() : std::string("null");
}

}  // namespace

// Seven significant digits hide the float's rounding: 0.1f gives "0.1", while 16777216 gives
// "1.677722e+07". Zero is tested first because -0 equals 0 and would print as "-0".
std::string FormatNumber(float value) {
  if (value == 0) return "0";
  return fmt::format("{:.7g}", value);
}

std::string FormatColor(Engine::Color value) {
  return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", value.r, value.g, value.b, value.a);
}

// With indentLevel 1 and an indentLevelOffset of 1 a field starts at 60, and a header, which
// ignores the offset, at 30.
void EditorGUILayout::AddIndent(bool ignoreBaseOffset) {
  Gui::Space((EditorGUI::indentLevel + (ignoreBaseOffset ? 0 : indentLevelOffset)) * kIndentStep);
}

// At sharedRow 0 an item opens its own line. BeginRow sets 2, so items join its line and count on:
// two items make it 4. At 1 the test 1 > 1 fails, so the first item still opens the line, and the
// counter, now 2, lets the next ones join.
bool EditorGUILayout::BeginItem() {
  if (!isFoldout) return false;
  if (sharedRow > 0 && sharedRow++ > 1) return true;
  Gui::BeginHorizontal();
  AddIndent(false);
  return true;
}

void EditorGUILayout::EndItem() {
  if (sharedRow == 0) Gui::EndHorizontal();
}

void EditorGUILayout::BeginRow() {
  if (!isFoldout) return;
  Gui::BeginHorizontal();
  AddIndent(false);
  sharedRow = 2;
}

// Goes by sharedRow, not isFoldout: in a closed section BeginRow opened nothing and set nothing,
// so there is nothing to close.
void EditorGUILayout::EndRow() {
  if (sharedRow == 0) return;
  sharedRow = 0;
  Gui::EndHorizontal();
}

void EditorGUILayout::NameLabel(std::string_view label) { Gui::Label(label, {0, static_cast<float>(itemHeight)}); }

// Drawn whatever isFoldout says, or a closed section would hide the headers after it. The new
// state applies to the rows that follow in the same pass.
bool EditorGUILayout::BeginFoldoutHeaderGroup(bool foldout, std::string_view content) {
  Gui::BeginHorizontal();
  AddIndent(true);
  const bool open = SimpleToggle(foldout, "", {40, 40});
  Gui::Label(content, {0, 40});
  Gui::EndHorizontal();
  isFoldout = open;
  return open;
}

// The style is made once, but its size is set at each call, as the arrows differ: 25 by 30 closed,
// 30 by 25 open. It follows the state before the click.
bool EditorGUILayout::SimpleToggle(bool value, std::string_view label, GuiOptions options) {
  if (!toggleStyle) {
    toggleStyle = Gui::Skin().toggle;
    toggleStyle->normal = RGUIRuntimeTextures::foldoutTexture();
    toggleStyle->onNormal = RGUIRuntimeTextures::expandTexture();
  }
  const GuiImage& shown = value ? *RGUIRuntimeTextures::expandTexture() : *RGUIRuntimeTextures::foldoutTexture();
  toggleStyle->fixedWidth = static_cast<float>(shown.width);
  toggleStyle->fixedHeight = static_cast<float>(shown.height);
  return Gui::Toggle(value, label, *toggleStyle, options);
}

int EditorGUILayout::IntField(std::string_view label, int value) {
  if (!BeginItem()) return value;
  NameLabel(label);
  const int typed = IntField(value);
  EndItem();
  return typed;
}

// The whole text has to be a number that fits an int; otherwise the result is 0, not the old
// value. "12" gives 12, while "", "12a", "+5" and "99999999999" give 0.
int EditorGUILayout::IntField(int value) {
  if (!isFoldout) return value;
  const std::string text = Gui::TextField(std::to_string(value), {static_cast<float>(contentWidht), 40});
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  return error == std::errc{} && end == text.data() + text.size() ? parsed : 0;
}

std::string EditorGUILayout::TextField(std::string_view label, std::string_view text) {
  if (!BeginItem()) return std::string(text);
  NameLabel(label);
  std::string typed = Gui::TextField(text, {static_cast<float>(contentWidht), 40});
  EndItem();
  return typed;
}

void EditorGUILayout::LabelField(std::string_view label, std::string_view label2) {
  if (!BeginItem()) return;
  NameLabel(label);
  Gui::Label(label2, {static_cast<float>(contentWidht), 40});
  EndItem();
}

void EditorGUILayout::LabelField(std::string_view label) {
  if (!BeginItem()) return;
  NameLabel(label);
  EndItem();
}

std::string EditorGUILayout::EnumFlagsField(std::string_view label, std::string_view valueText) {
  return TextField(label, valueText);
}

// Opens no list: it shows the selected option and returns the index unchanged. An index outside
// the options, such as -1, shows an empty text.
int EditorGUILayout::Popup(int selectedIndex, std::span<const std::string> displayedOptions) {
  if (!BeginItem()) return selectedIndex;
  const bool inside = selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < displayedOptions.size();
  Gui::Label(inside ? std::string_view(displayedOptions[selectedIndex]) : std::string_view{}, {0, 40});
  EndItem();
  return selectedIndex;
}

void EditorGUILayout::ObjectField(std::string_view label, const Engine::Object* obj) {
  LabelField(label, ObjectText(obj));
}

void EditorGUILayout::ObjectField(const Engine::Object* obj, GuiOptions options) {
  if (!BeginItem()) return;
  if (options.height == 0) options.height = 40;
  Gui::Label(ObjectText(obj), options);
  EndItem();
}

bool EditorGUILayout::ToggleLeft(std::string_view label, bool value) {
  if (!BeginItem()) return value;
  const bool now = Gui::Toggle(value, "", {40, 40});
  Gui::Label(label, {0, 40});
  EndItem();
  return now;
}

// Drawn as a label, so unlike IntField it takes no typing.
float EditorGUILayout::FloatField(std::string_view label, float value) {
  if (!BeginItem()) return value;
  NameLabel(label);
  Gui::Label(FormatNumber(value), {static_cast<float>(contentWidht), 40});
  EndItem();
  return value;
}

// The numbers carry no names, so the callers' order is what tells them apart.
void EditorGUILayout::Parts(std::string_view label, std::span<const float> parts) {
  if (!BeginItem()) return;
  NameLabel(label);
  for (const float part : parts) Gui::Label(FormatNumber(part), {0, 40});
  EndItem();
}

void EditorGUILayout::RectField(std::string_view label, Engine::Rect value) {
  const float parts[] = {value.x, value.y, value.width, value.height};
  Parts(label, parts);
}
void EditorGUILayout::ColorField(std::string_view label, Engine::Color value) {
  const float parts[] = {value.r, value.g, value.b, value.a};
  Parts(label, parts);
}
void EditorGUILayout::Vector4Field(std::string_view label, Engine::Vector4 value) {
  const float parts[] = {value.x, value.y, value.z, value.w};
  Parts(label, parts);
}
void EditorGUILayout::Vector3Field(std::string_view label, Engine::Vector3 value) {
  const float parts[] = {value.x, value.y, value.z};
  Parts(label, parts);
}
void EditorGUILayout::Vector2Field(std::string_view label, Engine::Vector2 value) {
  const float parts[] = {value.x, value.y};
  Parts(label, parts);
}

void EditorGUILayout::Vector2IntField(std::string_view label, int x, int y) {
  if (!BeginItem()) return;
  NameLabel(label);
  Gui::Label(std::to_string(x), {0, 40});
  Gui::Label(std::to_string(y), {0, 40});
  EndItem();
}

void EditorGUILayout::GradientField(std::string_view label, const Engine::Gradient* value) {
  if (!BeginItem()) return;
  NameLabel(label);
  Gui::Label(value ? fmt::format("{}_{}", FormatColor(value->Evaluate(0)), FormatColor(value->Evaluate(1))) : "",
             {0, 40});
  EndItem();
}

// Three samples stand for the curve: a straight line from 0 to 1 gives "0_0.5_1".
void EditorGUILayout::CurveField(std::string_view label, const Engine::AnimationCurve* value) {
  if (!BeginItem()) return;
  NameLabel(label);
  Gui::Label(value ? fmt::format("{}_{}_{}", FormatNumber(value->Evaluate(0)), FormatNumber(value->Evaluate(0.5f)),
                                 FormatNumber(value->Evaluate(1)))
                   : "",
             {0, 40});
  EndItem();
}

std::shared_ptr<GuiImage> RGUIRuntimeTextures::CreateTexture2D(int width, int height, Engine::Color color) {
  return std::make_shared<GuiImage>(width, height, color);
}

// Built at the first call and then shared. The corners (0, 0), (0, 30) and (25, 15) make an arrow
// towards greater x.
const std::shared_ptr<GuiImage>& RGUIRuntimeTextures::foldoutTexture() {
  static const auto texture = [] {
    constexpr int w = 25, h = 30;
    return CreateTriangle(w, h, {0.5f, 0.5f, 0.5f, 1}, {0, 0}, {0, h}, {w, h / 2});
  }();
  return texture;
}

const std::shared_ptr<GuiImage>& RGUIRuntimeTextures::expandTexture() {
  static const auto texture = [] {
    constexpr int w = 30, h = 25;
    return CreateTriangle(w, h, {0.5f, 0.5f, 0.5f, 1}, {0, h}, {w, h}, {w / 2, 0});
  }();
  return texture;
}

// Pixels are tested at their integer coordinates; those outside the triangle keep alpha 0.
std::shared_ptr<GuiImage> RGUIRuntimeTextures::CreateTriangle(int width, int height, Engine::Color color,
                                                              Engine::Vector2 p1, Engine::Vector2 p2,
                                                              Engine::Vector2 p3) {
  auto image = std::make_shared<GuiImage>(width, height, Engine::Color{0, 0, 0, 0});
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const Engine::Vector2 p{static_cast<float>(x), static_cast<float>(y)};
      if (IsPointInTriangle(p, p1, p2, p3)) image->At(x, y) = color;
    }
  }
  return image;
}

// Twice the signed area of the three points. The sign tells on which side of the line through p2
// and p3 the point p1 lies; 0 means on it.
float RGUIRuntimeTextures::CalcCrossSign(Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3) {
  return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
}

// Inside means that no two signs differ, whichever way round the corners are given; 0 fits both,
// so edges count as inside. In the closed arrow, (5, 15) gives -150, -300, -300 and is inside;
// (20, 0) gives -600, -450, 300 and is outside.
bool RGUIRuntimeTextures::IsPointInTriangle(Engine::Vector2 p, Engine::Vector2 p1, Engine::Vector2 p2,
                                            Engine::Vector2 p3) {
  const float d1 = CalcCrossSign(p, p1, p2);
  const float d2 = CalcCrossSign(p, p2, p3);
  const float d3 = CalcCrossSign(p, p3, p1);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

}  // namespace Quorvel
