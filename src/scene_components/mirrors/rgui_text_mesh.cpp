/*
 * Fills the TextMesh of a pooled game object from a text record and gives it its font later.
 * NoneReadInPool and ReadInPool find the TextMesh and write the record's values; ReadInPool also
 * keeps the font's name, which OnAwakeInNodeTree looks up in the font bundle. Release gives back
 * the hold on that bundle.
 */
#include "scene_components/mirrors/rgui_text_mesh.h"

#include "entity/data/classic_node.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/canvas/text/font.h"

namespace Quorvel {

void TextMeshItem::Describe(RecordFields& f) {
  f.StringId("text", text);
  f.Field("offsetZ", offsetZ);
  f.Field("characterSize", characterSize);
  f.Field("lineSpacing", lineSpacing);
  f.Field("tabSize", tabSize);
  f.Enum("anchor", anchor,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"});
  f.Enum("alignment", alignment, {"Left", "Center", "Right"});
  f.Field("fontSize", fontSize);
  f.Enum("fontStyle", fontStyle, {"Normal", "Bold", "Italic", "BoldAndItalic"});
  f.Field("richText", richText);
  f.StringId("font", fontName);
}

void TextMeshItem::ApplyTo(TextMesh& textMesh) const {
  textMesh.SetText(text);
  textMesh.offsetZ = offsetZ;
  textMesh.characterSize = characterSize;
  textMesh.lineSpacing = lineSpacing;
  textMesh.anchor = anchor;
  textMesh.alignment = alignment;
  textMesh.tabSize = tabSize;
  textMesh.fontSize = fontSize;
  textMesh.fontStyle = fontStyle;
  textMesh.richText = richText;
}

// Without its font, which lies in a bundle of its own: a template depends on no other bundle.
void TextMeshItem::ToClassic(ClassicNode& node) const { ApplyTo(*node.GetObject().GetOrAddComponent<TextMesh>()); }

TextMesh& RGUITextMesh::TakeTextMesh() {
  textMesh_ = GetGameObject()->GetComponent<TextMesh>();
  if (!textMesh_) throw std::runtime_error("[RGUITextMesh] 对象没有TextMesh");
  return *textMesh_;
}

void RGUITextMesh::NoneReadInPool() {
  // A default record overwrites what an earlier use left: character size 1, tab size 4, rich text
  // on. TakeTextMesh also sets textMesh_, which the next line needs.
  TextMeshItem{}.ApplyTo(TakeTextMesh());
  textMesh_->SetFont(nullptr);
}

void RGUITextMesh::ReadInPool(int index) {
  const auto& item = Record<TextMeshItem>(index);
  item.ApplyTo(TakeTextMesh());
  fontAssetName_ = item.fontName;
}

void RGUITextMesh::OnAwakeInNodeTree() {
  if (fontAssetName_.empty() || !textMesh_) return;
  Archive* bundle = WebGLBundleCache::GetAssetBundle(kFontBundle);
  if (!bundle) return;
  // Noted before the font is looked up, so Release gives the bundle back even when it has no such
  // font.
  holdsBundle_ = true;
  if (auto* font = bundle->Load<Font>(fontAssetName_)) textMesh_->SetFont(font);
}

void RGUITextMesh::SetText(std::string_view text) {
  if (textMesh_) textMesh_->SetText(text);
}

void RGUITextMesh::Release() {
  // The exchange clears the flag, so a second Release does not give the bundle back twice.
  if (std::exchange(holdsBundle_, false)) WebGLBundleCache::ReleaseAssetBundle(kFontBundle);
  textMesh_ = nullptr;
  fontAssetName_.clear();
}

}  // namespace Quorvel
