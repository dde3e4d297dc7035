#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "loading/download/load_priority.h"
#include "platform/objects/object.h"

namespace Engine {
class Archive;
class Mesh;
class MeshCollider;
class MeshFilter;
class MeshRenderer;
}  // namespace Engine

namespace Quorvel {

struct RSceneData;
class RSceneNodeTree;

/// Gives a map's renderers their meshes, as they come into range. A bundle is held only until all its meshes are out
/// of it, and the meshes go to SceneMeshPools at the end. Renderers are named by the number of their record.
class RSceneMeshs {
 public:
  /// A renderer whose mesh lives in the map's mesh bundles. Its place in the list is its number.
  struct MeshHolder {
    int32_t meshSizeType = 0;
    int32_t meshId = 0;
    bool highPriority = false;
    Ref<MeshFilter> meshFilter;
    Ref<MeshRenderer> meshRenderer;
    Ref<MeshCollider> meshCollider;
  };

  void Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree);
  /// `directory` is the one of RSceneData::MeshDirectory.
  void Initialize(std::string_view directory, std::span<const MeshHolder> holders);
  /// Downloads that arrive later only give their bundle back.
  void Release();

  /// The callback comes from Update, once no high-priority download is left. It says true even if they failed.
  void StartLoadMesh(std::function<void(bool)> highPriorityMeshLoadComplete);
  void Update();

  /// A number that names no holder is ignored.
  void TryLoadMesh(size_t rendererIndex);
  /// Shared bundles and those of high priority are never withdrawn.
  void TryCancelLoadMesh(size_t rendererIndex);

 private:
  enum class LoadState { None, WaitLoad, Loading, LoadBeCancel, LoadFail, LoadSucc };

  struct MeshAbItem : std::enable_shared_from_this<MeshAbItem> {
    std::string abName;
    int32_t totalAssetCount = 0;
    int32_t loadedAssetCount = 0;
    LoadState loadState = LoadState::None;
    Ref<Archive> ab;
    int32_t downloadRetryCount = 0;
    float downloadNextRetryTime = 0;
    int32_t waitingRendererCount = 0;
    bool highPriority = false;
  };

  struct MeshAssetItem {
    MeshAbItem* bundle;
    std::string assetName;
    Ref<Mesh> mesh;
    /// Also if its bundle turned out to lack it.
    bool isLoaded = false;
  };

  struct MeshRendererItem {
    void UseMesh(Mesh* mesh);
    void SetState(LoadState state);

    MeshAssetItem* asset;
    Ref<MeshFilter> meshFilter;
    Ref<MeshRenderer> meshRenderer;
    Ref<MeshCollider> collider;
    bool highPriority = false;
    LoadState loadState = LoadState::None;
    /// In a wait list, where it may linger after a cancel.
    bool isListed = false;
  };

  using WaitList = std::vector<MeshRendererItem*>;

  void QueueDownload(MeshAbItem& bundle);
  void UpdateDownloading();
  void ReqDownloadAssetBundle(MeshAbItem& bundle);
  void OnDownloaded(MeshAbItem& bundle, Archive* archive);
  void UpdateRetryReqDownload();
  void UpdateLoading(WaitList& list, int maxLoadCount);
  static void LoadMesh(MeshAssetItem& asset);
  static void GiveBack(MeshAbItem& bundle);
  /// The module under which a bundle's download is asked for.
  static LoadRequester Requester(const MeshAbItem& bundle);

  std::vector<MeshRendererItem> renderers_;
  std::deque<MeshAssetItem> assets_;
  /// A download holds its item weakly, and so learns that the map has gone.
  std::vector<std::shared_ptr<MeshAbItem>> bundles_;
  /// Either may hold an item that has since been withdrawn or promoted.
  std::deque<MeshAbItem*> waitDownloadingABHighQueue_;
  std::deque<MeshAbItem*> waitDownloadingABQueue_;
  std::vector<MeshAbItem*> downloadFailList_;
  WaitList waitLoadMeshHighList_;
  WaitList waitLoadMeshList_;
  std::function<void(bool)> highPriorityMeshLoadComplete_;
  int highPriorityDownloadingCount_ = 0;
  int downloadingCount_ = 0;
  bool isStartLoad_ = false;
};

}  // namespace Quorvel
