#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "profiling/base_profile.h"
#include "profiling/reports/table_report.h"

namespace Engine {
class Object;
}

namespace Quorvel {

/// How long each bundle stays in the bundle cache and how often it is handed out, while recording.
class WebGLABProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLABProfile;

  struct ABItem {
    int64_t size = 0;
    int loadCount = 0;
    int useCount = 0;
    float totalExistTime = 0;
    float cacheTimeStamp = -1;  // -1 while not cached
    bool active = false;
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLABProfile"; }

  void OnCacheAssetBundle(std::string_view bundleName, int64_t size, float now);
  void OnUseBundle(std::string_view bundleName);
  void OnUnloadAssetBundle(std::string_view bundleName, float now);

  /// The CSV text, with open stays counted up to `now`.
  std::string BuildReport(float now) const;

 private:
  bool isOpen = false;
  FirstSeenMap<ABItem> abDic;
};

/// How long each asset stays loaded in the asset pools, how often it is handed out, and its memory, while recording.
class WebGLAssetProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLAssetProfile;

  struct AssetItem {
    enum class AssetType : int32_t { Unknown = 0, Texture = 1, Mesh = 2 };

    int loadCount = 0;
    int useCount = 0;
    int64_t mem = 0;
    float totalExistTime = 0;
    float timeStamp = -1;  // -1 while not loaded
    bool active = false;
    AssetType assetType = AssetType::Unknown;
    int param1 = 0;  // a texture's pixel format, a mesh's triangles
  };

  void Start() override { isOpen = true; }
  void Stop(ProfileCallback callback) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLAssetProfile"; }

  void OnLoadAsset(std::string_view bundleName, std::string_view assetName, const Engine::Object* asset, int64_t mem,
                   float now);
  void OnUseAsset(std::string_view bundleName, std::string_view assetName);
  void OnUnloadAsset(std::string_view bundleName, std::string_view assetName, float now);

  std::string BuildReport(float now) const;

 private:
  AssetItem* Find(std::string_view bundleName, std::string_view assetName);

  bool isOpen = false;
  FirstSeenMap<FirstSeenMap<AssetItem>> abAssetsDic;
};

}  // namespace Quorvel
