#pragma once

#include "velmora/audio/audio_item.h"
#include "velmora/core/asset_id.h"
#include "velmora/core/singletons.h"

namespace Velmora {

/// The process-wide player: it owns a source pool and runs the controllers of what it plays until they end.
class AudioManager : public EngineSingleton<AudioManager> {
  ENGINE_OBJECT(AudioManager, Behaviour);

 public:
  /// At the world origin, at a position, or following a transform. The dummy, with an assertion, for no item.
  static std::shared_ptr<IAudioPlayer> Play(AudioItem* item);
  static std::shared_ptr<IAudioPlayer> Play(AudioItem* item, Vector3 position);
  static std::shared_ptr<IAudioPlayer> Play(AudioItem* item, Transform* transform);

  // Sounds that nobody follows are not played: every form does nothing.
  static void PlayAndForget(AudioItem*) {}
  static void PlayAndForget(AudioItem*, Vector3) {}
  static void PlayAndForget(std::string_view, std::string_view) {}
  static void PlayAndForget(const AssetID&) {}
  static void PlayAndForget(std::string_view, std::string_view, Transform*) {}
  static void PlayAndForget(const AssetID&, Transform*) {}

  static void StopAll();

  size_t ControllerCount() const { return controllers_.size(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  static std::shared_ptr<IAudioPlayer> Play(AudioItem* item, Vector3 position, Transform* transform);

  std::shared_ptr<AudioSourcePool> sourcePool_;
  std::vector<AudioController> controllers_;
};

}  // namespace Velmora
