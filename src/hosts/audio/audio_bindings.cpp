/*
 * Exposes the audio players to scripts, one script module per player. The helpers are layered:
 * `BindPlaying` adds the calls that play and stop sounds, `BindIdle` adds the handle class,
 * `BindDriven` the set-up and per-frame calls, and `BindMiniGame` the time-out ratio.
 * `BindHostAudio` picks the layer that the type of each player can support, while the web player
 * goes straight to `BindPlaying` with a handle class of its own.
 */
#include "hosts/audio/host_audio.h"
#include "hosts/audio/web_audio.h"
#include "hosts/host_bindings.h"
#include "loading/tables/string_pool.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

using EndCallback = HostAudioPlayer::EndCallback;

// Turns a player object into a function that returns it, because `BindPlaying` reaches its player
// by calling `Player()`. That way it takes these objects and `Web::Instance` alike.
template <auto& kPlayer>
auto& Fixed() {
  return kPlayer;
}

/// What the scripts can call on every player. A handle reaches them as a `Handle`.
template <auto Player, class Handle = IAudioHandler>
ScriptModule BindPlaying(ScriptModule module) {
  // Shared by the two clip functions below, which can use it without a capture because it is
  // static. The cast is not checked at run time, so `Handle` must be a type that this player's
  // handles really have; a null handle stays null.
  static constexpr auto play = [](const std::string& path, bool isLoop, EndCallback onEnd) {
    return std::static_pointer_cast<Handle>(Player().PlayAudioClip(path, isLoop, std::move(onEnd)));
  };
  return module.Function("SetVolume", [](float volume, bool isBgm) { Player().SetVolume(volume, isBgm); })
      .Function("PlayBgm", [](const std::string& path) { Player().PlayBgm(path); })
      .Function("PlayBgmInId", [](int pathId) { Player().PlayBgm(StringPool::IdToLuaString(pathId)); })
      .Function("StopBgm", [] { Player().StopBgm(); })
      .Function("PlayAudioClip", play)
      .Function("PlayAudioClipInId",
                [](int pathId, bool isLoop, EndCallback onEnd) {
                  return play(StringPool::IdToLuaString(pathId), isLoop, std::move(onEnd));
                })
      .Function("StopAudioClip", [](const IAudioHandler* handle) { Player().StopAudioClip(handle); });
}

template <auto& kPlayer>
ScriptModule BindIdle(ScriptModule module) {
  module.Class<IAudioHandler>("ClipItem");
  return BindPlaying<Fixed<kPlayer>>(module);
}

/// What the start-up root drives. One player leaves Initialize to the root alone.
template <auto& kPlayer, bool kScriptsInitialize = true>
ScriptModule BindDriven(ScriptModule module) {
  BindIdle<kPlayer>(module)
      .Function("OnGameStop", [] { kPlayer.OnGameStop(); })
      .Function("Update", [] { kPlayer.Update(); })
      .Function("SetAudioSetting", [](const WebGLWXAudioSetting& setting) { kPlayer.SetAudioSetting(setting); });
  // With `false` the entry is left out at compile time, so the module gets no Initialize from
  // here.
  if constexpr (kScriptsInitialize) module.Function("Initialize", [] { kPlayer.Initialize(); });
  return module;
}

template <auto& kPlayer, bool kScriptsInitialize = true>
ScriptModule BindMiniGame(ScriptModule module) {
  return BindDriven<kPlayer, kScriptsInitialize>(module).Function(
      "SetTimeoutEndTimeLengthRatio", [](float value) { kPlayer.SetTimeoutEndTimeLengthRatio(value); });
}

void BindWebAudio(ScriptModule& globals) {
  using Web = WebGLWebAudio;
  // Registered on the globals, not inside the module. It names `IAudioHandler` as its base because
  // StopAudioClip takes that type.
  globals.Class<Web::AudioSourceItem, IAudioHandler>("AudioSourceItem")
      .Method("IsPlayError", &Web::AudioSourceItem::IsPlayError);
  BindPlaying<Web::Instance, Web::AudioSourceItem>(globals.Module("WebGLWebAudio"))
      .Function("Initialize", [] { Web::Instance().Initialize(); })
      .Function("SetAudioSetting", [](const WebGLWXAudioSetting& setting) { Web::Instance().SetAudioSetting(setting); })
      .Constant("UseCache", Web::UseCache);
}

}  // namespace

void BindHostAudio(ScriptModule& globals) {
  using Audio = HostAudio;
  // The SetAudioSetting functions of the modules below take this class as their argument.
  globals.Class<WebGLWXAudioSetting>("WebGLWXAudioSetting");
  BindMiniGame<Audio::WebGLWXAudio>(globals.Module("WebGLWXAudio"));
  BindMiniGame<Audio::WebGLJDAudio>(globals.Module("WebGLJDAudio"));
  BindMiniGame<Audio::WebGLBiliGameAudio>(globals.Module("WebGLBiliGameAudio"));
  BindMiniGame<Audio::WebGLKwaiAudio>(globals.Module("WebGLKwaiAudio"));
  // The two counts are bound by address, so they are the very fields that the player compares its
  // clip count with. `OnGameStop` puts both back to their starting values.
  BindMiniGame<Audio::WebGLMgcAudio, false>(globals.Module("WebGLMgcAudio"))
      .Variable("maxWarmingTotalAudioClipCount", &Audio::WebGLMgcAudio.maxWarmingTotalAudioClipCount)
      .Variable("minWarmingTotalAudioClipCount", &Audio::WebGLMgcAudio.minWarmingTotalAudioClipCount);
  // This player and the next are plain `HostAudioPlayer` objects, so their calls do nothing and
  // PlayAudioClip gives null. They have no SetTimeoutEndTimeLengthRatio, which is why
  // `BindMiniGame` would not compile for them.
  BindDriven<Audio::WebGLByteGameAudio>(globals.Module("WebGLByteGameAudio"));
  BindDriven<Audio::WebGLAlipayAudio>(globals.Module("WebGLAlipayAudio"));
  BindIdle<Audio::WebGLHWQuickAudio>(globals.Module("WebGLHWQuickAudio"));
  BindIdle<Audio::WebGLXIAOMIAudio>(globals.Module("WebGLXIAOMIAudio"));
  BindIdle<Audio::WebGLQGAudio>(globals.Module("WebGLQGAudio"));
  BindIdle<Audio::WebGLOPPOAudio>(globals.Module("WebGLOPPOAudio"));
  BindWebAudio(globals);
}

}  // namespace Quorvel
