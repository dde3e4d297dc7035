#pragma once

#include <string>

#include "entity/components/rgui_com.h"
#include "platform/canvas/text_mesh.h"

namespace Quorvel {

struct TextMeshItem {
  static constexpr std::string_view kPoolName = "RGUITextMeshComDataPool";

  std::string_view text;
  float offsetZ = 0;
  float characterSize = 1;
  float lineSpacing = 1;
  float tabSize = 4;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  int16_t fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  /// A font asset of the font bundle; empty for none.
  std::string_view fontName;

  void Describe(RecordFields& f);
  void ApplyTo(TextMesh& textMesh) const;
  void ToClassic(ClassicNode& node) const;
};

/// Sets the pooled object's 3D text, and at awake its font from the font bundle if that is loaded already; it holds the
/// bundle until it is released. The text mesh's enabled flag is its own.
class RGUITextMesh final : public RGUICom {
  ENGINE_OBJECT(RGUITextMesh, RGUICom);

 public:
  static constexpr std::string_view kFontBundle = "uis/fonts_bundle";

  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void Release() override;
  Component* GetComponent() const override { return textMesh_.Get(); }
  void RetakeComponent() override {
    if (textMesh_.IsSet()) textMesh_ = GetGameObject()->GetComponent<TextMesh>();
  }

  /// Scripts: sets the text that the text mesh shows.
  void SetText(std::string_view text);
  const std::string& FontAssetName() const { return fontAssetName_; }

 private:
  TextMesh& TakeTextMesh();

  Ref<TextMesh> textMesh_;
  std::string fontAssetName_;
  bool holdsBundle_ = false;
};

}  // namespace Quorvel
