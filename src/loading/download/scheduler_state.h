#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/containers/linked_list.h"
#include "foundation/containers/object_pool.h"
#include "foundation/text/string_map.h"
#include "loading/download/load_utility.h"
#include "platform/objects/loop/routine.h"

// What the scheduler shares with its transfers. Nothing outside this folder includes it.
namespace Quorvel::Download {

/// One bundle that is waiting or in flight, and everyone who asked for it.
struct LoadItem {
  void Clear();
  bool IsPackMember() const { return !lzmaName.empty(); }

  std::string bundleName;
  std::string lzmaName;
  /// These two describe the file to fetch, which for a member of a pack is the pack.
  std::string md5;
  int32_t size = 0;
  std::string extension;
  int32_t timeout = 0;

  LoadPriority loadPriority = LoadPriority::Normal;
  int32_t loadRequesterFlag = 0;
  std::vector<BundleCallback> completes;

  /// Its place in the queue of its priority, while it waits.
  RLinkedListNode<LoadItem*>* queueNode = nullptr;
  int32_t frameOnAddQueue = 0;
  /// The disk was searched for it in vain. It is asked once for each stay in a queue, not once a pass.
  bool isMissingLocally = false;
  LimitCountGroup limitCountGroup = LimitCountGroup::Max;

  int32_t retryCount = 0;
  /// After a failed transfer, the real time before which it is not tried again.
  double retryAt = 0;
  int64_t lastDownloadedBytes = 0;
  bool skipDiskCache = false;
};

/// A file that failed a whole round of tries. Until `retryAt` nobody fetches it: whoever asks hears `result` at once.
struct HeldBackFile {
  LoadResult result = LoadResult::BadError;
  /// In seconds of real time.
  double retryAt = 0;
  double backoff = 0;
};

struct SchedulerState {
  ObjectPool<LoadItem> loadObjectPool{[](LoadItem& item) { item.Clear(); }};
  std::array<RLinkedList<LoadItem*>, kLoadPriorityCount> waitLoadPriorityQueues;
  uint32_t enqueuedCount = 0;
  /// Every item that is waiting or in flight.
  StringMap<LoadItem*> loadingDic;
  /// The items that wait for each pack in flight. The first of them holds the transfer's slot.
  StringMap<std::vector<LoadItem*>> loadingLzmaDic;
  StringSet downloadedAbNameSet;
  /// By the name of the file on the content network, which holds its checksum. A restart forgets them.
  StringMap<HeldBackFile> heldBackFiles;
  std::array<int32_t, static_cast<size_t>(LimitCountGroup::Max)> curDownloadingCountInFrames{};
  int32_t syncLoadCountOnce = 0;
  std::string ipAddress;

  RoutineHost transfers;
  /// Counts the calls of Clear. Any callback may restart the game, after which its caller's items are gone.
  uint32_t generation = 0;
};

SchedulerState& State();

/// Puts an item at the tail of the queue of its priority.
void Enqueue(LoadItem& item);
/// Begins the transfer of an item that has taken a slot.
void StartTransfer(LoadItem& item);
void ReturnSlot(const LoadItem& item);
/// Ends the item: caches the bundle, if there is one, and calls the requesters.
void OnDownloadComplete(LoadItem& item, Archive* bundle, LoadResult result);

}  // namespace Quorvel::Download
