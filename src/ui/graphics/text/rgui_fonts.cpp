/*
 * Brings fonts to entity texts and rebuilds those texts when a font's texture changes. An awaking
 * RGUIFontAttach passes the text beside it to the shared loader, which answers through the
 * overrides of EntityFontLoader. Separately, the update tracker lists texts by font and listens to
 * the font's rebuild event, from Initialize until OnGameStop.
 */
#include "ui/graphics/text/rgui_fonts.h"

#include <unordered_map>

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "foundation/containers/singleton.h"
#include "platform/canvas/text/font.h"
#include "pools/classic/font_attach.h"
#include "ui/graphics/text/rgui_text.h"
#include "ui/graphics/text/rgui_text_generators.h"

namespace Quorvel {
namespace {

class EntityFontLoader final : public FontLoader, public Singleton<EntityFontLoader> {
  // The cast is unchecked. It holds because the calls in this file hand the loader nothing but
  // RGUIText.
  static RGUIText& AsText(Object& text) { return static_cast<RGUIText&>(text); }

  void SetFont(Object& text, Font* font) override { AsText(text).SetFont(font); }
  void SetHidden(Object& text, bool hidden) override {
    AsText(text).SetIsForceRenderingOff(hidden, ForceRenderingOffType::Attach);
  }
  void SetArtAtlas(Object& text, Texture& atlas) override { AsText(text).SetTexture(&atlas); }
  Ref<Font>& DefaultFont() override { return RGUICore::defaultFont; }
  void RebuildForFont(Font& font) override { RGUIFontUpdateTracker::RebuildForFont(font); }
};

// Its address also serves as the owner key under which the rebuild listener is added and removed.
std::unordered_map<Ref<Font>, RLinkedList<Ref<RGUIText>>> tracked;

}  // namespace

void FontAttachItem::Describe(RecordFields& f) {
  f.Enum("fontType", fontType, {"DefaultTTF", "ArtFont", "BuildinMinTTF", "MainSceneDefaultTTF"});
}

void FontAttachItem::ToClassic(ClassicNode& node) const { node.Add<FontAttach>().fontType = fontType; }

void RGUIFontAttach::OnAwakeInNodeTree() { RGUIFontAttachs::TryLoadFont(fontType, *this); }

void RGUIFontAttachs::TryLoadFont(RGUIFontType fontType, RGUIFontAttach& attach) {
  // A node without an RGUIText loads nothing.
  if (auto* text = Cast<RGUIText>(attach.node->comBlock->TryGetTextCom())) {
    EntityFontLoader::Instance().TryLoadFont(fontType, *text);
  }
}

void RGUIFontAttachs::UntrackFontDirty(RGUIText& text) { EntityFontLoader::Instance().UntrackFontDirty(text); }

void RGUIFontAttachs::OnGameStop() { EntityFontLoader::Instance().OnGameStop(); }

void RGUIFontUpdateTracker::Initialize() {
  // Drops an earlier subscription first, so that starting twice doesn't rebuild every text twice.
  OnGameStop();
  Font::TextureRebuilt().Add(RebuildForFont, &tracked);
}

void RGUIFontUpdateTracker::OnGameStop() {
  Font::TextureRebuilt().RemoveOwner(&tracked);
  tracked.clear();
}

void RGUIFontUpdateTracker::TrackFontRebuild(Ref<Font> font, RGUIText& text) {
  if (font) tracked[font].AddLast(&text);
}

void RGUIFontUpdateTracker::UntrackFontRebuild(Ref<Font> font, RGUIText& text) {
  // Uses find, as indexing would create an empty list for a font that was never tracked.
  if (const auto texts = tracked.find(font); texts != tracked.end()) texts->second.RemoveValue(&text);
}

void RGUIFontUpdateTracker::RebuildForFont(Font& font) {
  // Comes before the texts, so that they don't rebuild from generators that haven't heard of the
  // change.
  RGUITextGenerators::OnRebuildForFont();
  // The reference survives insertions into the map, so a text may start tracking another font
  // during the walk.
  RLinkedList<Ref<RGUIText>>& texts = tracked[&font];
  texts.Walk([&](auto* entry) {
    RGUIText* text = entry->Value.Get();
    // Entries whose text is gone are removed here, as the walk meets them.
    if (!text) return texts.Remove(entry);
    Guarded([text] { text->OnRebuildFont(); });
  });
}

void RGUIFontAttach::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kTypes[] = {"DefaultTTF", "ArtFont", "BuildinMinTTF", "MainSceneDefaultTTF", "TitleTTF"};
  rows.Enum("type", EnumName(kTypes, static_cast<int>(fontType)));
}

}  // namespace Quorvel
