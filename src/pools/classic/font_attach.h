#pragma once

#include "platform/objects/component.h"
#include "pools/interface/font_loader.h"

namespace Engine {
class Text;
}

namespace Quorvel {

/// Beside a text of a classic window: names the kind of font that it needs.
class FontAttach final : public Component {
  ENGINE_OBJECT(FontAttach, Component);

 public:
  void Describe(Fields& f) override;

  FontType fontType = FontType::DefaultTTF;

 private:
  void OnEnable() override;
  void OnDisable() override;

  /// Not set while disabled.
  Ref<Text> servedText_;
};

/// The font loader of the classic windows.
class FontAttachs {
 public:
  static FontLoader& Loader();
  static void OnGameStop() { Loader().OnGameStop(); }
};

}  // namespace Quorvel
