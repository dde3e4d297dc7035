#pragma once

#include <string>

#include "platform/canvas/text/text_generator.h"
#include "platform/objects/callbacks/listeners.h"
#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

class TextGeneratorItem;

}  // namespace Quorvel

namespace Engine {
class Text;
}  // namespace Engine

namespace Quorvel {

struct TextItem : GraphicItem {
  std::string_view text;
  FontItem font;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;

 protected:
  void ToClassicText(Text& classic, ClassicNode& node) const;
  /// The fields that texts and emoji texts have in common.
  void DescribeText(RecordFields& f);
};

/// Draws a string. Equal texts in the default font share one layout, and one mesh if their modifiers are equal too.
class RGUIText : public RGUIGraphic {
  ENGINE_OBJECT(RGUIText, RGUIGraphic);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Raised after every mesh build, also one that left nothing to draw, and after every material update.
  Listeners<> onDirtyVertsCallback;
  Listeners<> onDirtyMaterialCallback;

  const std::string& GetText() const { return text; }
  /// Has the parent's layout worked out again, which the other setters do not.
  virtual void SetText(std::string_view value);
  /// What the generator lays out, and what its indices count in.
  std::u16string_view LaidOutText() const { return LaidOut(); }

  TextAnchor GetAlignment() const { return settings.textAnchor; }
  void SetAlignment(TextAnchor value) { SetSetting(settings.textAnchor, value); }
  int GetFontSize() const { return settings.fontSize; }
  void SetFontSize(int value) { SetSetting(settings.fontSize, value); }
  float GetLineSpacing() const { return settings.lineSpacing; }
  void SetLineSpacing(float value) { SetSetting(settings.lineSpacing, value); }
  FontStyle GetFontStyle() const { return settings.fontStyle; }
  bool IsRichText() const { return settings.richText; }

  /// Null, and nothing is drawn, until a font has arrived.
  Font* GetFont() const;
  /// Null is ignored. Any font but the default one ends the sharing of layouts and meshes for good.
  void SetFont(Font* font);
  /// For a bitmap font whose atlas is replaced.
  void SetTexture(Texture* value);
  /// The font's texture coordinates have gone stale. True if the mesh was rebuilt at once, false if it is only dirty.
  bool OnRebuildFont();

  /// As they were last prepared: extents, scale and pivot are those of the last mesh build or measurement.
  TextGenerationSettings GetGenerationSettings() const { return settings; }
  /// The generator's pixels to one unit.
  float GetPixelsPerUnit() const;
  /// Holds the layout of the text as it is now, in the node's rectangle. Other texts may share it: lay any other
  /// string out with a generator of your own, and do not keep it.
  const TextGenerator& GetTextGenerator();
  void ClearTextGenerator();

  float PreferredWidth() { return GetLayoutElementSize(0).preferred; }
  float PreferredHeight() { return GetLayoutElementSize(1).preferred; }
  LayoutRequest GetLayoutElementSize(int axis) override;

  Material* GetMaterial() const override;
  void Release() override;
  void ReadInPool(int index) override { ReadTextItem(Record<TextItem>(index)); }
  void OnAwakeInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;

 protected:
  /// A layout on its way into a mesh.
  struct Layout {
    const TextGenerator& generator;
    /// Equal for equal vertices; 0 if they are not shared.
    int verticesId = 0;
    float unitsPerPixel = 1;
    Vector2 roundingOffset;
  };

  void ReadTextItem(const TextItem& item);
  /// `laidOutText`, which a read fills in only when it is first asked for: a text that the clip hides is not laid
  /// out until it shows.
  const std::u16string& LaidOut() const;
  /// Takes scale, pivot and colour from the text as it is now.
  void PrepareSettings(Vector2 extents);
  /// The node's size, or a roomy one while it has none.
  Vector2 MeasuringExtents() const;

  /// Adds what tells this text's mesh from others of the same layout. False if it cannot be shared.
  virtual bool AddMeshIdentifier(RGUIGraphicMeshIdentifier&) const { return true; }
  virtual void WriteMesh(RGUIVertexStream& stream, const Layout& layout);
  /// Runs in every mesh build, whether the mesh is written or shared.
  virtual void OnLaidOut(const Layout&) {}
  /// All that was measured so far was measured without a font.
  virtual void OnFirstFont() { SetLayoutDirty(); }

  std::string text;
  mutable std::u16string laidOutText;
  TextGenerationSettings settings;

 private:
  template <class T>
  void SetSetting(T& setting, T value) {
    if (std::exchange(setting, value) != value) SetVertexDirty();
  }

  bool UpdateMesh() final;
  /// Wrapped and truncated lines stay in the rectangle; mesh modifiers move them by a little.
  bool MeshStaysInRect() const override {
    return settings.horizontalOverflow == HorizontalWrapMode::Wrap &&
           settings.verticalOverflow == VerticalWrapMode::Truncate;
  }
  void UpdateMaterial() final;
  void BuildMesh(const Layout& layout);
  SharedMesh TryUseSharedMesh(const Layout& layout);
  void TakeFont(Font& font);
  /// Of its generator, its font and its place among the texts that wait for one.
  void LetGo();
  TextGeneratorItem& HeldGenerator();

  std::string_view fontAssetName_;
  Ref<TextGeneratorItem> textGenerator_;
  bool isUseCacheTextGenerator_ = true;
  int cacheSettingChangeCount_ = 0;
  /// `laidOutText` lags behind `text`, which a read set.
  mutable bool isLaidOutStale_ = false;
};

}  // namespace Quorvel
