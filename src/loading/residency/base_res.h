#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/string_map.h"
#include "loading/residency/memory.h"
#include "platform/assets/asset.h"

namespace Engine {
class SceneObject;
}

namespace Quorvel {

/// The content that must stay in memory, or may go only when memory is short. Names are of bundles or of assets.
class WebGLBaseResSetting : public Asset {
  ENGINE_OBJECT(WebGLBaseResSetting, Asset);

 public:
  using Names = std::vector<std::string>;

  void Describe(Fields& f) override;

  Names cacheAbNames;
  Names unloadInMemWarmNames;
  Names unloadInMemDangerousNames;
  Names notUnloadNames;
  Names destoryInMemWarmNames;
  Names destoryInMemDangerousNames;
  Names notDestoryNames;
  /// Templates that are kept together with the textures and meshes attached to their root.
  Names notDestoryPrefabAndAttach;
  /// "bundle,asset" for every role, or "profession_sex,bundle,asset".
  Names enterBornScenePreloadAsset;
};

/// A component whose assets stay loaded when it sits on the root of a kept template: material and mesh attachments.
class IKeptAttach {
 public:
  /// Appends the string ids of their identifiers.
  virtual void ListKeptAssets(std::vector<int32_t>& guidStrIds) const = 0;

 protected:
  ~IKeptAttach() = default;
};

/// Answers, from the setting, which bundles are resident and which policy an asset or object has.
/// A name keeps the first policy it is given.
class WebGLBaseRes {
 public:
  struct PreloadAssetItem {
    static constexpr int32_t kAny = -1;

    int32_t prof = kAny;
    int32_t sex = kAny;
    std::string bundleName;
    std::string assetName;
  };

  void Initialize(const WebGLBaseResSetting& setting);

  bool IsHoldCacheAb(std::string_view abName) const { return cacheAbNameSet.contains(abName); }
  /// The bundle's policy goes before the asset's.
  AssetUnloadPolicy GetAssetUnloadPolicy(std::string_view abName, std::string_view assetName) const;
  GoDestroyPolicy GetGoDestroyPolicy(std::string_view abName, std::string_view assetName) const;

  /// To be called with the root of every template that is loaded.
  void OnLoadGameObject(std::string_view assetName, const SceneObject* root);

  /// Picks what a new role needs in the scene where it is born. Once something is picked, it does nothing.
  void TryAddBornScenePreloadAsset(int32_t roleProf, int32_t roleSex);
  const std::vector<PreloadAssetItem>& EnterScenePreloadAssets() const { return enterScenePreloadAssets; }

 private:
  StringSet cacheAbNameSet;
  StringMap<AssetUnloadPolicy> assetUnloadPolicyDic;
  StringMap<GoDestroyPolicy> goDestroyPolicyDic;
  std::vector<std::string> enterBornScenePreloadAsset;
  std::vector<PreloadAssetItem> enterScenePreloadAssets;
  /// The kept templates, and whether each has been handled.
  StringMap<bool> donotDestroyGoAndAttachDic;
};

}  // namespace Quorvel
