#include "profiling/hub_listener.h"

#include "foundation/profile_hooks.h"
#include "profiling/profiles.h"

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
};

Forward forward;

}  // namespace

void HubListener::Install() { ProfileHooks::listener = &forward; }

void HubListener::Uninstall() {
  if (ProfileHooks::listener == &forward) ProfileHooks::listener = nullptr;
}

}  // namespace Quorvel
