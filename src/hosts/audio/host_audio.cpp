/*
 * Creates the players of all hosts and sends each request to the right one by way of a table.
 * `Choose` picks a single player for the present host and falls back to the web player, while
 * `Drive` runs a step on every player in the table and then on the web player. The per-frame step
 * is split between `Update` and `UpdateLate`.
 */
#include "hosts/audio/host_audio.h"

#include "foundation/tables/host_choice.h"
#include "hosts/audio/web_audio.h"

namespace Quorvel {

MiniGameAudio HostAudio::WebGLWXAudio({.logsMissingRecordOnce = true, .logTag = "WebGLWxAudio"});
MiniGameAudio HostAudio::WebGLJDAudio({.logTag = "WebGLJDAudio"});
MiniGameAudio HostAudio::WebGLBiliGameAudio({.limit = AudioMix::Limit::Always, .logTag = "WebGLBiliGameAudio"});
MiniGameAudio HostAudio::WebGLKwaiAudio({.limit = AudioMix::Limit::Always, .logTag = "WebGLKwaiAudio"});
MiniGameAudio HostAudio::WebGLMgcAudio(MiniGameAudio::Traits{});
HostAudioPlayer HostAudio::WebGLAlipayAudio, HostAudio::WebGLByteGameAudio;
IdleAudioPlayer HostAudio::WebGLHWQuickAudio, HostAudio::WebGLOPPOAudio, HostAudio::WebGLQGAudio,
    HostAudio::WebGLXIAOMIAudio;

namespace {

/// A host's own player, and who besides the components turns to it rather than to the web player.
struct Route {
  WebGLPlatType host;
  HostAudioPlayer* player;
  // Whether the start-up setting goes to this player; otherwise the web player gets it.
  bool getsSetting = false;
  bool servesBridge = false;
  /// Its step comes late in the frame, after the asset pools', where the other players' come early.
  bool updatesLate = false;
};

constexpr Route kRoutes[] = {
    {.host = WebGLPlatType::Weixin, .player = &HostAudio::WebGLWXAudio, .getsSetting = true, .servesBridge = true},
    {.host = WebGLPlatType::JD, .player = &HostAudio::WebGLJDAudio},
    {.host = WebGLPlatType::BiliGame, .player = &HostAudio::WebGLBiliGameAudio},
    {.host = WebGLPlatType::Kwai, .player = &HostAudio::WebGLKwaiAudio},
    {.host = WebGLPlatType::MGC, .player = &HostAudio::WebGLMgcAudio, .getsSetting = true},
    {.host = WebGLPlatType::HwQuick, .player = &HostAudio::WebGLHWQuickAudio, .servesBridge = true},
    {.host = WebGLPlatType::XIAOMI, .player = &HostAudio::WebGLXIAOMIAudio},
    {.host = WebGLPlatType::OPPO, .player = &HostAudio::WebGLOPPOAudio},
    {.host = WebGLPlatType::ByteGame,
     .player = &HostAudio::WebGLByteGameAudio,
     .getsSetting = true,
     .servesBridge = true,
     .updatesLate = true},
    {.host = WebGLPlatType::Alipay, .player = &HostAudio::WebGLAlipayAudio, .getsSetting = true, .updatesLate = true},
};

// `onlyIf` names a flag that the host's row must also have set; null accepts any row. On JD, for
// example, `Current` gives `WebGLJDAudio`, but `ForBridge` gives the web player because that row
// does not set `servesBridge`.
HostAudioPlayer& Choose(bool Route::*onlyIf = nullptr) {
  for (const Route& route : kRoutes) {
    if (route.host == HostChoice::platType && (!onlyIf || route.*onlyIf)) return *route.player;
  }
  return WebGLWebAudio::Instance();
}

// Runs on players of other hosts too. The step is virtual, and a player that does not override it
// does nothing.
void Drive(void (HostAudioPlayer::*step)()) {
  for (const Route& route : kRoutes) (route.player->*step)();
  (WebGLWebAudio::Instance().*step)();
}

}  // namespace

void HostAudio::Initialize() { Drive(&HostAudioPlayer::Initialize); }
void HostAudio::Update() {
  for (const Route& route : kRoutes) {
    if (!route.updatesLate) route.player->Update();
  }
  WebGLWebAudio::Instance().Update();
}

// Needed in every frame alongside `Update`, which passes over these rows; together they step each
// player once.
void HostAudio::UpdateLate() {
  for (const Route& route : kRoutes) {
    if (route.updatesLate) route.player->Update();
  }
}

void HostAudio::OnGameStop() { Drive(&HostAudioPlayer::OnGameStop); }

HostAudioPlayer& HostAudio::Current() { return Choose(); }
HostAudioPlayer& HostAudio::ForBridge() { return Choose(&Route::servesBridge); }

// On JD, BiliGame and Kwai this reaches the web player. Their own players can get a setting
// through the SetAudioSetting that scripts call.
void HostAudio::SetAudioSetting(const WebGLWXAudioSetting& setting) {
  Choose(&Route::getsSetting).SetAudioSetting(setting);
}

}  // namespace Quorvel
