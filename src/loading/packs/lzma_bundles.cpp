/*
 * Keeps the table of bundle packs and moves the contents of downloaded packs into the bundle
 * cache. A read opens its pack, takes the index from the payload, loads the entries in order and
 * then finishes, which accepts or rejects the pack and marks its row as no longer valid. The
 * blocking call runs these steps in one go; the background call opens the pack at once and queues
 * it for Update to load over the coming frames. Both need Initialize first, and OnGameStop empties
 * the table and the queue.
 */
#include "loading/packs/lzma_bundles.h"

#include <deque>

#include "foundation/log/login_log.h"
#include "foundation/profile_hooks.h"
#include "foundation/text/string_map.h"
#include "loading/download/update_url.h"
#include "loading/packs/downloaded_pack.h"
#include "loading/packs/pack_index.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

// A budget for the whole queue, not for each pack.
constexpr int kBundlesPerFrame = 3;
constexpr int32_t kHoldSeconds = 300;

/// One pack being cut up into the bundle cache.
class PackRead {
 public:
  PackRead(std::string_view name, std::string_view md5, SharedBufferPtr download, std::string_view filePath)
      : pack(name, md5, std::move(download), filePath) {}

  bool Open() {
    if (!pack.HasSoundHeader()) {
      Log::Error("[WebGLLzmaBundles] ReadLzmaAndLoadAB Fail, 大小不一致， {}, {}", pack.FileLength(),
                 pack.ClaimedLength());
    } else if (const Result<> read = ReadIndex(); !read) {
      Log::Error("[WebGLLzmaBundles] ReadLzmaAndLoadAB Fail, {}: {}", pack.Name(), read.Error());
    } else {
      return true;
    }
    // A bad header and an unreadable index both end here, so neither leaves its cached copy to be
    // read again.
    pack.Reject();
    return false;
  }

  bool IsDone() const { return next == entries.size(); }

  /// Opens the next bundle that is not in memory already.
  void LoadNext() {
    // Bundles that are cached already are passed over within one call and use up none of the
    // frame's budget. The position moves on before the load, so a damaged bundle is not tried
    // again.
    while (!IsDone()) {
      const PackEntry& entry = entries[next++];
      if (!WebGLBundleCache::IsExistsBundle(entry.name)) return Load(entry);
    }
  }

  /// Says whether every bundle was sound.
  bool Finish() {
    if (WebGLLoginLog::isOpenLog) {
      WebGLLoginLog::LogStep(fmt::format("[WebGLLzmaBundles] ReadLzmaAndLoadAB complete，{},  {}, cost: {}s",
                                         pack.Name(), pack.DescribeSizes(), pack.SecondsTaken()));
    }
    // Accept and the log line above read the payload, so both come before its release.
    isSound ? pack.Accept() : pack.Reject();
    pack.ReleasePayload(DestroyType::Delay);
    // Done for a damaged pack as well, so IsValid turns false whatever the outcome.
    WebGLLzmaBundles::InvalidLzmaItem(pack.Name());
    return isSound;
  }

  std::function<void(bool)> callback;

 private:
  Result<> ReadIndex() {
    const Result<> opened =
        pack.Open({"Decompress_" + pack.Name(), PackEncoding::AsFlagged, BufferSizeType::ABDecompressBr});
    if (!opened) return opened;
    Result<PackIndex> index = ReadPackIndex(pack.Payload(), NameLength::Int16);
    if (!index) return Failure{index.Error()};
    // The entries point into the payload, which therefore has to stay until the last of them is
    // loaded.
    entries = std::move(index->entries);
    ReportOversizedBundle();
    return {};
  }

  void ReportOversizedBundle() const {
    size_t largest = 0;
    for (const PackEntry& entry : entries) largest = std::max(largest, entry.bytes.size());
    const size_t expected = WebGLSharedBuffers::GetBufferSize(BufferSizeType::AssetBundle);
    if (largest < expected) return;
    Log::Error("[WebGLLzmaBundles] 解压后的的AB文件过大，检查是否有问题！{}， {},  {}，执行扩容", pack.Name(), largest,
               expected);
    // Reached only when the largest bundle is at least the present size, so this never shrinks it:
    // with 1000 set and a bundle of 1200, it becomes 1200.
    WebGLSharedBuffers::SetBufferSize(BufferSizeType::AssetBundle, largest);
  }

  void Load(const PackEntry& entry) {
    const Result<Archive*> bundle = Archive::Open(entry.bytes);
    if (!bundle) {
      Log::Error("[WebGLLzmaBundles] {} in {} is not a bundle: {}", entry.name, pack.Name(), bundle.Error());
      isSound = false;
      return;
    }
    const auto size = static_cast<int32_t>(entry.bytes.size());
    WebGLBundleCache::CacheAssetBundle(entry.name, **bundle, size);
    // If the cache does not hold the bundle after the call above, the archive is unloaded here.
    // The pack still counts as sound.
    if (!WebGLBundleCache::GetAssetBundle(entry.name)) return (*bundle)->Unload(true);
    WebGLBundleCache::DelayReleaseAssetBundle(entry.name, kHoldSeconds, true);
    if (auto* profile = ProfileHooks::listener) profile->OnUnCompressLzma(pack.Name(), entry.name, size);
  }

  DownloadedPack pack;
  std::vector<PackEntry> entries;
  size_t next = 0;
  bool isSound = true;
};

bool isInitialized = false;
StringMap<std::shared_ptr<LzmaItem>> lzmaDic;
// Never destroyed: at exit, the reads would give their buffers back to a service that is gone.
auto& loadABQueue = *new std::deque<std::unique_ptr<PackRead>>;

