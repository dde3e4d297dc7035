/*
 * Loads a scene in three steps: it downloads the scene's bundle and that bundle's dependencies,
 * asks the engine for the scene when the last download has answered, and reports success through
 * the scheduler afterwards. Single loads pass through a queue whose head is the one at work, while
 * additive loads start at once. Initialize must come before LoadScene, and OnGameStop drops the
 * service; callbacks still on their way hold the old one and find isStopped_ set.
 */
#include "pools/scene/scene_loads.h"

#include <deque>
#include <memory>

#include "foundation/profile_hooks.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_scheduler.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "loading/tables/bundle_manifest.h"

namespace Quorvel {
namespace {

/// The scene that stands between two others. It is never worth keeping.
constexpr std::string_view kEmptyScene = "empytscene";

struct SceneItem {
  std::string bundleName;
  std::string sceneName;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::function<void(bool)> loadComplete;
  bool isStarted = false;
  size_t pendingDownloads = 0;
  bool hasFailedDownload = false;
  /// The bundles that it holds a reference of.
  std::vector<std::string> useAbNames;
};
using Item = std::shared_ptr<SceneItem>;

bool IsLowMemory() { return WebGLMemory::memoryCapacity == MemoryCapacity::Low; }

// Indexed by the capacity's numeric value: 10, 3 or 0 finished single scenes may keep their
// bundles when the next single load starts.
int SingleScenesToKeep() {
  constexpr int kByCapacity[] = {10, 3, 0};
  return kByCapacity[static_cast<size_t>(WebGLMemory::memoryCapacity)];
}

void ReleaseBundles(SceneItem& item) {
  for (const std::string& name : std::exchange(item.useAbNames, {})) WebGLBundleCache::ReleaseAssetBundle(name);
}

// Walks backwards, so that erasing a name moves only those already visited. A closed bundle leaves
// the list, and ReleaseBundles will not release it a second time.
void CloseArchives(SceneItem& item) {
  std::vector<std::string>& names = item.useAbNames;
  for (auto i = std::ssize(names) - 1; i >= 0; --i) {
    if (WebGLBundleCache::TryAssetBundleUnloadFalse(names[i])) names.erase(names.begin() + i);
  }
}

void Report(SceneItem& item, bool success) {
  if (const auto done = std::exchange(item.loadComplete, nullptr)) Guarded([&] { done(success); });
}

/// The loads of one run of the game. Work that is under way keeps it alive, but finds it stopped after a restart.
class Service : public std::enable_shared_from_this<Service> {
 public:
  void Request(const Item& item) {
    if (item->mode == LoadSceneMode::Additive) return Start(item);
    loadSingleModeQueue_.push_back(item);
    TryStartNextSingle();
  }

  void CloseLoadedArchives() {
    for (const Item& item : loadedSingleScenes_) CloseArchives(*item);
  }

  void Stop() {
    isStopped_ = true;
    for (const Item& item : loadSingleModeQueue_) item->loadComplete = nullptr;
  }

 private:
  void TryStartNextSingle() {
    if (isStopped_ || loadSingleModeQueue_.empty() || loadSingleModeQueue_.front()->isStarted) return;
    if (SystemInfos::s_isAssetBundle) ReleaseOlderScenes();
    Start(loadSingleModeQueue_.front());
  }

  void ReleaseOlderScenes() {
    // With 5 finished scenes and 3 to keep the surplus is 2, so the two oldest go. The empty scene
    // is released without using up the surplus, because the test for its name comes first.
    auto surplus = std::ssize(loadedSingleScenes_) - SingleScenesToKeep();
    for (const Item& item : std::exchange(loadedSingleScenes_, {})) {
      if (item->sceneName == kEmptyScene || surplus-- > 0) {
        ReleaseBundles(*item);
      } else {
        loadedSingleScenes_.push_back(item);
      }
    }
  }

