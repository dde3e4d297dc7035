/*
 * Passes the engine's profiling hooks on to the profiling hub. One listener object without state
 * is put into ProfileHooks::listener by Install and taken out by Uninstall; between the two, each
 * hook becomes a direct call, either to the hub as a whole, to one profile taken from it, or to
 * the static socket profile. Where a profile wants a time or a frame number that the hook does not
 * carry, it is read here at the moment of the call.
 */
#include "profiling/hub_listener.h"

#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "profiling/profiles.h"
#include "profiling/profiles/content/bundle_profiles.h"
#include "profiling/profiles/content/loading_profiles.h"
#include "profiling/profiles/frame/memory_profile.h"
#include "profiling/profiles/game/error_log_profile.h"
#include "profiling/profiles/game/socket_profile.h"
#include "profiling/profiles/rendering/frame_debug_profile.h"
#include "profiling/profiles/rendering/render_info_profile.h"

namespace Quorvel {
namespace {

// Keeps no fields and filters nothing: whether an event counts is decided behind these calls. A
// new hook needs an override here before it can reach the hub.
class Forward final : public ProfileListener {
 public:
  // Begin and end are forwarded separately, and nothing here pairs them. If the listener is
  // installed between the two, the hub gets an end without its begin; if it is removed between
  // them, a begin without its end.
  void OnGameUpdateBegin() override { WebGLProfiles::OnGameUpdateBegin(); }
  void OnGameUpdateEnd() override { WebGLProfiles::OnGameUpdateEnd(); }
  void OnLuaUpdateBegin() override { WebGLProfiles::OnLuaUpdateBegin(); }
  void OnLuaUpdateEnd() override { WebGLProfiles::OnLuaUpdateEnd(); }
  void OnNetClientProcessReadBufferBegin() override { WebGLProfiles::OnNetClientProcessReadBufferBegin(); }
  void OnNetClientProcessReadBufferEnd() override { WebGLProfiles::OnNetClientProcessReadBufferEnd(); }
  void OnPipelineMonitorRenderBegin() override { WebGLProfiles::OnPipelineMonitorRenderBegin(); }
  void OnPipelineMonitorRenderEnd() override { WebGLProfiles::OnPipelineMonitorRenderEnd(); }
  // The hook gives a reference and the hub takes a pointer, so a camera that comes this way is not
  // null.
  void OnCameraRenderBegin(Engine::Camera& camera) override { WebGLProfiles::OnCameraRenderBegin(&camera); }
  // The host page's messages about a frame capture; the profile tests its own flag.
  void SetFrameDebugGLCmdNames(Text names) override {
    WebGLProfiles::Get<WebGLFrameDebugProfile>().SetFrameDebugGLCmdNames(names);
  }
  void OnCaptureFrameDebugCmdData(Text commands) override {
    WebGLProfiles::Get<WebGLFrameDebugProfile>().OnCaptureFrameDebugCmdData(commands);
  }

  void OnEnterGameScene() override { WebGLProfiles::OnEnterGameScene(); }
  void OnSceneFocusTransformChange(Engine::Transform* focus) override {
    // The focus is a pointer and goes on untested, so a null from the engine reaches the hub as
    // null.
    WebGLProfiles::OnSceneFocusTransformChange(focus);
  }
  void OnRoleLevelUp(int level) override { WebGLProfiles::OnRoleLevelUp(level); }
  void OnOtherEvent(Text eventName) override { WebGLProfiles::OnOtherEvent(eventName); }
  void OnLoadSceneBegin(Text sceneName) override { WebGLProfiles::OnLoadSceneBegin(sceneName); }
  void OnLoadSceneEnd(Text sceneName) override { WebGLProfiles::OnLoadSceneEnd(sceneName); }
  // Actors, and the effects below, are passed by reference, and nothing is kept here. Whatever the
  // hub remembers of them has to be dropped by the time the matching destroy hook returns.
  void OnActorEnable(IActorRender& actor) override { WebGLProfiles::OnActorEnable(actor); }
  void OnActorDisable(IActorRender& actor) override { WebGLProfiles::OnActorDisable(actor); }
  void OnActorDestroy(IActorRender& actor) override { WebGLProfiles::OnActorDestroy(actor); }
  void OnEffectEnable(ISrpEffect& effect) override { WebGLProfiles::OnEffectEnable(effect); }
  void OnEffectDisable(ISrpEffect& effect) override { WebGLProfiles::OnEffectDisable(effect); }
  void OnEffectDestroy(ISrpEffect& effect) override { WebGLProfiles::OnEffectDestroy(effect); }
  void RecordInfo(Text renderInfo) override { WebGLProfiles::Get<WebGLGLRenderInfoProfile>().RecordInfo(renderInfo); }

