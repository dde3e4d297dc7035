#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/behaviour.h"
#include "widgets/graphics/graphic.h"

namespace Engine {
class FlowLayoutGroup2;
class Text;
}  // namespace Engine

namespace Velmora {

/// Lays a line of rich text and objects (buttons, icons) into the flow layout group on its object: the text is cut into
/// items no wider than what is left of the current row, and line feeds become fillers that take the rest of their row.
/// A markup tag open at a cut is closed in the one item and opened again in the next. Items and fillers are pooled
/// for all groups once a pool parent is set.
class RichTextGroup2 : public Behaviour {
  ENGINE_OBJECT(RichTextGroup2, Behaviour);

 public:
  static constexpr std::string_view kTextItemName = "RichTextItem";
  static constexpr std::string_view kNewLineName = "RichTextNewLine";
  /// Each pool keeps at most this many objects; the rest are destroyed.
  static constexpr int kPoolLimit = 30;

  /// Pooling is on while a pool parent is set. `backPool` takes each other child of a cleared group.
  static void SetPool(Transform* parent, std::function<void(SceneObject*)> backPool);
  /// Forgets the pools without destroying what they hold.
  static void ClearPool();
  /// Pools or disposes of every object of the list, and empties it. Does nothing without a pool parent.
  static void PushPool(std::vector<Ref<SceneObject>>& objects);
  /// A pooled object of that kind, active and at the parent's origin; null for an empty pool or any other kind.
  static SceneObject* PopPool(std::string_view kind);
  static int TextItemCacheCount() { return static_cast<int>(TextCache().size()); }
  static int NewLineCacheCount() { return static_cast<int>(NewLineCache().size()); }

  void AddText(std::string_view text);
  void AddObject(SceneObject* object);
  void AddNewLine();
  void Clear();

  /// `startWidth` plus the advance of every character of the text outside markup tags.
  float GetTextBtnWidth(Text* text, float startWidth) const;
  void UpdateRowLastWidth(float width);
  /// Kept for scripts that call it; the flow layout group does the layout.
  void UpdateLayout() {}

  const std::vector<Ref<SceneObject>>& Children() const { return childrens_; }
  float LastRowWidth() const { return lastRowWidth_; }

  void Describe(Fields& f) override;

  /// The text whose font, size, style, alignment and size the items copy.
  Ref<Text> textPrefab;

 private:
  static std::vector<Ref<SceneObject>>& TextCache();
  static std::vector<Ref<SceneObject>>& NewLineCache();

  FlowLayoutGroup2* FlowLayout();
  void AddTextObject(std::u16string_view text, float width);
  /// The advance of a character at the template's size and style; logs a character that the font lacks.
  float Advance(const Text& text, char32_t character) const;

  Ref<FlowLayoutGroup2> flowLayout_;
  std::vector<Ref<SceneObject>> childrens_;
  float lastRowWidth_ = 0;
};

/// Draws its graphic with a copy of the graphic's material that has the interface clip keyword on.
class UIClipModifier : public BaseMaterialEffect {
  ENGINE_OBJECT(UIClipModifier, BaseMaterialEffect);

 public:
  static constexpr std::string_view kKeyword = "ENABLE_UI_CLIP";

  Material* GetModifiedMaterial(Material* base) override;

 protected:
  void OnDestroy() override;

 private:
  /// The copy handed out last; the graphic asks again whenever its material is rebuilt, and the old copy goes then.
  Ref<Material> copy_;
};

}  // namespace Velmora
