#pragma once

#include "pools/interface/picture_attach_logic.h"

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace Quorvel {

/// Gives a raw image a texture of the texture pool.
class RawImageAttachLogic : public PictureAttachLogic {
 public:
  using RenderingCallback = std::function<void(const std::string& key)>;

  static AttachUpdateSet& UpdateSet(AttachShell shell);

  /// The raw image keeps its old texture until the new one is there. A completion that was still pending is dropped.
  void LoadTexture(std::string_view bundleName, std::string_view assetName, Completion loadComplete);
  /// The same by ids of the string pool.
  void LoadTextureInId(int32_t bundleNameId, int32_t assetNameId, Completion loadComplete);
  /// The callback is told the key whenever the raw image starts to show a texture.
  void SetRenderingCallback(RenderingCallback callback, std::string_view key);
  /// Lets the texture go, and forgets a pending completion and the names that a script gave.
  void Clear();
  void SetIsSyncLoad(bool value) { isSyncLoad_ = value; }

 protected:
  using PictureAttachLogic::PictureAttachLogic;
  ~RawImageAttachLogic() = default;

  /// For the enable hook, once the names are filled in.
  void Activate();
  /// For the destroy hook.
  void Dispose();
  /// Back to the state of a new one, for a pooled component.
  void Reset();

  virtual Texture* TargetTexture() const = 0;
  virtual void SetTargetTexture(Texture* texture) = 0;
  /// Null while the raw image draws with the default material.
  virtual Material* TargetOwnMaterial() const = 0;
  /// The loaded texture has been applied, and the rendering callback is next.
  virtual void OnTextureApplied(Texture& /*texture*/) {}

  /// Loads at UIRenderSync instead of UIRawImage.
  bool isSyncLoad_ = false;

 private:
  AttachUpdateSet& GetUpdateSet() const final { return UpdateSet(shell_); }
  Object* TryGetPicture() final;
  Object* TryGetOrLoadPicture() final;
  bool IsPictureInPool() const final;
  bool TryLoadPicture() final;
  void WithdrawRequest() final;
  void ReleasePicture() final;
  bool TryShowInterimPicture() final;
  void ShowPicture(Object& picture, bool isHeld) final;

  void TellRenderingCallback();

  RenderingCallback renderingCallback_;
  std::string callbackKey_;
};

}  // namespace Quorvel
