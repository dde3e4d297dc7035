/*
 * Measures what the texture pool costs per frame when its textures are already loaded and nothing
 * is asked of it. Bundles are built in memory and put straight into the bundle cache, with a
 * matching string table and manifest, so that loads can find them by name. The pools and caches
 * are global, so each run fills them and tears them down again.
 */
#include <benchmark/benchmark.h>

#include "app/orders/stored_type_list.h"
#include "foundation/packs/string_table.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/graphics/resources/texture.h"
#include "pools/interface/texture_pools.h"

namespace Quorvel {
namespace {

constexpr int kAssetsPerBundle = 4;

std::string BundleName(int index) { return fmt::format("textures/{}", index); }

/// Each has one asset more than is ever loaded, so it stays open, and the pool goes on watching it.
void CacheBundles(int count) {
  StringTableWriter strings;
  ByteWriter manifest;
  manifest.Int32(count);
  for (int bundle = 0; bundle < count; ++bundle) {
    const std::string name = BundleName(bundle);
    ArchiveWriter writer(name);
    for (int asset = 0; asset <= kAssetsPerBundle; ++asset) writer.Add(std::to_string(asset), *New<Texture2D>(1, 1));
    const Bytes file = *writer.Finish();
    const auto size = static_cast<int32_t>(file.size());
    WebGLBundleCache::CacheAssetBundle(name, **Archive::Open(file), size);
    // One record is five numbers; the name and checksum go in as what strings.Add returns, so the
    // string table is loaded before the manifest below.
    manifest.Int32(strings.Add(name)).Int32(strings.Add("checksum")).Int32(size).Int32(kAssetsPerBundle + 1).Int32(0);
  }
  StringPool::ReadDataInBuffer(strings.Write());
  WebGLAssetBundleManifest::ReadDataInBuffer(manifest.View());
}

/// A pool's share of a frame with N textures resident, half of them held, and nothing to do.
void IdlePool(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RegisterStoredTypes();
  WebGLBundleCache::Initialize();
  // The count should be a multiple of four: 100 gives bundles 0 to 24, but 102 would still give 25
  // while texture 100 asks for bundle 25.
  CacheBundles(count / kAssetsPerBundle);
  TexturePools& textures = TexturePools::Instance();
  textures.Initialize();
  for (int i = 0; i < count; ++i) {
    const std::string bundle = BundleName(i / kAssetsPerBundle);
    const std::string asset = std::to_string(i % kAssetsPerBundle);
    textures.TryLoadTexture(bundle, asset, LoadPriority::Sync, false);
    if (i % 2) textures.TryGetTexture(bundle, asset);
  }

  for (auto _ : state) {
    WebGLAssetPools::ClearInEveryFrame();
    textures.Update();
  }
  // Load results are not checked above, so a figure below the argument is the sign that textures
  // are missing. It has to be read before the pool is stopped.
  state.counters["resident"] = textures.GetTextureCount();

  textures.OnGameStop();
  WebGLAssetPools::DestroyGlobalPoolData();
  WebGLBundleCache::OnGameStop();
  WebGLAssetBundleManifest::Clear();
  WebGLMemory::OnGameStop();
  ObjectTable::DestroyAll();
}
BENCHMARK(IdlePool)->Name("Pools/Idle")->Arg(100)->Arg(10'000);

}  // namespace
}  // namespace Quorvel