  // These go to their profile, which tests its own flag.
  void OnCacheAssetBundle(Text bundleName, int64_t bytes) override {
    // The hook brings a name and a size but no time, so the frame time is added here. The
    // unloading below is stamped from the same clock, which makes the two times comparable.
    WebGLProfiles::Get<WebGLABProfile>().OnCacheAssetBundle(bundleName, bytes, SRPTime::GetFrameTime());
  }
  // A use is passed on without a time, unlike the caching and the unloading of the same bundle.
  void OnUseBundle(Text bundleName) override { WebGLProfiles::Get<WebGLABProfile>().OnUseBundle(bundleName); }
  void OnUnloadAssetBundle(Text bundleName) override {
    WebGLProfiles::Get<WebGLABProfile>().OnUnloadAssetBundle(bundleName, SRPTime::GetFrameTime());
  }
  void OnLoadAsset(Text bundleName, Text assetName, Engine::Object* asset, int64_t bytes) override {
    // The asset pointer goes on untested, together with its bundle and asset names; OnUseAsset and
    // OnUnloadAsset name the asset by those two texts alone.
    WebGLProfiles::Get<WebGLAssetProfile>().OnLoadAsset(bundleName, assetName, asset, bytes, SRPTime::GetFrameTime());
  }
  void OnUseAsset(Text bundleName, Text assetName) override {
    WebGLProfiles::Get<WebGLAssetProfile>().OnUseAsset(bundleName, assetName);
  }
  // The socket profile's tables are static and locked: these may come from the clients' socket threads.
  void OnReqConnect(Text address) override { WebGLSocketProfile::OnReqConnect(address); }
  void OnSocketConnect(Text address) override { WebGLSocketProfile::OnSocketConnect(address); }
  void OnReqCloseSocket(Text address, Text reason) override { WebGLSocketProfile::OnReqCloseSocket(address, reason); }
  void OnSocketClose(Text address, Text status, Text reason) override {
    WebGLSocketProfile::OnSocketClose(address, status, reason);
  }
  void OnSocketError(Text address, Text error) override { WebGLSocketProfile::OnSocketError(address, error); }
  // Only the message's number and its size in bytes cross over, not its content, so the network
  // code's buffer need not outlive the call.
  void OnSendMsg(uint16_t messageId, int bytes) override { WebGLSocketProfile::OnSendMsg(messageId, bytes); }
  void OnReceiveMsg(uint16_t messageId, int bytes) override { WebGLSocketProfile::OnReceiveMsg(messageId, bytes); }

  // The one hook that gives an answer. The engine can ask it before it puts a log text together,
  // because AddMemoryLog below forwards its text without asking.
  bool IsMemoryProfileOpen() const override { return WebGLProfiles::Get<WebGLMemoryProfile>().IsOpen(); }
  void AddMemoryLog(Text log) override { WebGLProfiles::Get<WebGLMemoryProfile>().AddMemoryLog(log); }

  void ConsoleErrorLog(Text error) override { WebGLProfiles::Get<WebGLErrorLogProfile>().ConsoleErrorLog(error); }
  void OnDownloadStart(Text name, int framesWaited, LoadPriority priority) override {
    WebGLProfiles::Get<WebGLDownloadProfile>().OnDownloadStart(name, framesWaited, priority, SRPTime::GetFrameTime());
  }
  void OnDownloadComplete(Text name, int64_t bytes) override {
    WebGLProfiles::Get<WebGLDownloadProfile>().OnDownloadComplete(name, bytes, SRPTime::GetFrameTime());
  }
  void OnUnCompressLzma(Text packName, Text /*bundleName*/, int64_t bytes) override {
    // The bundle's name is dropped: the download profile receives the unpacking under the pack's
    // name, with the bytes and the frame time.
    WebGLProfiles::Get<WebGLDownloadProfile>().OnUnCompressLzma(packName, bytes, SRPTime::GetFrameTime());
  }
  void OnLoadStart(Text bundleName, Text assetName, LoadPriority priority, bool isAsync) override {
    // The start is stamped with the frame time, whereas OnLoadComplete below brings its own
    // durations, counted in frames by the caller. No clock is read there.
    WebGLProfiles::Get<WebGLLoadProfile>().OnLoadStart(bundleName, assetName, priority, isAsync,
                                                       SRPTime::GetFrameTime());
  }
  void ChangeLoadPriority(Text bundleName, Text assetName, LoadPriority priority) override {
    WebGLProfiles::Get<WebGLLoadProfile>().ChangeLoadPriority(bundleName, assetName, priority);
  }
  void OnLoadComplete(Text bundleName, Text assetName, int framesDownloading, int framesLoading) override {
    WebGLProfiles::Get<WebGLLoadProfile>().OnLoadComplete(bundleName, assetName, framesDownloading, framesLoading);
  }
  void OnCreateGameObject(Text bundleName, Text assetName, Engine::SceneObject* object,
                          LoadPriority priority) override {
    // Creation is stamped with the frame count, while bundles, assets, downloads and load starts
    // get the frame time. The two are different units and cannot be compared with each other.
    WebGLProfiles::Get<WebGLGoProfile>().OnCreateGameObject(bundleName, assetName, object, priority,
                                                            SRPTime::GetFrameCount());
  }
  void OnUnloadAsset(Text bundleName, Text assetName) override {
    WebGLProfiles::Get<WebGLAssetProfile>().OnUnloadAsset(bundleName, assetName, SRPTime::GetFrameTime());
  }
};

// Static storage keeps the object in place for the whole run, so the raw pointer in ProfileHooks
// stays valid without an owner.
Forward forward;

}  // namespace

// Replaces whatever listener was set before and does not remember it. Calling it again stores the
// same pointer.
void HubListener::Install() { ProfileHooks::listener = &forward; }

void HubListener::Uninstall() {
  // Clears the hook only while it still points at this object. A listener that someone else has
  // set since then stays in place, and a second call changes nothing.
  if (ProfileHooks::listener == &forward) ProfileHooks::listener = nullptr;
}

}  // namespace Quorvel
