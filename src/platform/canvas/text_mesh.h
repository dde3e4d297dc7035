#pragma once

#include <string>

#include "platform/canvas/text/text_generator.h"
#include "platform/graphics/scene/renderer.h"

namespace Engine {

class Font;

enum class TextAlignment : uint8_t { Left, Center, Right };

/// Text standing in the scene: a font's glyphs laid out as an interface text would be and drawn as one mesh, after the
/// late updates of each frame in which it changed. A layout pixel is a tenth of `characterSize` in the scene, so a
/// character size of 0.1 makes one pixel one unit. The anchor places the text's box at the transform; the alignment
/// lines the lines up within it. A tab is `tabSize` spaces wide.
/// Without a material of its own it draws with the sprites' unlit one, given the font's texture.
class TextMesh : public Renderer {
  ENGINE_OBJECT(TextMesh, Renderer);

 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string_view text) { text_ = text; }
  Font* GetFont() const;
  void SetFont(Font* font);

  /// Moves the text along its own z axis, in units.
  float offsetZ = 0;
  float characterSize = 1;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  float tabSize = 4;
  /// 0 for the font's own.
  int32_t fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  Color color = Color::White();

  /// The text's mesh as it stands, or null before the first build, without a font or without glyphs.
  Mesh* GetMesh() override;
  /// Builds now what a change calls for; the frame does it for every enabled text after the late updates.
  void Rebuild();
  static void UpdateAll();

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::string text_;
  Ref<Font> font_;
  TextGenerator generator_;
  std::string expanded_;
  Ref<Mesh> mesh_;
  std::vector<Vector3> positions_;
  std::vector<Color32> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> indices_;
  // What the mesh was built from.
  uint32_t builtVersion_ = 0;
  std::string builtText_;
  TextGenerationSettings builtSettings_;
  TextAnchor builtAnchor_ = TextAnchor::UpperLeft;
  float builtSize_ = 0;
  float builtOffset_ = 0;
  size_t enabledIndex_ = 0;
};

}  // namespace Engine
