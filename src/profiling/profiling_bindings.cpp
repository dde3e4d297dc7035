#include "profiling/profiling_bindings.h"

#include "foundation/utilities/runtime_asset_helper.h"
#include "platform/io/http/web_request.h"
#include "platform/script/script_module.h"
#include "profiling/devtools/editor_resources.h"
#include "profiling/devtools/show_fps.h"
#include "profiling/profiles.h"
#include "widgets/graphics/text.h"

namespace Quorvel {

void BindProfiles(Engine::ScriptModule& globals) {
  /// IsOpenProfile(): whether the game runs in profile mode. IsPowerProfiling(): whether the power test runs.
  globals.Module("Quorvel.WebGL.WebGLProfiles")
      .Function("IsOpenProfile", &WebGLProfiles::IsOpenProfile)
      .Function("IsPowerProfiling", &WebGLProfiles::IsPowerProfiling)
      .Delegates({"GetPixelRatioAction", "LuaCollectgarbageAction"});

  // The server's profile calls, which the scripts may make at any time; the profiles are started from the panel.
  const auto nothing = [] {};
  globals.Module("WebGLProfileServer")
      .Function("StartCollectFps", nothing)
      .Function("StopCollectFps", nothing)
      .Function("StartCollectMem", nothing)
      .Function("StopCollectMem", nothing)
      .Function("StartCpuProfile", nothing)
      .Function("StopCpuProfile", nothing);

  /// text: the text component that shows the statistics, which the scripts may read or replace.
  globals.Class<ShowFPS, Behaviour>("ShowFPS")
      .Property(
          "text", [](ShowFPS& self) { return self.text.Get(); },
          [](ShowFPS& self, Engine::Text* text) { self.text = text; })
      .Method("SetSwich", [](ShowFPS&, bool isShow) { ShowFPS::SetSwich(isShow); });

  /// Engine.WebRequest.Get(url, timeoutSeconds): a download the scripts hold, for TryWriteWebRequestData; isDone
  /// once it has ended, well or not.
  using Request = std::shared_ptr<Engine::WebRequest>;
  globals.Module("Engine")
      .Class<Engine::WebRequest>("WebRequest")
      .Function("Get",
                [](const std::string& url, std::optional<int> timeout) {
                  return std::make_shared<Engine::WebRequest>(Engine::WebRequest::Get(url, timeout.value_or(0)));
                })
      .Property("isDone", [](const Engine::WebRequest& request) { return request.IsDone(); });

  /// TryWriteWebRequestData(path, request): writes what a finished request downloaded, replacing the file and making
  /// its folder; false with nothing to write or when writing fails. DeleteDirectory(path): deletes a folder tree;
  /// links go themselves, never what they point to.
  globals.Module("RuntimeAssetHelper")
      .Function("TryWriteWebRequestData",
                [](const std::string& path, const Request& request) {
                  return RuntimeAssetHelper::TryWriteWebRequestData(path, request.get());
                })
      .Function("DeleteDirectory", [](const std::string& path) { RuntimeAssetHelper::DeleteDirectory(path); });

  /// The editor's access to content, which the client does not have: IsExistsAsset(bundle, asset) (false),
  /// LoadObject(bundle, asset, type) (nil), LoadLevelSync (false), LoadLevelAsync (nil),
  /// CacheOrginalInstanceMapping, SweepOriginalInstanceIdMap (nothing)
  /// and IsCanLoadAssetInGameObj (true).
  globals.Module("EditorResourceMgr")
      .Function("IsExistsAsset", &EditorResourceMgr::IsExistsAsset)
      .Function("LoadObject",
                [](std::string_view bundle, std::string_view asset, const Engine::Type& type) {
                  return EditorResourceMgr::LoadObject(bundle, asset, type);
                })
      .Function("LoadLevelSync", [](std::string_view bundle, std::string_view asset,
                                    int mode) { return EditorResourceMgr::LoadLevelSync(bundle, asset, mode); })
      .Function("LoadLevelAsync", [](std::string_view bundle, std::string_view asset,
                                     int mode) { return EditorResourceMgr::LoadLevelAsync(bundle, asset, mode); })
      .Function("CacheOrginalInstanceMapping", &EditorResourceMgr::CacheOrginalInstanceMapping)
      .Function("SweepOriginalInstanceIdMap", &EditorResourceMgr::SweepOriginalInstanceIdMap)
      .Function("IsCanLoadAssetInGameObj", &EditorResourceMgr::IsCanLoadAssetInGameObj);

  /// The runtime tool window, which the client does not run: IsGUIOpening() is false, GetGameSpeed() is -1.
  globals.Module("Velmora.Singleton_RuntimeGUIMgr").StaticProperty("Instance", [] {
    return Engine::Borrowed<RuntimeGUIMgr>{&RuntimeGUIMgr::Instance()};
  });
  globals.Class<RuntimeGUIMgr>("RuntimeGUIMgr")
      .Singleton()
      .Method("IsGUIOpening", &RuntimeGUIMgr::IsGUIOpening)
      .Method("GetGameSpeed", &RuntimeGUIMgr::GetGameSpeed)
      .Method("OnLoadObject", &RuntimeGUIMgr::OnLoadObject);
}

}  // namespace Quorvel
