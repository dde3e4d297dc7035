#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/string_map.h"
#include "loading/download/load_priority.h"
#include "profiling/base_profile.h"
#include "profiling/reports/table_report.h"

namespace Engine {
class SceneObject;
}

namespace Quorvel {

/// The name a download is listed under: without the content address in force and its "/".
std::string_view ShortDownloadName(std::string_view name, std::string_view updateUrl1, std::string_view updateUrl2);
/// A pack's name without the "_" and 16-character version that its file name may end in.
std::string_view PackNameWithoutVersion(std::string_view lzmaName);
std::string_view LoadPriorityName(LoadPriority priority);

/// Every bundle, pack and media file fetched while recording: how long it waited and took, and its size.
class WebGLDownloadProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLDownloadProfile;
  enum class RecordType : int32_t { Download = 0, Event = 1, Lzma = 2 };

  struct DownloadItem {
    RecordType recordType = RecordType::Download;
    std::string name;
    LoadPriority loadPriority = LoadPriority::Normal;
    int count = 0;
    int64_t size = 0;
    int waitFrameInQueue = 0;
    float reqDownloadTime = 0;
    float costTime = 0;
    int roleLevel = 0;
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLDownloadProfile"; }

  void OnDownloadStart(std::string_view name, int waitFrameInQueue, LoadPriority loadPriority, float now);
  void OnDownloadComplete(std::string_view name, int64_t byteSize, float now);
  void OnUnCompressLzma(std::string_view lzmaName, int64_t byteSize, float now);

  std::string BuildReport() const;

 private:
  std::string_view ShortName(std::string_view name) const;

  bool isOpen = false;
  StringMap<size_t> downloadDic;
  std::vector<DownloadItem> downloadList;
  StringSet reportSet;
};

/// Every asset loaded out of a bundle while recording: the frames it waited for its bundle and for the load.
class WebGLLoadProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLLoadProfile;
  enum class RecordType : int32_t { LoadAsset = 0, Event = 1 };

  struct LoadItem {
    RecordType recordType = RecordType::LoadAsset;
    std::string bundleName;
    std::string assetName;
    LoadPriority loadPriority = LoadPriority::Normal;
    bool isAsync = false;
    int waitDownloadFrame = 0;
    int waitLoadFrame = 0;
    int roleLevel = 0;
    int count = 0;
    float time = 0;
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  void AddEventName(std::string_view eventName) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLLoadProfile"; }

  void OnLoadStart(std::string_view bundleName, std::string_view assetName, LoadPriority loadPriority, bool isAsync,
                   float now);
  void OnLoadComplete(std::string_view bundleName, std::string_view assetName, int waitDownloadFrame,
                      int waitLoadFrame);
  void ChangeLoadPriority(std::string_view bundleName, std::string_view assetName, LoadPriority loadPriority);
  void AddEventAt(std::string_view eventName, float now);

  std::string BuildReport() const;

 private:
  LoadItem* Find(std::string_view bundleName, std::string_view assetName);

  bool isOpen = false;
  FirstSeenMap<FirstSeenMap<size_t>> abAssetLoadDic;
  std::vector<LoadItem> loadList;
  StringSet eventSet;
};

/// How many objects are made from each template while recording.
class WebGLGoProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLGoProfile;

  struct GoItem {
    int instantiateCount = 0;
    int frame = 0;
    int particleCount = 0;
    LoadPriority priority = LoadPriority::Normal;
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLGoProfile"; }

  /// The first object made from a template gives its row's particle count: the renderers that the object's effect
  /// component culls, 0 without one.
  void OnCreateGameObject(std::string_view bundleName, std::string_view assetName, const Engine::SceneObject* object,
                          LoadPriority loadPriority, int frame);

  std::string BuildReport() const;

 private:
  bool isOpen = false;
  FirstSeenMap<FirstSeenMap<GoItem>> goItemDic;
};

}  // namespace Quorvel
