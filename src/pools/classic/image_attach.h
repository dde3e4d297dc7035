#pragma once

#include "pools/classic/ui_data_attach.h"
#include "pools/interface/image_attach_logic.h"

namespace Engine {
class Image;
}

namespace Quorvel {

/// Beside an image of a classic window: names its sprite, and holds it while enabled.
class ImageAttach final : public Component, public ImageAttachLogic {
  ENGINE_OBJECT(ImageAttach, Component);

 public:
  ImageAttach();

  void Describe(Fields& f) override;

 private:
  void OnEnable() override { Activate(); }
  void OnDisable() override { Deactivate(); }
  void OnDestroy() override { Dispose(); }

  void ReadNames() override { names_.TryReadData(bundleName_, assetName_); }
  bool HasTarget() const override { return static_cast<bool>(image_); }
  bool HasInterfaceData() const override { return static_cast<bool>(names_.uiData); }
  void FindTarget(TargetSearch when) override;
  void SetTargetHidden(bool hidden) override;
  void SetTargetEnabled(bool enabled) override;
  Sprite* TargetSprite() const override;
  void SetTargetSprite(Sprite* sprite) override;
  void SetTargetNativeSize() override;

  UIDataNames names_;
  Ref<Image> image_;
};

/// The classic image attachments that wait for their sprite.
class ImageAttachs {
 public:
  /// Once per run of the loading block.
  static void Update() { ImageAttachLogic::UpdateSet(AttachShell::Classic).Update(); }
  static void OnGameStop() { ImageAttachLogic::UpdateSet(AttachShell::Classic).Clear(); }
};

}  // namespace Quorvel
