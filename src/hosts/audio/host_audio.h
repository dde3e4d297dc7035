#pragma once

#include "hosts/audio/mini_game_audio.h"

namespace Quorvel {

/// The audio players of all hosts, and which of them a request goes to. They all exist, whatever the host.
/// `WebGLWebAudio` serves the hosts that have none here.
class HostAudio {
 public:
  static MiniGameAudio WebGLWXAudio, WebGLJDAudio, WebGLBiliGameAudio, WebGLKwaiAudio, WebGLMgcAudio;
  static HostAudioPlayer WebGLAlipayAudio, WebGLByteGameAudio;
  static IdleAudioPlayer WebGLHWQuickAudio, WebGLOPPOAudio, WebGLQGAudio, WebGLXIAOMIAudio;

  // These reach every player that has anything to do.
  static void Initialize();
  /// Every player but the two that update late, then the web player.
  static void Update();
  /// Those two, later in the frame.
  static void UpdateLate();
  static void OnGameStop();

  /// The player of the present host.
  static HostAudioPlayer& Current();
  /// The player that the bridge table plays on. It knows fewer hosts.
  static HostAudioPlayer& ForBridge();
  /// Hands the start-up setting to the one player that gets it on this host.
  static void SetAudioSetting(const WebGLWXAudioSetting& setting);
};

}  // namespace Quorvel
