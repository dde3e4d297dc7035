/*
 * Keeps the index of entity data blobs and brings them in on demand. ReadDataInBuffer fills the
 * index and the inline blob. Other blobs are queued by LoadRGUIDataInAbName, started by
 * UpdateDownloadInPriority once a slot is granted, and unpacked and parsed when the download ends.
 * The state is shared at file level: an item's position is its blob id, and the queues hold these
 * ids. Dropping the index raises generation, which cuts off downloads that are still running.
 */
#include "entity/data/rgui_datas.h"

#include <algorithm>
#include <deque>

#include "entity/runtime/rgui_engine.h"
#include "foundation/log/logs.h"
#include "foundation/packs/pack_file.h"
#include "loading/download/load_cache.h"
#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using LoadState = RGUIDatas::LoadState;

constexpr int kDownloadTries = 1;
constexpr int kDownloadTimeoutSeconds = 15;

// Whether a blob is loaded is told by data, not by loadState: the inline blob has data while its
// state stays None.
struct RGUIDataItem {
  std::string rguiName;
  std::string md5;
  std::string url;
  LoadState loadState = LoadState::None;
  std::shared_ptr<const RGUIData> data;

  /// Under the content address, and in the data folder.
  std::string Path() const { return fmt::format("lzmas/{}_{}", rguiName, md5); }
};

struct Index {
  std::vector<RGUIDataItem> rguiDatas;
  StringMap<int> abNameRguiDataIdDic;
  std::array<std::deque<int>, kLoadPriorityCount> waitLoadPriorityQueues;
  size_t waitingCount = 0;  ///< Of all those queues together, which the download pass asks after every frame.
};

// Never destroyed: its blobs would give their buffers back to a pool that has gone already.
Index& blobs = *new Index;
bool isInitialized = false;
/// Counts the indexes read, so that a download cannot end up in a later one.
int generation = 0;

// Drops the queues along with the items, so no waiting id can refer to an old index.
void Forget() {
  blobs = {};
  ++generation;
}

bool IsUrgent(LoadPriority priority) { return priority >= LoadPriority::RenderSync; }

// Takes any int: -1, which IdOf returns for an unknown bundle, casts to a huge number and gives
// null. The pointer lasts until the index is replaced.
RGUIDataItem* Find(int rguiDataId) {
  return static_cast<size_t>(rguiDataId) < blobs.rguiDatas.size() ? &blobs.rguiDatas[rguiDataId] : nullptr;
}

int IdOf(std::string_view abName) {
  const auto found = blobs.abNameRguiDataIdDic.find(abName);
  return found == blobs.abNameRguiDataIdDic.end() ? -1 : found->second;
}

// Uses up the download on each path: it is either released here or moved into the pack.
Result<std::shared_ptr<const RGUIData>> Unpack(int rguiDataId, std::string_view name, SharedBufferPtr download) {
  const auto header = MemoryStreamUtility::TryReadLzmaHeader(download->Span());
  if (!MemoryStreamUtility::CheckVaildLzmaBytes(download->Span())) {
    // The message reads the download's length, so it is built before the buffer is released.
    const Failure failure = Fail("大小不一致， {}, {}", download->length, header ? header->totalSize : 0);
    WebGLSharedBuffers::Release(std::move(download), DestroyType::Delay);
    return failure;
  }
  const auto pack = OpenPack(std::move(download), {.bufferName = fmt::format("Decompress_{}", name),
                                                   .sizeType = BufferSizeType::ABDecompressBr});
  if (!pack) return Fail("{}: {}", name, pack.Error());
  auto data = RGUIData::ReadDataInBuffer(rguiDataId, pack->Payload());
  WebGLSharedBuffers::Release(pack->buffer, DestroyType::Delay);
  if (!data) return Fail("{}: {}", name, data.Error());
  return data;
}

