#pragma once

#include "scenes/assets/two_pass_loader.h"
#include "scenes/atmosphere/background_dome.h"

// The loaders of a map's lightmaps, sky and reflection probes.

namespace Engine {
class ReflectionProbe;
}

namespace Quorvel {

struct RSceneData;
class RSceneNodeTree;

class RSceneLightmap final : public TwoPassLoader {
 public:
  RSceneLightmap() : TwoPassLoader("SceneLightmap", "LoadLightmaps") {}

  /// A map's lightmaps replace the engine's whole set. By slot; an id that the asset database does not know leaves its
  /// slot empty.
  void Initialize(const RSceneData& sceneData);
  /// A scene file's lightmaps go into the slots that the scene came with; one beyond them is reported and left out.
  void Initialize(std::span<const int32_t> guidStrIds, std::span<const int32_t> lodGuidStrIds);
  void LoadLightmaps(bool isUseLod, std::function<void(bool)> complete) { StartPass(isUseLod, std::move(complete)); }
  /// For a scene file's, whose messages name the scene's bundle.
  void LoadLightmaps(std::string_view engineSceneBundleName, bool isUseLod, std::function<void(bool)> complete) {
    sceneName_ = engineSceneBundleName;
    StartPass(isUseLod, std::move(complete));
  }
  /// The lightmaps stay installed until the next map brings its own.
  void Release() { ReleaseAssets(); }

 private:
  void Apply(std::span<const AssetGroup::LoadItem> items) override;
  void AddAssets(std::span<const int32_t> guidStrIds, std::span<const int32_t> lodGuidStrIds);

  bool isIntoSceneSlots_ = false;
};

/// A full-detail pass with no texture to load never ends: the dome keeps what low detail gave it.
class RSceneSkybox final : public TwoPassLoader {
 public:
  RSceneSkybox() : TwoPassLoader("SceneSkybox", "LoadSkyboxAsset") {}

  void Initialize(const RSceneData& sceneData);
  /// For a scene file's own dome, which takes the assets in place of the map's.
  void Initialize(BackgroundDome& dome, int32_t meshGuidStrId, int32_t textureGuidStrId, int32_t textureGuidStrIdLod);
  /// The mesh comes with the low-detail pass.
  void LoadSkyboxAsset(bool isUseLod, std::function<void(bool)> complete) { StartPass(isUseLod, std::move(complete)); }
  /// For a scene file's dome, whose messages name the scene's bundle.
  void LoadSkyboxAsset(std::string_view engineSceneBundleName, bool isUseLod, std::function<void(bool)> complete) {
    sceneName_ = engineSceneBundleName;
    StartPass(isUseLod, std::move(complete));
  }
  void Release();

 private:
  enum SkyAssetType : size_t { SkyMesh, SkyTexture };

  void Apply(std::span<const AssetGroup::LoadItem> items) override;
  void AddAssets(int32_t meshGuidStrId, int32_t textureGuidStrId, int32_t textureGuidStrIdLod);

  RBackgroundDome backgroundDome_;
  /// Set for a scene file's dome.
  Ref<BackgroundDome> sceneDome_;
};

/// Gives the probes their cube maps, all in the same frame.
class RSceneReflectionProbes {
 public:
  void Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree);
  void Update();
  void Release();

 private:
  AssetGroup textures_;
  /// By the textures' slots. Empty once they have been applied.
  std::vector<Ref<ReflectionProbe>> waitingProbes_;
};

}  // namespace Quorvel
