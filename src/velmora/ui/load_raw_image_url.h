#pragma once

#include <string>

#include "platform/objects/behaviour.h"

namespace Engine {
class RawImage;
class Texture2D;
}  // namespace Engine

namespace Velmora {

/// Shows in the raw image of its object the picture at `url`: a local file path, read at once, or an http, https or
/// file address, downloaded over frames on the scheduler, so that a download goes on while the component is disabled.
/// Nothing is cached or retried; a newer address wins over a download that is still on its way.
class LoadRawImageURL : public Behaviour {
  ENGINE_OBJECT(LoadRawImageURL, Behaviour);

 public:
  const std::string& URL() const { return url_; }
  /// An equal value does nothing; an empty one is only kept, and the picture stays.
  void SetURL(const std::string& url);
  bool AutoFitNativeSize() const { return autoFitNativeSize_; }
  void SetAutoFitNativeSize(bool on) { autoFitNativeSize_ = on; }
  bool AutoUpdateAspectRatio() const { return autoUpdateAspectRatio_; }
  void SetAutoUpdateAspectRatio(bool on) { autoUpdateAspectRatio_ = on; }
  bool AutoDisable() const { return autoDisable_; }
  void SetAutoDisable(bool on) { autoDisable_ = on; }

  /// Loads `address`. An address of any scheme but http, https and file is refused with a logged error, and so is a
  /// local file that cannot be read; neither changes the picture.
  void ChangeURL(const std::string& address);

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static Routine ChangeURLNetwork(Ref<LoadRawImageURL> self, std::string address);
  void ShowNothing();
  void ShowPicture(Texture2D& texture);
  /// Every picture is a texture of its own, made here; the one shown before `shown` is destroyed, so that changing
  /// the address again and again does not pile up textures that nothing draws.
  void ForgetMadeTexture(Texture2D* shown);

  std::string url_;
  bool autoFitNativeSize_ = false;
  /// Feeds the picture's width over height to the aspect-ratio fitter beside the raw image.
  bool autoUpdateAspectRatio_ = false;
  bool autoDisable_ = true;
  Ref<RawImage> rawImage_;
  Ref<Texture2D> made_;
};

}  // namespace Velmora
