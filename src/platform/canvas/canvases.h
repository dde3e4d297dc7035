#pragma once

#include <string_view>

namespace Engine {

class Canvas;
class ScriptModule;

/// The built-in interface shaders, by the names that Shader::Find knows. All have the stencil properties and take
/// "_ClipRect" from the canvas.
namespace InterfaceShaders {
inline constexpr std::string_view Default = "UI/Default";
/// For untinted pictures: leaves out the material's colour. Vertex colours still apply.
inline constexpr std::string_view White = "UI/White";
/// Takes only the alpha of its texture.
inline constexpr std::string_view Font = "UI/Font";
inline constexpr std::string_view Grey = "UI/Grey";
/// Makes them discard transparent pixels, so that a stencil mask has its picture's shape.
inline constexpr std::string_view AlphaClipKeyword = "UI_ALPHA_CLIP";
}  // namespace InterfaceShaders

/// The frame step of all canvases.
class Canvases {
 public:
  /// Makes the canvas types known to archives and joins the frame until the application quits. Calling it again is
  /// harmless.
  static void Install();
  /// See Canvas::ForceUpdateCanvases.
  static void Update();

 private:
  friend class Canvas;

  static void Add(Canvas& canvas);
  static void Remove(Canvas& canvas);
  static bool DrawsBefore(const Canvas* a, const Canvas* b);
  static void UpdateDrawLists();
  static bool UpdateDrawList(Canvas& canvas);
};

/// Adds the canvas components, sprites, fonts and RectTransformUtility to the Engine module.
void BindCanvas(ScriptModule& globals);

}  // namespace Engine
