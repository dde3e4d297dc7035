/*
 * Fetches a map's data file, then the bundles for its low-detail look, and tells all waiting
 * callers how it ended. The answer to the request is checked and parsed first, and the parsed data
 * then decides which bundles to ask for. A countdown over those bundles ends the download. The
 * callbacks hold a shared pointer to the downloader, so one must own it before a download starts.
 */
#include "scenes/streaming/scene_downloader.h"

#include <algorithm>
#include <set>

#include "foundation/packs/pack_file.h"
#include "loading/download/load_cache.h"
#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/database.h"
#include "platform/objects/log.h"
#include "pools/materials/material_datas.h"
#include "scenes/streaming/scene_data.h"

namespace Quorvel {
namespace {

constexpr int32_t kTryCount = 16;
constexpr int32_t kTimeoutSeconds = 15;

// Uses a set because several assets may share a bundle, which is then requested and counted once.
// Ids without a path in the database are passed over.
std::set<std::string> FetchSceneBaseResAbs(const RSceneData& data, std::string_view sceneName) {
  std::set<std::string> names;
  const auto add = [&](int32_t guidStrId) {
    if (const auto path = WebGLDatabase::GuidToPath(guidStrId)) names.emplace(path->bundleName);
  };
  add(data.skyboxMeshGuidStrId);
  add(data.skyboxTextureGuidStrIdLod);
  std::ranges::for_each(data.lightmapGuidStrIdsLod, add);

  std::set<int32_t> materialIds;
  for (const RSceneData::RendererItem& renderer : data.renderers) {
    // Renderers may share a material, so its textures are looked up once per id. Ids of zero or
    // less are skipped.
    if (renderer.materialId <= 0 || !materialIds.insert(renderer.materialId).second) continue;
    const MaterialTextures textures = MaterialDatas::GetSharedMaterialAttachTextures(renderer.materialId);
    for (const MaterialTexture& texture : *textures) {
      if (texture.assetGuidStrIdLod1 >= 1) add(texture.assetGuidStrIdLod1);
    }
  }

  // The bundle of this size class is "high" whatever the mesh id, so the 0 has no effect on the
  // archive used below.
  const AssetLocation high = RSceneData::MeshLocation(RSceneData::MeshDirectory(sceneName), RSceneData::kHighMesh, 0);
  if (WebGLAssetBundleManifest::IsExists(high.archive)) names.insert(high.archive);
  return names;
}

}  // namespace

void RSceneDownloader::DownloadScene(std::function<void(bool)> complete) {
  if (loadState_ == LoadState::LoadSucc) return complete(true);
  completes_.push_back(std::move(complete));
  // The caller is queued before this, so even an answer within the call reaches it. Only a change
  // into Loading starts a request.
  if (std::exchange(loadState_, LoadState::Loading) != LoadState::Loading) DownloadSceneData();
}

void RSceneDownloader::DownloadSceneData() {
  const std::string packName = "lzmas/" + sceneName_;
  const std::string path = fmt::format("{}_{}", packName, WebGLLzmaBundles::GetLzmaMd5(packName));
  const std::string url = fmt::format("{}/{}", WebGLUpdateUrl::curUpdateUrl, path);

  // The download holds on to its downloader, which a game stop drops: those waiting still hear how it ended.
  auto onAnswer = [self = shared_from_this(), path, url](bool isSucc, SharedBufferPtr buffer) {
    // The buffer is touched only after a success, and an abandoned download skips the parsing,
    // which would store the data.
    const SceneDataPtr data = isSucc && !self->isAbandoned_ ? self->ReadSceneData(buffer->Span()) : nullptr;
    WebGLSharedBuffers::Release(std::move(buffer), DestroyType::Delay);
    if (data) return self->DownloadBaseResAb(*data);
    // After a game stop the waiters hear a success although nothing was read.
    if (isSucc && self->isAbandoned_) return self->OnDownloadComplete(true);

    if (isSucc) {
      // The file arrived but could not be used, so its cached copy goes and cannot answer the next
      // try.
      WebGLLoadCache::DeleteCacheFile(path);
    } else {
      Log::Error("[RSceneDownloader] DownloadSceneData，场景数据加载失败, 请确保Scene名字以_Main结尾, {}", url);
    }
    self->OnDownloadComplete(false);
  };
  WebGLLoadUtility::RequestGetLzma(url, std::move(onAnswer), kTryCount, kTimeoutSeconds, true);
}

SceneDataPtr RSceneDownloader::ReadSceneData(ByteSpan file) const {
  const std::optional<PackHeader> header = MemoryStreamUtility::TryReadLzmaHeader(file);
  // The total in the header counts the whole file, header included: a header that says 5000 over
  // 4096 bytes is refused.
  if (!header || header->totalSize != std::ssize(file)) {
    Log::Error("[RSceneDownloader] ReadLzma Fail, 大小不一致， {}, {}", file.size(), ByteReader(file).Int32());
    return nullptr;
  }
  const Result<SceneDataPtr> data =
      RSceneDatas::CreateSceneData(sceneName_, file, MemoryStreamUtility::LzmaHeadByteSize);
  if (!data) Log::Error("[RSceneDownloader] The data of {} is damaged: {}", sceneName_, data.Error());
  return data.ValueOr(nullptr);
}

void RSceneDownloader::DownloadBaseResAb(const RSceneData& sceneData) {
  const std::set<std::string> names = FetchSceneBaseResAbs(sceneData, sceneName_);
  // Set in full before the first request, or a bundle that answers inside the loop could bring the
  // count to zero too early.
  waitingBundleCount_ = names.size();
  if (names.empty()) return OnDownloadComplete(true);
  for (const std::string& name : names) {
    // The reference that comes with the bundle is the one that is kept, unless the game has stopped meanwhile.
    auto complete = [self = shared_from_this(), name](Archive* bundle, LoadResult) {
      if (self->isAbandoned_ && bundle) WebGLBundleCache::ReleaseAssetBundle(name);
      // Counts failed bundles as well, so the last answer ends the download whatever its result.
      if (--self->waitingBundleCount_ == 0) self->OnDownloadComplete(true);
    };
    WebGLLoadUtility::DownloadAssetBundle(name, std::move(complete), LoadPriority::WxSync);
  }
}

// The state is set and the list emptied before the first call, so a waiter may call DownloadScene
// again: it is answered at once after a success and starts a new download after a failure.
void RSceneDownloader::OnDownloadComplete(bool isSucc) {
  loadState_ = isSucc ? LoadState::LoadSucc : LoadState::LoadFail;
  for (const auto& complete : std::exchange(completes_, {})) Guarded([&] { complete(isSucc); });
}

}  // namespace Quorvel
