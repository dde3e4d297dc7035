#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {
class Camera;
class Object;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Quorvel {

enum class LoadPriority : int32_t;
class IActorRender;
class ISrpEffect;

/// Everything the engine tells the profiles. Each event is ignored unless overridden. Main thread only.
class ProfileListener {
 public:
  using Text = std::string_view;

  virtual ~ProfileListener() = default;

  // The frame.
  virtual void OnGameUpdateBegin() {}
  virtual void OnGameUpdateEnd() {}
  virtual void OnLuaUpdateBegin() {}
  virtual void OnLuaUpdateEnd() {}
  virtual void OnNetClientProcessReadBufferBegin() {}
  virtual void OnNetClientProcessReadBufferEnd() {}
  virtual void OnPipelineMonitorRenderBegin() {}
  virtual void OnPipelineMonitorRenderEnd() {}
  virtual void OnCameraRenderBegin(Engine::Camera& /*camera*/) {}

  // The course of the game.
  virtual void OnEnterGameScene() {}
  virtual void OnRoleLevelUp(int /*level*/) {}
  virtual void OnOtherEvent(Text /*eventName*/) {}
  virtual void OnLoadSceneBegin(Text /*sceneName*/) {}
  virtual void OnLoadSceneEnd(Text /*sceneName*/) {}
  virtual void OnSceneFocusTransformChange(Engine::Transform* /*focus*/) {}

  // Downloads and bundles.
  virtual void OnDownloadStart(Text /*name*/, int /*framesWaited*/, LoadPriority /*priority*/) {}
  virtual void OnDownloadComplete(Text /*name*/, int64_t /*bytes*/) {}
  virtual void OnUnCompressLzma(Text /*packName*/, Text /*bundleName*/, int64_t /*bytes*/) {}
  virtual void OnCacheAssetBundle(Text /*bundleName*/, int64_t /*bytes*/) {}
  virtual void OnUseBundle(Text /*bundleName*/) {}
  virtual void OnUnloadAssetBundle(Text /*bundleName*/) {}

  // Assets and objects.
  virtual void OnLoadStart(Text /*bundleName*/, Text /*assetName*/, LoadPriority /*priority*/, bool /*isAsync*/) {}
  virtual void ChangeLoadPriority(Text /*bundleName*/, Text /*assetName*/, LoadPriority /*priority*/) {}
  virtual void OnLoadComplete(Text /*bundleName*/, Text /*assetName*/, int /*framesDownloading*/,
                              int /*framesLoading*/) {}
  virtual void OnLoadAsset(Text /*bundleName*/, Text /*assetName*/, Engine::Object* /*asset*/, int64_t /*bytes*/) {}
  virtual void OnUseAsset(Text /*bundleName*/, Text /*assetName*/) {}
  virtual void OnUnloadAsset(Text /*bundleName*/, Text /*assetName*/) {}
  virtual void OnCreateGameObject(Text /*bundleName*/, Text /*assetName*/, Engine::SceneObject* /*object*/,
                                  LoadPriority /*priority*/) {}

  // Actors and effects.
  virtual void OnActorEnable(IActorRender& /*actor*/) {}
  virtual void OnActorDisable(IActorRender& /*actor*/) {}
  virtual void OnActorDestroy(IActorRender& /*actor*/) {}
  virtual void OnEffectEnable(ISrpEffect& /*effect*/) {}
  virtual void OnEffectDisable(ISrpEffect& /*effect*/) {}
  virtual void OnEffectDestroy(ISrpEffect& /*effect*/) {}

  // Memory. Its log lines are costly, so they are built only while this profile is open.
  virtual bool IsMemoryProfileOpen() const { return false; }
  virtual void AddMemoryLog(Text /*log*/) {}

  // The game server's connection.
  virtual void OnReqConnect(Text /*address*/) {}
  virtual void OnSocketConnect(Text /*address*/) {}
  virtual void OnReqCloseSocket(Text /*address*/, Text /*reason*/) {}
  virtual void OnSocketClose(Text /*address*/, Text /*status*/, Text /*reason*/) {}
  virtual void OnSocketError(Text /*address*/, Text /*error*/) {}
  virtual void OnSendMsg(uint16_t /*messageId*/, int /*bytes*/) {}
  virtual void OnReceiveMsg(uint16_t /*messageId*/, int /*bytes*/) {}

  // Reports from the host page.
  virtual void RecordInfo(Text /*renderInfo*/) {}
  virtual void ConsoleErrorLog(Text /*error*/) {}
  virtual void SetFrameDebugGLCmdNames(Text /*names*/) {}
  virtual void OnCaptureFrameDebugCmdData(Text /*commands*/) {}
};

/// A hook is written `if (auto* profile = ProfileHooks::listener) profile->OnUseBundle(name);`, so that with no
/// listener it costs one test and its arguments are never built.
struct ProfileHooks {
  static inline ProfileListener* listener = nullptr;
};

}  // namespace Quorvel
