/*
 * Works off requests for maps in the order they came. The request at the head of the queue is
 * downloaded, then the empty scene is made ready, then the map is initialized, and at last the
 * request is taken off and its caller told; a failed download goes straight to that end. Each step
 * carries the shared pointer of its request, and both completion handlers go on only while that
 * request is still at the head. The queue has no lock, so all of this belongs on the main thread.
 */
#include <deque>

#include "foundation/profile_hooks.h"
#include "scenes/streaming/scene_downloader.h"
#include "scenes/streaming/scene_trace.h"

namespace Quorvel {
namespace {

struct LoadSceneItem {
  std::string sceneName;
  std::function<void(bool)> loadComplete;
  bool isStarted = false;
};

using ItemPtr = std::shared_ptr<LoadSceneItem>;

/// The head is the load that runs.
std::deque<ItemPtr> loadSingleModeQueue;

/// False for a load that a restart has dropped.
bool IsRunning(const ItemPtr& item) { return !loadSingleModeQueue.empty() && loadSingleModeQueue.front() == item; }

void TryLoadNextScene();

void Finish(const ItemPtr& item, bool isSucc) {
  // Popped before the callback runs, so that a LoadScene made inside it on an empty queue finds a
  // size of 1 and starts at once.
  loadSingleModeQueue.pop_front();
  if (item->loadComplete) Guarded([&] { item->loadComplete(isSucc); });
  if (loadSingleModeQueue.empty()) return;
  TraceScene("[RSceneLoads] 启动加载下一个正在等待的场景：{},  {}", loadSingleModeQueue.front()->sceneName,
             loadSingleModeQueue.size());
  TryLoadNextScene();
}

void OnInitializeComplete(const ItemPtr& item, bool isSucc) {
  if (!IsRunning(item)) return;
  if (!isSucc) Log::Error("[RSceneLoads] BigBug!!!! 场景初始化失败, {}, ", item->sceneName);
  TraceScene("[RSceneLoads] 场景初始化完成, 完整的场景加载到此结束！{}, {}", item->sceneName, TrueOrFalse(isSucc));
  if (auto* profile = ProfileHooks::listener) profile->OnLoadSceneEnd(item->sceneName);
  Finish(item, isSucc);
}

void OnDownloadComplete(const ItemPtr& item, bool isSucc) {
  if (!IsRunning(item)) return;
  if (!isSucc) {
    Log::Error("[RSceneLoads] DownloadScene, 场景基础资源下载失败, {}, False", item->sceneName);
    return Finish(item, false);
  }
  TraceScene("[RSceneLoads] DownloadScene, 场景基础资源下载成功, {}, True", item->sceneName);
  TraceScene("[RSceneLoads] 开始初始化场景, {}", item->sceneName);
  RSceneEngine::TryCreateEmptyCrateEngineScene(
      [item] { RSceneEngine::InitializeScene(item->sceneName, std::bind_front(OnInitializeComplete, item)); });
}

void TryLoadNextScene() {
  if (loadSingleModeQueue.empty()) return;
  const ItemPtr item = loadSingleModeQueue.front();
  // A request made inside a callback may already have been started when Finish gets here; the flag
  // keeps it from being downloaded twice.
  if (std::exchange(item->isStarted, true)) return;
  TraceScene("[RSceneLoads] DownloadScene, 启动下载器下载场景基础资源: {}", item->sceneName);
  if (auto* profile = ProfileHooks::listener) profile->OnLoadSceneBegin(item->sceneName);
  RSceneEngine::GetOrCreateSceneDownloader(item->sceneName).DownloadScene(std::bind_front(OnDownloadComplete, item));
}

}  // namespace

void RSceneLoads::LoadScene(std::string sceneName, std::function<void(bool)> loadComplete) {
  TraceScene("[RSceneLoads] LoadScene, 业务层请求下加载资源：{},  {}", sceneName, loadSingleModeQueue.size());
  loadSingleModeQueue.push_back(std::make_shared<LoadSceneItem>(std::move(sceneName), std::move(loadComplete)));
  if (loadSingleModeQueue.size() == 1) TryLoadNextScene();
}

// Drops the waiting callers without calling them back. A completion that arrives later fails
// IsRunning, even if the same map has been requested again, because that is another item.
void RSceneLoads::OnGameStop() { loadSingleModeQueue.clear(); }

}  // namespace Quorvel
