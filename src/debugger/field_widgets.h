#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/gui/gui.h"

namespace Engine {
class Object;
struct AnimationCurve;
struct Gradient;
}  // namespace Engine

namespace Quorvel {

using Engine::GuiImage;
using Engine::GuiOptions;
using Engine::GuiStyle;

/// The indent level of section headers; one level is 30 pixels. Whoever raises it lowers it again in the same pass.
struct EditorGUI {
  static inline int indentLevel = 0;
};

/// The open state of one kind of section, shared by every object shown. The key only names it.
struct SavedBool {
  std::string key;
  bool value = false;

  SavedBool(std::string k, bool v) : key(std::move(k)), value(v) {}
};

/// The debugger's rows: a label and a value, set in by the indent level, under foldout section headers. A row draws
/// only while the current section is open (`isFoldout`), and answers its value unchanged otherwise.
class EditorGUILayout {
 public:
  static inline int itemHeight = 40;
  static inline int contentWidht = 200;
  static inline bool isFoldout = false;
  static inline int indentLevelOffset = 1;

  static bool BeginFoldoutHeaderGroup(bool foldout, std::string_view content);
  static void EndFoldoutHeaderGroup() { isFoldout = false; }
  /// The foldout triangle; a click flips it.
  static bool SimpleToggle(bool value, std::string_view label, GuiOptions options);

  /// The number typed into the box; 0 when the box holds no integer.
  static int IntField(std::string_view label, int value);
  static int IntField(int value);
  static std::string TextField(std::string_view label, std::string_view text);
  static void LabelField(std::string_view label, std::string_view label2);
  static void LabelField(std::string_view label);
  /// The text typed into the box, for the caller to parse as a member name.
  static std::string EnumFlagsField(std::string_view label, std::string_view valueText);
  static std::string EnumPopup(std::string_view label, std::string_view valueText) {
    return EnumFlagsField(label, valueText);
  }
  static int Popup(int selectedIndex, std::span<const std::string> displayedOptions);
  static void ObjectField(std::string_view label, const Engine::Object* obj);
  static void ObjectField(const Engine::Object* obj, GuiOptions options = {});
  static bool ToggleLeft(std::string_view label, bool value);
  static bool Toggle(std::string_view label, bool value) { return ToggleLeft(label, value); }
  static float FloatField(std::string_view label, float value);
  static void RectField(std::string_view label, Engine::Rect value);
  static void ColorField(std::string_view label, Engine::Color value);
  static void Vector4Field(std::string_view label, Engine::Vector4 value);
  static void Vector3Field(std::string_view label, Engine::Vector3 value);
  static void Vector2Field(std::string_view label, Engine::Vector2 value);
  static void Vector2IntField(std::string_view label, int x, int y);
  static void GradientField(std::string_view label, const Engine::Gradient* value);
  static void CurveField(std::string_view label, const Engine::AnimationCurve* value);
  static void BeginHorizontal() { Engine::Gui::BeginHorizontal(); }
  static void EndHorizontal() { Engine::Gui::EndHorizontal(); }

  /// Rows drawn between BeginRow and EndRow share one line.
  static void BeginRow();
  static void EndRow();
  /// Forgets an open shared row whose group has been closed already, after a failed pass.
  static void AbandonRow() { sharedRow = 0; }

 private:
  static void AddIndent(bool ignoreBaseOffset);
  static bool BeginItem();
  static void EndItem();
  static void NameLabel(std::string_view label);
  static void Parts(std::string_view label, std::span<const float> parts);

  static inline std::optional<GuiStyle> toggleStyle;
  static inline int sharedRow = 0;
};

/// Plain and triangle pictures for the debugger's styles.
class RGUIRuntimeTextures {
 public:
  static std::shared_ptr<GuiImage> CreateTexture2D(int width, int height, Engine::Color color);
  /// The closed section's triangle, pointing right (25 x 30), and the open one's, pointing down (30 x 25).
  static const std::shared_ptr<GuiImage>& foldoutTexture();
  static const std::shared_ptr<GuiImage>& expandTexture();

  /// Points on an edge count as inside.
  static bool IsPointInTriangle(Engine::Vector2 p, Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3);

 private:
  static std::shared_ptr<GuiImage> CreateTriangle(int width, int height, Engine::Color color, Engine::Vector2 p1,
                                                  Engine::Vector2 p2, Engine::Vector2 p3);
  static float CalcCrossSign(Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3);
};

/// Numbers as the debugger shows them: at most 7 significant digits, and "3" for 3.0.
std::string FormatNumber(float value);
/// "RGBA(1.000, 1.000, 1.000, 1.000)".
std::string FormatColor(Engine::Color value);
/// "True" or "False".
inline std::string_view FormatBool(bool value) { return value ? "True" : "False"; }

}  // namespace Quorvel
