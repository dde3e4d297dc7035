#pragma once

#include <array>
#include <optional>

#include "app/startup/content_failover.h"
#include "app/startup/load_types.h"
#include "app/startup/preload_steps.h"
#include "app/startup/script_pack_loader.h"
#include "foundation/json/json.h"

namespace Quorvel {

/// Takes the client from nothing to where the login scripts can run: asks the query service where the content is, then
/// fetches the start-up configuration, the first resources and the login scripts. Afterwards it goes on with the
/// preload steps and the other script packs, and drives the download services each frame.
///
/// Any of its callbacks may stop it. It serves one load: a restart makes a new loader.
class WebGLLoader : public Object {
  ENGINE_OBJECT(WebGLLoader, Object);

 public:
  struct LoadParams {
    /// Tried in order, unless there is an audit address: then only that is asked.
    std::vector<std::string> queryUrls;
    std::string auditQueryUrl;
    std::string auditKey;
    /// Takes the place of the answer's content addresses.
    std::string overrideUpdateUrl;
    std::string appVersion;
    /// Off, no pack is fetched, and settings come from the editor's resources.
    bool isLoadAssetBundle = true;
    bool isUseWebGL2 = false;
    bool isOpenProfile = false;
    bool allowPlainHttp = false;
  };

  struct LoadResult {
    bool isSucc = false;
    bool isLoading = false;
    /// For the player. May be empty.
    std::string failedReason;
  };

  using ProgressCallback = std::function<void(LoadStepType step, float progress)>;
  using CompleteCallback = std::function<void(const LoadResult& result)>;

  explicit WebGLLoader(LuaBundleLoader& luaBundleLoader);

  /// `complete` is called once, at success or at the first failure; never for a load that is stopped first.
  void StartLoad(LoadParams params, ProgressCallback progress, CompleteCallback complete);
  /// Also clears the download services.
  void StopLoad();
  void Update();

  const LoadResult& GetLoadResult() const { return loadResult; }
  const std::string& GetAssetVersion() const { return assetVersion; }
  /// The answer's text. It is handed out once.
  std::string GetQueryContent() { return std::exchange(queryContent, {}); }
  /// Null until there is an answer.
  const JsonObject* GetQueryContentTab() const { return queryContentTab ? &*queryContentTab : nullptr; }

  PreloadSteps& Preloads() { return preloads; }
  ScriptPackLoader& ScriptPacks() { return scriptPacks; }

  static constexpr std::string_view buildVersion = "V2";

  // Set before StartLoad.
  std::function<void(const JsonArray*)> saveFallbackUrlCallback;
  std::function<void(const std::string&)> setDataCDNFunc;
  bool useDxt = false;
  bool isMobileWeb = false;

 private:
  LoadState& StateOf(LoadStepType step) { return loadStepDic[static_cast<size_t>(step)]; }
  void UpdateLoadStep();
  void OnLoadStepStart(LoadStepType step);
  void OnLoadStepSuccess(LoadStepType step);
  void OnLoadFail(LoadStepType step, std::string failedReason = {});
  void OnAllStepsSucceeded();
  void ReportProgress(LoadStepType step);

  // loader_query.cpp
  void RequestQueryUrl();
  void OnQueryRequestCallback(bool success, const std::string& content);
  bool AcceptAnswer(const std::string& content);
  bool IsTrusted(const std::string& url) const;
  bool InitContentAddresses();
  void SettleVersion();
  std::string ChooseVersionEntry(const std::string& versionList) const;
  void LoadVersionTxt();
  void OnVersionTxt(const std::string& url, const std::string& text);
  void UseVersion(std::string_view entry);

  // loader_packs.cpp
  void LoadPack(LoadStepType step);
  bool ReadPack(LoadStepType step, SharedBufferPtr buffer, const std::string& filePath, const std::string& url);

  LoadParams loadParams;
  ProgressCallback loadProgressCallback;
  CompleteCallback loadCompeteCallback;
  LoadResult loadResult;
  std::array<LoadState, static_cast<size_t>(LoadStepType::Max)> loadStepDic{};
  float nextLoadTime = 0;

  std::string curQueryUrl;
  size_t curQueryUrlIndex = 0;
  std::string queryContent;
  std::optional<JsonObject> queryContentTab;
  std::string assetVersion;

  ContentFailover failover;
  ScriptPackLoader scriptPacks;
  PreloadSteps preloads{scriptPacks};
};

}  // namespace Quorvel