  void Start(Item item) {
    std::vector<std::string> names = WebGLAssetBundleManifest::GetABDepList(item->bundleName);
    names.insert(names.begin(), item->bundleName);
    item->isStarted = true;
    // Set in full before the first request: a download that answers at once would otherwise bring
    // the count to 0 while others are still to be asked for.
    item->pendingDownloads = names.size();
    if (auto* profile = ProfileHooks::listener) profile->OnLoadSceneBegin(item->sceneName);

    for (const std::string& name : names) {
      const auto done = [self = shared_from_this(), item, name](Archive* bundle, LoadResult) {
        self->OnDownload(item, name, bundle != nullptr);
      };
      WebGLLoadUtility::DownloadAssetBundle(name, done, LoadPriority::WxSync, LoadRequester::Scene);
    }
  }

  void OnDownload(const Item& item, const std::string& name, bool success) {
    // The run is over and this load will not go on, so the reference that came with the bundle
    // goes straight back.
    if (isStopped_) {
      if (success) WebGLBundleCache::ReleaseAssetBundle(name);
      return;
    }
    if (success) item->useAbNames.push_back(name);
    item->hasFailedDownload |= !success;
    // A failed download does not end the load early: the remaining ones are awaited, so that
    // OnFailure releases the references of all that came.
    if (--item->pendingDownloads > 0) return;
    if (item->hasFailedDownload || !Scenes::Load(item->sceneName, item->mode)) return OnFailure(*item);
    SRPScheduler::Instance().Delay([self = shared_from_this(), item] { self->OnSceneInPlace(item); });
  }

  /// An additive scene keeps its bundles until the game stops.
  void OnSceneInPlace(const Item& item) {
    if (isStopped_) return;
    if (item->mode == LoadSceneMode::Single) {
      loadSingleModeQueue_.pop_front();
      loadedSingleScenes_.push_back(item);
    }
    if (auto* profile = ProfileHooks::listener) profile->OnLoadSceneEnd(item->sceneName);
    ++SceneLoads::totalLoadTimes;
    // Counted before CloseArchives, which takes names out of the list. A negative size counts as
    // 0.
    for (const std::string& name : item->useAbNames) {
      SceneLoads::totalLoadMeshSize += std::max(WebGLAssetBundleManifest::TryGetABSize(name), 0);
    }
    if (IsLowMemory()) CloseArchives(*item);
    Report(*item, true);
    TryStartNextSingle();
  }

  void OnFailure(SceneItem& item) {
    const bool isSingle = item.mode == LoadSceneMode::Single;
    ReleaseBundles(item);
    Log::Error("[SceneLoads] LoadSceneInSceneItem Fail, {}, {}, {}", item.bundleName, item.sceneName,
               isSingle ? "Single" : "Additive");
    // Reported while a failed single load is still the head: another single load asked for in the
    // callback only queues, and starts after the pop below.
    Report(item, false);
    if (isSingle) loadSingleModeQueue_.pop_front();
    TryStartNextSingle();
  }

  /// Its head is the load in progress.
  std::deque<Item> loadSingleModeQueue_;
  /// Oldest first.
  std::vector<Item> loadedSingleScenes_;
  bool isStopped_ = false;
};

std::shared_ptr<Service> service;

}  // namespace

void SceneLoads::Initialize() {
  if (!service) service = std::make_shared<Service>();
}

void SceneLoads::Update() {
  if (service && IsLowMemory()) service->CloseLoadedArchives();
}

void SceneLoads::OnGameStop() {
  if (service) std::exchange(service, nullptr)->Stop();
}

void SceneLoads::LoadScene(std::string_view bundleName, std::string_view sceneName, LoadSceneMode loadSceneMode,
                           std::function<void(bool)> loadComplete) {
  // The local copy keeps the service alive if a callback stops the game during the request. With
  // no service the request is dropped without a report.
  const std::shared_ptr<Service> running = service;
  if (!running) return;
  running->Request(std::make_shared<SceneItem>(
      SceneItem{std::string(bundleName), std::string(sceneName), loadSceneMode, std::move(loadComplete)}));
}

}  // namespace Quorvel
