#pragma once

#include "platform/objects/behaviour.h"
#include "pools/interface/sprite_attach_logic.h"

namespace Quorvel {

/// Gives the image of its object, or else its sprite renderer, a sprite by asset identifier. Both get its material.
class SpriteAttach final : public Behaviour, public SpriteAttachLogic {
  ENGINE_OBJECT(SpriteAttach, Behaviour);

 public:
  /// By the ids of the scripts' strings.
  void LoadSprite(int32_t bundleNameId, int32_t assetNameId, bool useAtlas);
  /// For stored data, before its object is first active.
  void SetMaterialId(int32_t materialId) { materialId_ = materialId; }

  void Describe(Fields& f) override;

 private:
  void OnCreate() override;
  void OnEnable() override { Activate(); }
  void OnUpdate() override { TryGetSprite(false); }
  void OnDisable() override { TryReleaseSprite(); }
  void OnDestroy() override;

  void ShowSprite(Sprite* sprite) override;

  int32_t materialId_ = 0;
  bool holdsMaterial_ = false;
};

}  // namespace Quorvel