// Indexes without a check, so it may run only for a download of the current index. LoadFail means
// that the download failed, LoadError that bytes came but could not be unpacked or read.
void OnDownloaded(int rguiDataId, bool success, SharedBufferPtr download) {
  RGUIDataItem& item = blobs.rguiDatas[rguiDataId];
  if (!success) {
    WebGLSharedBuffers::Release(std::move(download), DestroyType::Delay);
    item.loadState = LoadState::LoadFail;
    return Log::Error("[RGUIDatas] LoadRGUIDataInAbName 加载失败 {}", item.url);
  }
  auto data = Unpack(rguiDataId, item.rguiName, std::move(download));
  if (!data) {
    // Otherwise a later request could get the same broken bytes from the cache.
    WebGLLoadCache::DeleteCacheFile(item.Path());
    item.loadState = LoadState::LoadError;
    return Log::Error("[RGUIDatas] LoadRGUIDataInAbName Fail, {}", data.Error());
  }
  item.data = std::move(*data);
  item.loadState = LoadState::LoadSucc;
}

void StartDownload(int rguiDataId, LoadPriority priority, LimitCountGroup slot) {
  RGUIDataItem& item = blobs.rguiDatas[rguiDataId];
  // Set before the request, so that a callback running at once would not have its result
  // overwritten.
  item.loadState = LoadState::Loading;
  const auto done = [rguiDataId, slot, started = generation](bool success, SharedBufferPtr download) {
    // Once the index has been dropped, the id may name another blob or none, so the result must
    // not be stored.
    if (started != generation) return WebGLSharedBuffers::Release(std::move(download), DestroyType::Delay);
    WebGLLoadUtility::ReturnSlot(slot);
    OnDownloaded(rguiDataId, success, std::move(download));
  };
  WebGLLoadUtility::RequestGetLzma(item.url, done, kDownloadTries, kDownloadTimeoutSeconds, IsUrgent(priority));
}

}  // namespace

void RGUIDatas::Initialize() {
  isInitialized = true;
  // OnGameStop leaves these hooks set, so both functions check isInitialized themselves.
  WebGLLoadUtility::updateEntityDownloads = &UpdateDownloadInPriority;
  WebGLLoadUtility::entityDownloadsWait = &IsWaiting;
}

void RGUIDatas::OnGameStop() {
  isInitialized = false;
  Forget();
}

// The section holds the name and md5 of each blob, then pairs of bundle name and blob id, then the
// inline blob's id and, up to the end, its bytes.
Result<> RGUIDatas::ReadDataInBuffer(ByteSpan section) {
  Forget();
  if (section.empty()) {
    Log::Error("[RGUIDatas] ReadDataInBuffer, size为0, 开启了RGUI, 但可能RGUISetting文件里未开启RGUIData");
    return {};
  }

  ByteReader in(section);
  blobs.rguiDatas.resize(in.Count(2 * sizeof(int16_t)));
  for (RGUIDataItem& item : blobs.rguiDatas) {
    item.rguiName = in.SizedText<int16_t>();
    item.md5 = in.SizedText<int16_t>();
  }
  for (size_t left = in.Count(sizeof(int32_t) + sizeof(int16_t)); left > 0; --left) {
    const std::string_view abName = StringPool::GetString(in.Int32());
    // A bundle listed twice keeps its last id; one with an unknown blob is logged and left out.
    if (const int id = in.Int16(); Find(id)) {
      blobs.abNameRguiDataIdDic.insert_or_assign(std::string(abName), id);
    } else {
      Log::Error("[RGUIDatas] ReadDataInBuffer, the bundle {} names the unknown blob {}", abName, id);
    }
  }
  const int inlineId = in.Int32();
  // One check covers all the reads above, and Forget removes the half-filled index.
  if (!in.Ok()) {
    Forget();
    return Fail("the entity data index is cut short");
  }
  if (!Find(inlineId)) {
    Log::Error("[RGUIDatas] ReadDataInBuffer, the inline blob has the unknown id {}", inlineId);
    return {};
  }
  auto data = RGUIData::ReadDataInBuffer(inlineId, in.Take(in.Remaining()));
  if (!data) return Fail("the inline entity data: {}", data.Error());
  Find(inlineId)->data = std::move(*data);
  return {};
}

