#pragma once

#include "pools/classic/ui_data_attach.h"
#include "pools/interface/raw_image_attach_logic.h"

namespace Engine {
class RawImage;
}

namespace Quorvel {

/// Beside or above a raw image of a classic window: names its texture, and holds it while enabled.
class RawImageAttach final : public Component, public RawImageAttachLogic {
  ENGINE_OBJECT(RawImageAttach, Component);

 public:
  RawImageAttach();

  void Describe(Fields& f) override;

  /// Scales the raw image to cover this object's rectangle; down as well as up only with `isLimitScale`.
  bool isResolutionImageAdapter = false;
  bool isLimitScale = false;
  /// If it is not set, the one on this object.
  Ref<RawImage> rawImage;

 private:
  void OnEnable() override { Activate(); }
  void OnDisable() override { Deactivate(); }
  void OnDestroy() override { Dispose(); }

  void ReadNames() override { names_.TryReadData(bundleName_, assetName_); }
  bool HasTarget() const override { return static_cast<bool>(rawImage); }
  void FindTarget(TargetSearch when) override;
  void SetTargetHidden(bool hidden) override;
  void SetTargetEnabled(bool enabled) override;
  Texture* TargetTexture() const override;
  void SetTargetTexture(Texture* texture) override;
  Material* TargetOwnMaterial() const override;
  void OnTextureApplied(Texture& texture) override;

  void TryAdaptResolution();

  UIDataNames names_;
};

/// The classic raw image attachments that wait for their texture.
class RawImageAttachs {
 public:
  /// Once per run of the loading block.
  static void Update() { RawImageAttachLogic::UpdateSet(AttachShell::Classic).Update(); }
  static void OnGameStop() { RawImageAttachLogic::UpdateSet(AttachShell::Classic).Clear(); }
};

}  // namespace Quorvel
