#pragma once

#include <string>

#include "platform/canvas/text/text_settings.h"
#include "platform/objects/component.h"

namespace Engine {

class Material;

/// How a classic text is set. All zero by default.
struct FontData {
  Ref<Font> font;
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  bool bestFit = false;
  int minSize = 0;
  int maxSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  bool richText = false;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 0;

  /// Draws every classic text that has no font of its own.
  static inline Ref<Font> defaultFont;
  /// What a new text starts with.
  static FontData DefaultFontData() {
    return {.fontSize = 14, .minSize = 10, .maxSize = 40, .richText = true, .lineSpacing = 1};
  }

  /// Colour, scale, extents and pivot are left to the caller.
  TextGenerationSettings ToSettings() const;

  void Describe(Fields& f);
  bool operator==(const FontData&) const = default;
};

/// Holds the settings of a window's classic graphics in one place; they refer to its entries by position.
class UIData : public Component {
  ENGINE_OBJECT(UIData, Component);

 public:
  virtual std::string GetString(int /*index*/) { return {}; }
  virtual Material* GetMaterial(int /*index*/) { return nullptr; }
  virtual Color GetColor(int /*index*/) { return Color::White(); }
  virtual FontData GetFontData(int /*index*/) { return {}; }
};

}  // namespace Engine