// The pointer is borrowed from the table, so don't keep it past a call that clears the table.
LzmaItem* Find(std::string_view lzmaName) {
  const auto found = lzmaDic.find(lzmaName);
  return found == lzmaDic.end() ? nullptr : found->second.get();
}

/// Null if the row is malformed, or names a pack that the table has already.
std::shared_ptr<LzmaItem> AddRow(ByteReader& in) {
  auto item = std::make_shared<LzmaItem>();
  item->lzmaName = in.SizedText<int16_t>();
  item->md5 = in.SizedText<int16_t>();
  item->size = in.Int32();
  // A row with a size of zero or less is listed, but counts as not valid from the start.
  item->valid = item->size > 0;
  item->abNameList.resize(in.Count(sizeof(int16_t)));
  for (std::string& name : item->abNameList) name = in.SizedText<int16_t>();
  // Ok is tested first, so a malformed row never enters the table. For a repeated name the earlier
  // row stays.
  return in.Ok() && lzmaDic.emplace(item->lzmaName, item).second ? item : nullptr;
}

}  // namespace

void WebGLLzmaBundles::Initialize() { isInitialized = true; }

void WebGLLzmaBundles::Update() {
  // If the first pack has one bundle left, that takes one round, and the next pack gets the other
  // two in the same frame. A round may also load nothing, when the entries left are all cached.
  // The flag is tested in each round because a callback can stop the game.
  for (int count = 0; count < kBundlesPerFrame && isInitialized && !loadABQueue.empty(); ++count) {
    loadABQueue.front()->LoadNext();
    if (!loadABQueue.front()->IsDone()) continue;
    // Taken out first: the callback may queue another read or stop the game.
    const std::unique_ptr<PackRead> read = std::move(loadABQueue.front());
    loadABQueue.pop_front();
    const bool success = read->Finish();
    if (read->callback) read->callback(success);
  }
}

void WebGLLzmaBundles::OnGameStop() {
  isInitialized = false;
  lzmaDic.clear();
  loadABQueue.clear();
}

bool WebGLLzmaBundles::ReadLzmaInfoInBuffer(ByteSpan section) {
  // Starts the table afresh, so ReadUILodLzmaInfoInBuffer has to run after this or its rows are
  // lost.
  lzmaDic.clear();
  ByteReader in(section);
  in.Skip(sizeof(int32_t));
  int32_t largest = 0;
  while (!in.AtEnd()) {
    if (const auto item = AddRow(in)) {
      WebGLAssetBundleManifest::AddLzma(item);
      largest = std::max(largest, item->size);
    }
  }
  // Sized for the largest listed pack, up to the payload limit. Rows that AddRow turned down don't
  // count.
  WebGLSharedBuffers::SetBufferSize(BufferSizeType::CompressBr, std::min(largest, MemoryStreamUtility::kPayloadLimit));
  return in.Ok();
}

bool WebGLLzmaBundles::ReadUILodLzmaInfoInBuffer(ByteSpan section) {
  ByteReader in(section);
  // A repeated name is passed over and still uses up one of the counted rows; a malformed row ends
  // the loop.
  for (size_t left = in.Count(); left > 0 && in.Ok(); --left) AddRow(in);
  return in.Ok();
}

std::string WebGLLzmaBundles::GetLzmaMd5(Name lzmaName) {
  return lzmaName == initResLzma ? WebGLUpdateUrl::assetVersion : GetListedMd5(lzmaName);
}

std::string WebGLLzmaBundles::GetListedMd5(Name lzmaName) {
  const LzmaItem* item = Find(lzmaName);
  return item ? item->md5 : std::string();
}

std::string WebGLLzmaBundles::GetFirstABName(Name lzmaName) {
  const std::vector<std::string>* names = GetAllABName(lzmaName);
  return names && !names->empty() ? names->front() : std::string();
}

// The list belongs to the table's row, so copy it if it must outlive the table.
const std::vector<std::string>* WebGLLzmaBundles::GetAllABName(Name lzmaName) {
  const LzmaItem* item = Find(lzmaName);
  return item ? &item->abNameList : nullptr;
}

bool WebGLLzmaBundles::IsValid(Name lzmaName) {
  const LzmaItem* item = Find(lzmaName);
  return !lzmaName.empty() && item && item->valid;
}

void WebGLLzmaBundles::InvalidLzmaItem(Name lzmaName) {
  if (LzmaItem* item = Find(lzmaName)) item->valid = false;
}

bool WebGLLzmaBundles::ReadLzmaAndLoadAB(Name lzmaName, Name md5, SharedBufferPtr buffer, Name filePath) {
  PackRead read(lzmaName, md5, std::move(buffer), filePath);
  // `read` owns the buffer by now, so it is given back on the early return too. Before Initialize
  // the cached copy is left alone.
  if (!isInitialized || !read.Open()) return false;
  while (!read.IsDone()) read.LoadNext();
  return read.Finish();
}

void WebGLLzmaBundles::AsyncReadLzmaAndLoadAB(Name lzmaName, Name md5, SharedBufferPtr buffer, Name filePath,
                                              std::function<void(bool)> complete) {
  auto read = std::make_unique<PackRead>(lzmaName, md5, std::move(buffer), filePath);
  // Before Initialize, or after OnGameStop, the read is dropped and `complete` is not called.
  if (!isInitialized) return;
  // Decompression and the index are done inside this call; only the loading of bundles is spread
  // over frames.
  if (read->Open()) {
    read->callback = std::move(complete);
    loadABQueue.push_back(std::move(read));
  } else if (complete) {
    complete(false);
  }
}

}  // namespace Quorvel
