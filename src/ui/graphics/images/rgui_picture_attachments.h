#pragma once

#include "entity/components/rgui_com.h"
#include "pools/interface/image_attach_logic.h"
#include "pools/interface/raw_image_attach_logic.h"
#include "pools/interface/sprite_attach_logic.h"

namespace Quorvel {

class RGUIImage;
class RGUIRawImage;

struct ImageAttachItem {
  AssetNames sprite;
  AliasAtlasType useAliasAtlasType = AliasAtlasType::None;

  void Describe(RecordFields& f);
  /// What either kind of attachment takes from the record.
  void ApplyTo(ImageAttachLogic& attach) const;
  void ToClassic(ClassicNode& node) const;
};

/// Gives the image or circle image of its node a sprite of an atlas, and holds that while it is enabled.
class RGUIImageAttach final : public RGUICom, public ImageAttachLogic {
  ENGINE_OBJECT(RGUIImageAttach, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  RGUIImageAttach() : ImageAttachLogic(*this, AttachShell::Entity) {}

  void Release() override;
  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override { Activate(); }
  void OnDisableInNodeTree() override { Deactivate(); }
  void OnDestroyInNodeTree() override { Dispose(); }

 private:
  bool HasTarget() const override { return static_cast<bool>(image_); }
  void FindTarget(TargetSearch when) override;
  void SetTargetHidden(bool hidden) override;
  void SetTargetEnabled(bool enabled) override;
  Sprite* TargetSprite() const override;
  void SetTargetSprite(Sprite* sprite) override;
  void SetTargetNativeSize() override;
  bool HidesWithoutNames() const override;

  Ref<RGUIImage> image_;
};

/// The image attachments that wait for their sprite.
class RGUIImageAttachs {
 public:
  /// Once per run of the loading block.
  static void Update() { ImageAttachLogic::UpdateSet(AttachShell::Entity).Update(); }
  static void OnGameStop() { ImageAttachLogic::UpdateSet(AttachShell::Entity).Clear(); }
};

struct RawImageAttachItem {
  static constexpr std::string_view kPoolName = "RGUIRawImageAttachDatas";

  AssetNames texture;
  bool isSyncLoad = false;
  /// Only the classic attachment acts on these two.
  bool isResolutionImageAdapter = false;
  bool isLimitScale = false;

  void Describe(RecordFields& f);
  /// What either kind of attachment takes from the record.
  void ApplyTo(RawImageAttachLogic& attach) const;
  void ToClassic(ClassicNode& node) const;
};

/// Gives the raw image or circle raw image of its node a texture, and holds that while it is enabled.
class RGUIRawImageAttach final : public RGUICom, public RawImageAttachLogic {
  ENGINE_OBJECT(RGUIRawImageAttach, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  RGUIRawImageAttach() : RawImageAttachLogic(*this, AttachShell::Entity) {}

  void Release() override;
  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override { Activate(); }
  void OnDisableInNodeTree() override { Deactivate(); }
  void OnDestroyInNodeTree() override { Dispose(); }

 private:
  bool HasTarget() const override { return static_cast<bool>(rawImage_); }
  void FindTarget(TargetSearch when) override;
  void SetTargetHidden(bool hidden) override;
  void SetTargetEnabled(bool enabled) override;
  Texture* TargetTexture() const override;
  void SetTargetTexture(Texture* texture) override;
  Material* TargetOwnMaterial() const override;

  Ref<RGUIRawImage> rawImage_;
};

/// The raw image attachments that wait for their texture.
class RGUIRawImageAttachs {
 public:
  /// Once per run of the loading block.
  static void Update() { RawImageAttachLogic::UpdateSet(AttachShell::Entity).Update(); }
  static void OnGameStop() { RawImageAttachLogic::UpdateSet(AttachShell::Entity).Clear(); }
};

struct SpriteAttachItem {
  int32_t guidStrId = 0;
  int32_t materialId = 0;
  bool useAtlas = false;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Gives the image of its node, or else its sprite renderer, a sprite by asset identifier. Both get its material.
class RGUISpriteAttach final : public RGUICom, public SpriteAttachLogic {
  ENGINE_OBJECT(RGUISpriteAttach, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override { TryGetSprite(false); }

 private:
  void ShowSprite(Sprite* sprite) override;

  int32_t materialId_ = 0;
  bool holdsMaterial_ = false;
};

}  // namespace Quorvel
