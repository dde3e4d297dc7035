#pragma once

#include <memory>
#include <optional>
#include <string>

#include "loading/download/load_priority.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

class RGUIData;

/// Makes its object stand for an entity template, so that there is something to hold and to instantiate.
class RGUIPrefabIdentifier final : public Component {
  ENGINE_OBJECT(RGUIPrefabIdentifier, Component);

 public:
  std::string abName;
  std::string assetName;
  /// The first build has given this object the local placement of the template's root.
  bool isTransformInitialized = false;
};

/// Shares entity templates by bundle and asset name, in two forms: a light identifier, or a built inactive instance.
/// It keeps a blob loaded until some minutes after its last template was released.
///
/// Callers poll: a TryGet that gives null is repeated in later frames until it gives the object or IsLoadAssetFail is
/// true. Each object given carries one reference, which goes back through the Release of the same form.
class RGUIPrefabPools {
 public:
  static constexpr float kDestroyPrefabSeconds = 60;

  enum class LoadState : uint8_t { None, Loading, LoadSucc, LoadFail };

  /// A count of holders, and the frame time at which the last one left; none while held.
  struct Holders {
    int refCount = 0;
    std::optional<float> lastReleaseTime;

    void Take();
    void StartCountdown();
    bool HasExpired(float seconds) const;
  };

  /// One identifier or one built template.
  struct PrefabItem : Holders {
    std::string abName;
    std::string assetName;
    /// The bundle's blob once loaded.
    std::shared_ptr<const RGUIData> rguiData;
    /// The identifier's object, or the built template's root.
    Ref<SceneObject> prefab;
    LoadState rguiDataLoadState = LoadState::None;
    /// Of identifiers only.
    LoadState uiLodLoadState = LoadState::None;
    /// Of built templates only.
    LoadState prefabLoadState = LoadState::None;
    int asyncCreaterId = 0;
  };

  /// The interface levels of detail, whose package an identifier waits for. While these are null none is needed.
  struct LodPackages {
    bool (*isNeeded)(std::string_view abName, std::string_view assetName);
    void (*load)(std::string_view abName, std::string_view assetName, LoadPriority priority);
    bool (*isComplete)(std::string_view abName, std::string_view assetName);
  };
  static inline LodPackages lodPackages{};

  static void Initialize();
  static void OnGameStop();
  /// Releases blobs and destroys built templates whose time is up, a few in each frame.
  static void Update();

  static SceneObject* TryGetPrefabIdentifier(std::string_view abName, std::string_view assetName, LoadPriority priority,
                                             bool isRetryDownloadAgain);
  static void ReleasePrefabIdentifier(std::string_view abName, std::string_view assetName);

  static SceneObject* TryGetOrLoadPrefab(std::string_view abName, std::string_view assetName, LoadPriority priority,
                                         bool isRetryDownloadAgain);
  /// Also cancels a build that is still running.
  static void ReleasePrefab(std::string_view abName, std::string_view assetName);
  static void TryCancelLoadPrefab(std::string_view abName, std::string_view assetName);

  /// `isPrefab` asks about the built template, not the identifier.
  static bool IsLoadAssetFail(std::string_view abName, std::string_view assetName, bool isPrefab);

  /// The built template's item, or the identifier's, of these names; null when none has been asked for.
  static const PrefabItem* TryGetPrefabItem(std::string_view abName, std::string_view assetName);
  static const PrefabItem* TryGetPrefabIdentifierItem(std::string_view abName, std::string_view assetName);

  /// Holders of a blob: some minutes after the last has gone the blob goes back to the data index.
  static void IncRguiDataRefCount(const RGUIData& rguiData);
  static void DecRguiDataRefCount(const RGUIData& rguiData);
};

}  // namespace Quorvel
