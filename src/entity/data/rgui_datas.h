#pragma once

#include "entity/data/rgui_data.h"
#include "loading/download/load_priority.h"

namespace Quorvel {

/// The index of all entity data blobs. One comes with the start-up configuration; the others are downloaded when a
/// bundle of theirs is first needed, in the download scheduler's slots.
class RGUIDatas {
 public:
  enum class LoadState : int32_t { None, WaitLoad, Loading, LoadFail, LoadError, LoadSucc };

  static void Initialize();
  /// Forgets the index. Downloads that are still running are ignored when they end.
  static void OnGameStop();

  /// Reads the index and the inline blob from their section of the start-up configuration.
  static Result<> ReadDataInBuffer(ByteSpan section);

  /// Null for a blob that is not loaded.
  static std::shared_ptr<const RGUIData> GetRGUIData(int rguiDataId);
  static std::shared_ptr<const RGUIData> GetRGUIDataInAbName(std::string_view abName);
  /// The view lasts while the blob is loaded.
  static std::string_view GetString(int rguiDataId, int index);
  /// Empty while the runtime is off or the bundle's blob is not loaded.
  static NodeTree TryGetNodeTreeItem(std::string_view abName, std::string_view assetName);

  /// With the runtime on, every template is an entity template.
  static bool IsRGUIPrefab(std::string_view abName, std::string_view assetName);
  /// Whether the index names a blob for the bundle.
  static bool HasRGUIData(std::string_view abName);
  /// True from a failed download until the next request.
  static bool IsLoadAssetFail(std::string_view abName);
  static LoadState GetLoadState(std::string_view abName);

  /// Asks for the bundle's blob, unless it is loaded or on its way.
  static void LoadRGUIDataInAbName(std::string_view abName, LoadPriority priority);
  /// The download scheduler's pass calls this ahead of its own downloads of each priority.
  static void UpdateDownloadInPriority(LoadPriority priority);
  /// Whether that call would find anything waiting at some priority.
  static bool IsWaiting();
  /// Lets go of a blob. What was built from it keeps it alive; the next request downloads it again.
  static void ReleaseRGUIData(int rguiDataId);
};

}  // namespace Quorvel
