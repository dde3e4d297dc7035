/*
 * Gets fonts for the texts of classic windows from a font loader shared through an interface.
 * FontAttach asks for its font when enabled and gives it back when disabled, and ClassicFontLoader
 * carries out the loader's orders on the widget.
 */
#include "pools/classic/font_attach.h"

#include "foundation/containers/singleton.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

class ClassicFontLoader final : public FontLoader, public Singleton<ClassicFontLoader> {
  // The cast is unchecked: the objects that reach this loader must be Text, as the one passed by
  // OnEnable is.
  static Text& AsText(Object& text) { return static_cast<Text&>(text); }

  void SetFont(Object& text, Font* font) override {
    AsText(text).SetFont(font);
    AsText(text).SetAllDirty();
  }
  void SetHidden(Object& text, bool hidden) override { AsText(text).SetIsForceRenderingOff(hidden); }
  void SetArtAtlas(Object& text, Texture&) override { AsText(text).SetAllDirty(); }
  Ref<Font>& DefaultFont() override { return FontData::defaultFont; }
  void RebuildForFont(Font& font) override { Text::RebuildForFont(font); }
};

}  // namespace

FontLoader& FontAttachs::Loader() { return ClassicFontLoader::Instance(); }

void FontAttach::Describe(Fields& f) {
  f.Enum("fontType", fontType, {"DefaultTTF", "ArtFont", "BuildinMinTTF", "MainSceneDefaultTTF", "TitleTTF"});
}

void FontAttach::OnEnable() {
  servedText_ = GetObject().GetComponent<Text>();
  if (servedText_) FontAttachs::Loader().TryLoadFont(fontType, *servedText_);
}

// The text may have been destroyed first; its share of the title font is given back all the same.
void FontAttach::OnDisable() {
  // The member is emptied first, so a second disable releases nothing. IsSet is asked instead of a
  // plain test because a destroyed text must still pass.
  const Ref<Text> text = std::exchange(servedText_, nullptr);
  if (text.IsSet()) FontAttachs::Loader().TryReleaseFont(fontType, text);
}

}  // namespace Quorvel
