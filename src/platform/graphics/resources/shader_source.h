#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/device/render_state.h"
#include "platform/graphics/resources/property_id.h"
#include "platform/math/vector.h"

namespace Engine {

/// Lower queues draw first.
namespace RenderQueue {
inline constexpr int Background = 1000, Geometry = 2000, AlphaTest = 2450, GeometryLast = 2500, Transparent = 3000,
                     Overlay = 4000, Last = 5000;
}

/// What a texture property shows while it has no texture.
enum class DefaultTexture : uint8_t { White, Black, Gray, Bump };

struct ShaderProperty {
  enum class Type : uint8_t { Float, Vector, Color, Texture, Cube };

  PropertyId id;
  Type type = Type::Float;
  Vector4 value;
  DefaultTexture texture = DefaultTexture::White;

  bool IsTexture() const { return type >= Type::Texture; }
};

/// A part of the render state that is read from a property.
struct StateBinding {
  StateField field;
  PropertyId property;
};

struct ShaderPassSource {
  /// A variant is named by one bit for each keyword.
  static constexpr size_t kMaxKeywords = 64;

  std::string name;
  PropertyId tag;
  int lod = 0;
  bool isKernel = false;
  std::vector<PropertyId> keywords;
  RenderState state;
  std::vector<StateBinding> stateBindings;
  /// The shared code and the pass's own, includes resolved. Its #line marks number the files as in `files`.
  std::string code;
};

/// A shader file taken apart. The form is described in docs/shaders.md.
struct ShaderSource {
  /// Gives the text of an included file, or nothing when there is none of that name.
  using IncludeReader = std::function<std::optional<std::string_view>(std::string_view name)>;

  std::string name;
  int queue = RenderQueue::Geometry;
  std::vector<ShaderProperty> properties;
  std::vector<ShaderPassSource> passes;
  /// The included files, after an empty name that stands for the shader's own text.
  std::vector<std::string> files;
  /// "line N: reason" when the text is faulty; there are no passes then.
  std::string error;

  static ShaderSource Parse(std::string_view text, const IncludeReader& readInclude);
  /// The name that a text declares, without parsing it; empty for a file that is only for including.
  static std::string_view DeclaredName(std::string_view text);

  /// Turns a driver's compile log into "line N: reason" for its first error.
  std::string Explain(std::string_view driverLog) const;
};

}  // namespace Engine
