#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The number of a name that shaders know: a property, a keyword or a pass tag. Equal names have equal numbers for the
/// life of the process. A name converts by itself, at the price of a look-up: code that runs every frame keeps the id.
class PropertyId {
 public:
  /// The empty name.
  constexpr PropertyId() = default;
  PropertyId(std::string_view name);
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  /// For numbers that came back from a script. One that was never handed out gives the empty name.
  static PropertyId FromNumber(int number);

  constexpr int Number() const { return number_; }
  const std::string& Name() const;
  /// The property that holds the scale and offset of this texture property: its name and "_ST".
  PropertyId ScaleOffset() const;

  constexpr explicit operator bool() const { return number_ != 0; }
  constexpr auto operator<=>(const PropertyId&) const = default;

 private:
  int32_t number_ = 0;
};

/// Names that the graphics layer itself reads or sets.
namespace ShaderIds {
inline const PropertyId MainTex = "_MainTex";
inline const PropertyId Color = "_Color";
}  // namespace ShaderIds

}  // namespace Engine
