#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/canvas/text/text_settings.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace Engine {
class Object;
struct Padding;
}  // namespace Engine

namespace Quorvel {

class RGUINode;

/// Where a component lists the values that the entity debugger shows of it, one row each, in order. A component only
/// reads itself to fill them.
class InspectorRows {
 public:
  virtual ~InspectorRows() = default;

  virtual void Toggle(std::string_view label, bool value) = 0;
  virtual void Int(std::string_view label, int value) = 0;
  /// Only the number.
  virtual void Int(int value) = 0;
  virtual void Float(std::string_view label, float value) = 0;
  /// An editable text.
  virtual void Text(std::string_view label, std::string_view value) = 0;
  /// A second text beside the label, or the label alone.
  virtual void Label(std::string_view label, std::string_view value) = 0;
  virtual void Label(std::string_view label) = 0;
  /// The member name of an enumeration.
  virtual void Enum(std::string_view label, std::string_view name) = 0;
  /// The names of the flags set, joined by ", ", in a field of their own kind.
  virtual void Flags(std::string_view label, std::string_view names) { Enum(label, names); }
  virtual void Color(std::string_view label, Engine::Color value) = 0;
  virtual void Vector2(std::string_view label, Engine::Vector2 value) = 0;
  virtual void Vector3(std::string_view label, Engine::Vector3 value) = 0;
  virtual void Vector4(std::string_view label, Engine::Vector4 value) = 0;
  virtual void Rect(std::string_view label, Engine::Rect value) = 0;
  /// The object's name, or "null" when there is none or it is destroyed.
  virtual void Object(std::string_view label, const Engine::Object* object) = 0;
  /// The same without a label.
  virtual void Object(const Engine::Object* object) = 0;
  /// A multi-line text without a label.
  virtual void TextArea(std::string_view text) = 0;
  /// The option at the index, without a label; empty outside the list.
  virtual void Popup(int selected, std::span<const std::string> options) = 0;
  /// Sets the rows that follow one level deeper (+1) or back (-1).
  virtual void Indent(int delta) = 0;
  /// Puts the rows up to EndRow side by side.
  virtual void BeginRow() = 0;
  virtual void EndRow() = 0;

  /// The scene object of the node's entity; "null" without one.
  void Node(std::string_view label, const RGUINode* node);
  /// Left, right, top, bottom.
  void Padding(std::string_view label, const Engine::Padding& padding);
};

/// The member of `names` at `value`, or the number itself where there is none.
std::string EnumName(std::span<const std::string_view> names, int value);
/// The names of the bits set in `value`, joined by ", "; bits without a name as their numbers; "0" for none.
std::string FlagNames(std::span<const std::string_view> namesByBit, int value);

/// "UpperLeft" to "LowerRight".
std::string TextAnchorName(TextAnchor anchor);

}  // namespace Quorvel
