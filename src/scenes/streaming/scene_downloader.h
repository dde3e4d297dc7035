#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/bytes.h"

namespace Quorvel {

struct RSceneData;

/// Downloads one map's data, and the bundles that it needs to be shown in low detail. Those stay in the bundle cache
/// for the rest of the game, so a second visit downloads nothing.
class RSceneDownloader : public std::enable_shared_from_this<RSceneDownloader> {
 public:
  explicit RSceneDownloader(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  /// Answers at once after a success, joins a download that runs, and tries again after a failure. Only the data can
  /// fail it: a map makes do without a bundle.
  void DownloadScene(std::function<void(bool)> complete);
  /// Whether a download has ended, one way or the other.
  bool IsDownloaded() const { return loadState_ == LoadState::LoadFail || loadState_ == LoadState::LoadSucc; }
  /// For a game that has stopped. A download on its way still ends and calls its waiters, but keeps nothing: the map's
  /// data and bundles would only be held for a game that is gone.
  void Abandon() { isAbandoned_ = true; }

 private:
  enum class LoadState { None, Loading, LoadFail, LoadSucc };

  void DownloadSceneData();
  /// Null, with the reason logged, for a damaged file.
  std::shared_ptr<const RSceneData> ReadSceneData(Engine::ByteSpan file) const;
  void DownloadBaseResAb(const RSceneData& sceneData);
  void OnDownloadComplete(bool isSucc);

  std::string sceneName_;
  LoadState loadState_ = LoadState::None;
  size_t waitingBundleCount_ = 0;
  bool isAbandoned_ = false;
  std::vector<std::function<void(bool)>> completes_;
};

}  // namespace Quorvel