std::shared_ptr<const RGUIData> RGUIDatas::GetRGUIData(int rguiDataId) {
  const RGUIDataItem* item = Find(rguiDataId);
  return item ? item->data : nullptr;
}

std::shared_ptr<const RGUIData> RGUIDatas::GetRGUIDataInAbName(std::string_view abName) {
  return GetRGUIData(IdOf(abName));
}

std::string_view RGUIDatas::GetString(int rguiDataId, int index) {
  const auto data = GetRGUIData(rguiDataId);
  return data ? data->GetString(index) : std::string_view();
}

NodeTree RGUIDatas::TryGetNodeTreeItem(std::string_view abName, std::string_view assetName) {
  if (!RGUIEngine::IsOpen() || abName.empty() || assetName.empty()) return {};
  auto data = GetRGUIDataInAbName(abName);
  const NodeTreeItem* item = data ? data->TryGetNodeTreeItem(abName, assetName) : nullptr;
  // Moving the shared pointer does not move the blob, so item stays valid.
  return item ? NodeTree{std::move(data), item} : NodeTree{};
}

bool RGUIDatas::IsRGUIPrefab(std::string_view, std::string_view) { return RGUIEngine::IsOpen(); }

bool RGUIDatas::HasRGUIData(std::string_view abName) { return IdOf(abName) >= 0; }

bool RGUIDatas::IsLoadAssetFail(std::string_view abName) {
  const LoadState state = GetLoadState(abName);
  return state == LoadState::LoadFail || state == LoadState::LoadError;
}

LoadState RGUIDatas::GetLoadState(std::string_view abName) {
  const RGUIDataItem* item = Find(IdOf(abName));
  return item ? item->loadState : LoadState::None;
}

void RGUIDatas::LoadRGUIDataInAbName(std::string_view abName, LoadPriority priority) {
  const int id = IdOf(abName);
  RGUIDataItem* item = Find(id);
  if (!item) {
    return WebGLLogs::LogError(WebGLLogType::Error_One,
                               fmt::format("[RGUIDatas] LoadRGUIDataInAbName失败：找不到对应的RGUIData {}", abName));
  }
  // An id waits at most once, so a second request with a higher priority does not move it up.
  // After a failure or a release it can be queued again.
  if (item->data || item->loadState == LoadState::WaitLoad || item->loadState == LoadState::Loading) return;

  blobs.waitLoadPriorityQueues.at(static_cast<size_t>(priority)).push_back(id);
  ++blobs.waitingCount;
  item->loadState = LoadState::WaitLoad;
  item->url = fmt::format("{}/{}", WebGLUpdateUrl::curUpdateUrl, item->Path());
  // An urgent request tries for a slot at once; without one it stays queued for a later pass.
  if (IsUrgent(priority)) UpdateDownloadInPriority(priority);
}

bool RGUIDatas::IsWaiting() { return isInitialized && RGUIEngine::IsOpen() && blobs.waitingCount > 0; }

void RGUIDatas::UpdateDownloadInPriority(LoadPriority priority) {
  if (!isInitialized || !RGUIEngine::IsOpen()) return;
  std::deque<int>& queue = blobs.waitLoadPriorityQueues.at(static_cast<size_t>(priority));
  // The queue is checked before a slot is taken, and the slot is taken before the id is removed,
  // so no slot is taken for nothing and no id is lost. With 5 waiting and 2 slots free, 3 stay
  // queued in their order.
  while (!queue.empty()) {
    const std::optional<LimitCountGroup> slot = WebGLLoadUtility::TryTakeSlot(priority);
    if (!slot) return;
    const int id = queue.front();
    queue.pop_front();
    --blobs.waitingCount;
    StartDownload(id, priority, *slot);
  }
}

void RGUIDatas::ReleaseRGUIData(int rguiDataId) {
  RGUIDataItem* item = Find(rguiDataId);
  // A blob that is waiting or loading has no data and keeps its state; resetting it to None would
  // let it be queued twice.
  if (!item || !item->data) return;
  item->loadState = LoadState::None;
  item->data = nullptr;
}

}  // namespace Quorvel
