#pragma once

#include "entity/components/rgui_com.h"
#include "pools/interface/font_loader.h"

namespace Quorvel {

class RGUIText;

using RGUIFontType = FontType;

struct FontAttachItem {
  RGUIFontType fontType = RGUIFontType::DefaultTTF;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Names the kind of font that the text beside it needs, and has that fetched when the node awakes.
class RGUIFontAttach final : public RGUICom {
  ENGINE_OBJECT(RGUIFontAttach, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  RGUIFontType fontType = RGUIFontType::DefaultTTF;

  void Release() override { fontType = RGUIFontType::DefaultTTF; }
  void ReadInPool(int index) override { fontType = Record<FontAttachItem>(index).fontType; }
  void OnAwakeInNodeTree() override;
};

/// The font loader of entity texts.
class RGUIFontAttachs {
 public:
  static void TryLoadFont(RGUIFontType fontType, RGUIFontAttach& attach);
  /// The text waits for no font any more.
  static void UntrackFontDirty(RGUIText& text);
  static void OnGameStop();
};

/// Knows the texts of each font, and rebuilds them when its texture coordinates go stale.
class RGUIFontUpdateTracker {
 public:
  static void Initialize();
  static void OnGameStop();

  /// Both do nothing for no font.
  static void TrackFontRebuild(Ref<Font> font, RGUIText& text);
  static void UntrackFontRebuild(Ref<Font> font, RGUIText& text);
  static void RebuildForFont(Font& font);
};

}  // namespace Quorvel
