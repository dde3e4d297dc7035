/*
 * Connects the attachments of classic windows to scripts and to stored data. One function names
 * the methods and the property that scripts may use, the other registers component types so that
 * archives can hold them. The two lists are independent: SpriteAttach and FontAttach, for example,
 * are registered for storage but not bound here.
 */
#include "pools/classic/attach_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_module.h"
#include "pools/classic/button_click_sound.h"
#include "pools/classic/font_attach.h"
#include "pools/classic/image_attach.h"
#include "pools/classic/image_font.h"
#include "pools/classic/main_camera_cull_ui.h"
#include "pools/classic/raw_image_attach.h"
#include "pools/classic/sprite_attach.h"

namespace Quorvel {

void BindPictureAttachments(ScriptModule& globals) {
  // Scripts go by the quoted names, so a C++ method can be renamed freely, while changing a string
  // breaks the scripts that use it.
  globals.Class<ImageAttach>("ImageAttach")
      .Method("LoadSprite", &ImageAttach::LoadSprite)
      .Method("LoadSpriteInId", &ImageAttach::LoadSpriteInId)
      .Method("LoadNativeSizeSpriteInId", &ImageAttach::LoadNativeSizeSpriteInId)
      .Method("SetUseAliasType", &ImageAttach::SetUseAliasType)
      .Method("SetImageEnabled", &ImageAttach::SetImageEnabled)
      .Method("Clear", &ImageAttach::Clear);

  globals.Class<RawImageAttach>("RawImageAttach")
      .Method("LoadTexture", &RawImageAttach::LoadTexture)
      .Method("LoadTextureInId", &RawImageAttach::LoadTextureInId)
      .Method("SetRenderingCallback", &RawImageAttach::SetRenderingCallback);

  // A script may assign no value at all; that is turned into an empty string, which clears the
  // text.
  globals.Class<ImageFont>("ImageFont")
      .Property("Text", &ImageFont::GetText,
                [](ImageFont& font, std::optional<std::string_view> value) { font.SetText(value.value_or("")); });

  globals.Class<MainCameraCullUI>("MainCameraCullUI")
      .Method("SetAllForceRenderingOff", &MainCameraCullUI::SetAllForceRenderingOff);
}

void RegisterPictureAttachmentTypes() {
  StoredTypes::Add<UIDataAttach, ImageAttach, RawImageAttach, SpriteAttach, FontAttach, MainCameraCullUI, ImageFont>();
  StoredTypes::Add<ButtonClickSound>();
}

}  // namespace Quorvel
