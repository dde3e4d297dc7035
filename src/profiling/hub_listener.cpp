#include "profiling/hub_listener.h"

#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "profiling/profiles.h"
#include "profiling/profiles/bundle_profiles.h"

namespace Quorvel {
namespace {

class Forward final : public ProfileListener {
 public:
  void OnGameUpdateBegin() override { WebGLProfiles::OnGameUpdateBegin(); }
  void OnGameUpdateEnd() override { WebGLProfiles::OnGameUpdateEnd(); }
  void OnLuaUpdateBegin() override { WebGLProfiles::OnLuaUpdateBegin(); }
  void OnLuaUpdateEnd() override { WebGLProfiles::OnLuaUpdateEnd(); }
  void OnNetClientProcessReadBufferBegin() override { WebGLProfiles::OnNetClientProcessReadBufferBegin(); }
  void OnNetClientProcessReadBufferEnd() override { WebGLProfiles::OnNetClientProcessReadBufferEnd(); }
  void OnPipelineMonitorRenderBegin() override { WebGLProfiles::OnPipelineMonitorRenderBegin(); }
  void OnPipelineMonitorRenderEnd() override { WebGLProfiles::OnPipelineMonitorRenderEnd(); }

  void OnEnterGameScene() override { WebGLProfiles::OnEnterGameScene(); }
  void OnRoleLevelUp(int level) override { WebGLProfiles::OnRoleLevelUp(level); }
  void OnOtherEvent(Text eventName) override { WebGLProfiles::OnOtherEvent(eventName); }
  void OnLoadSceneBegin(Text sceneName) override { WebGLProfiles::OnLoadSceneBegin(sceneName); }
  void OnLoadSceneEnd(Text sceneName) override { WebGLProfiles::OnLoadSceneEnd(sceneName); }

  // These go to their profile, which tests its own flag.
  void OnCacheAssetBundle(Text bundleName, int64_t bytes) override {
    WebGLProfiles::Get<WebGLABProfile>().OnCacheAssetBundle(bundleName, bytes, SRPTime::GetFrameTime());
  }
  void OnUseBundle(Text bundleName) override { WebGLProfiles::Get<WebGLABProfile>().OnUseBundle(bundleName); }
  void OnUnloadAssetBundle(Text bundleName) override {
    WebGLProfiles::Get<WebGLABProfile>().OnUnloadAssetBundle(bundleName, SRPTime::GetFrameTime());
  }
  void OnLoadAsset(Text bundleName, Text assetName, Engine::Object* asset, int64_t bytes) override {
    WebGLProfiles::Get<WebGLAssetProfile>().OnLoadAsset(bundleName, assetName, asset, bytes, SRPTime::GetFrameTime());
  }
  void OnUseAsset(Text bundleName, Text assetName) override {
    WebGLProfiles::Get<WebGLAssetProfile>().OnUseAsset(bundleName, assetName);
  }
  void OnUnloadAsset(Text bundleName, Text assetName) override {
    WebGLProfiles::Get<WebGLAssetProfile>().OnUnloadAsset(bundleName, assetName, SRPTime::GetFrameTime());
  }
};

Forward forward;

}  // namespace

void HubListener::Install() { ProfileHooks::listener = &forward; }

void HubListener::Uninstall() {
  if (ProfileHooks::listener == &forward) ProfileHooks::listener = nullptr;
}

}  // namespace Quorvel
