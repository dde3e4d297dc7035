/*
 * Packs a source tree into a temporary folder, brings the static loading layer up from the result,
 * and steps that layer once a frame from the player loop. Publishing sets `version`, which
 * start-up then passes on with the packs it reads, so a publish has to come before a start. The
 * start-up packs are read straight from the folder that the server serves, while `Fetch` goes
 * through the download path and runs frames until its callback has answered. Since the layer's
 * state is static, the destructor puts back what the constructor and the tests changed.
 */
#include "tests/support/content/content_test.h"

#include "foundation/log/logs.h"
#include "foundation/tables/game_flags.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_cache.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/base_res.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory_gauge.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/init_cfg_bundle.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/resources.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/objects/loop/player_loop.h"

namespace Quorvel {
namespace {

// Turns a failed Result into an exception that carries its error text. A good value is moved out,
// so types that cannot be copied work too.
template <class T>
T OrThrow(Result<T> result) {
  if (!result) throw std::runtime_error(result.Error());
  return *std::move(result);
}

}  // namespace

ContentTest::ContentTest() {
  AllowLog("切换Url");
  Folders::SetPackage(packageFolder);
  Folders::SetData(dataFolder);
  SystemInfos::s_isAssetBundle = true;
  WebGLMemory::memoryCapacity = MemoryCapacity::Big;
  SRPTime::Update();
  // `this` is passed as the owner as well, which is the key the destructor uses to take the step
  // out of the loop again.
  PlayerLoop::On(Phase::PreUpdate).Add([this] { UpdateLoading(); }, this);
  // The clock stands while a test waits on the network, so failed transfers are tried again at once.
  WebGLLoadUtility::firstRetryWait = 0;
}

// The frame step goes first, so no later frame can call into a fixture that is being destroyed.
// The statics are reset after it, because they would otherwise carry over into the next test in
// the same process.
ContentTest::~ContentTest() {
  WebGLLoadUtility::firstRetryWait = WebGLLoadUtility::kFirstRetryWait;
  PlayerLoop::On(Phase::PreUpdate).RemoveOwner(this);
  StopLoading();
  WebGLLoadCache::isUseCache = false;
  WebGLLoadUtility::iWebglLoad = nullptr;
  // A test may have put its own measurement here, as `MakeMemoryShort` does.
  MemoryGauge::reservedBytes = nullptr;
  SystemInfos::Reset();
}

void ContentTest::Boot(const GameSources& sources) {
  Publish(sources);
  StartLoading();
}

void ContentTest::Publish(const GameSources& sources) {
  version = OrThrow(PackSources(sources, folder.Path())).version;
}

void ContentTest::StartLoading(const std::string& backupUrl) {
  Resources::Mount(OrThrow(Archive::OpenFile(packageFolder / "resources")));
  WebGLMemory::Initialize();
  WebGLSharedBuffers::Initialize();
  WebGLLzmaBundles::Initialize();
  WebGLBundleCache::Initialize();
  WebGLUpdateUrl::Init(server.ContentUrl(), backupUrl, nullptr);
  WebGLUpdateUrl::SetAssetVersion(version);
  WebGLLoadCache::Initialize();
  WebGLLoadUtility::Initialize("127.0.0.1");

  // Straight from the folder, so that the server's log shows only what the test itself asks for.
  const std::string config = PublishedPath(WebGLInitCfgLzmaBundle::kPackName);
  const std::string resources = PublishedPath(WebGLLzmaBundles::initResLzma);
  // The configuration is read first, and if that fails the second pack is not tried. Either
  // failure ends the start with the same exception.
  if (!WebGLInitCfgLzmaBundle::ReadLzma(WebGLInitCfgLzmaBundle::kPackName, version, ReadPublished(config), config) ||
      !WebGLLzmaBundles::ReadLzmaAndLoadAB(WebGLLzmaBundles::initResLzma, version, ReadPublished(resources),
                                           resources)) {
    throw std::runtime_error("The start-up packs cannot be read");
  }

  WebGLBundleCache::GetAssetBundle("misc/material");
  WebGLBundleCache::GetAssetBundle("shaders");
  // The base resources are set up from an asset in this bundle, so it has to be at hand before
  // `baseRes` is created. `OnBaseResInitialize` comes last, when `baseRes` is both set and
  // initialized.
  Archive* settings = WebGLBundleCache::GetAssetBundle("misc/bundle");
  WebGLBundleCache::baseRes = std::make_shared<WebGLBaseRes>();
  WebGLBundleCache::baseRes->Initialize(*settings->Load<WebGLBaseResSetting>("baseressetting.asset"));
  WebGLBundleCache::OnBaseResInitialize();
}

void ContentTest::StopLoading() {
  WebGLLoadUtility::Clear();
  WebGLLoadCache::Clear();
  WebGLUpdateUrl::OnGameStop();
  WebGLLzmaBundles::OnGameStop();
  WebGLBundleCache::OnGameStop();
  WebGLAssetBundleManifest::Clear();
  WebGLSharedBuffers::OnGameStop();
  WebGLMemory::OnGameStop();
  GameFlags::OnGameStop();
  WebGLLogs::OnGameStop();
  // The destructor calls this even if the test never got as far as mounting a package, hence the
  // check.
  if (Archive* package = Resources::Mounted()) package->Unload(true);
}

ContentTest::Delivery ContentTest::Fetch(std::string_view bundleName, LoadPriority priority) {
  // The callback shares ownership of this slot. If the wait below gives up and throws, an answer
  // that comes later still writes to live memory rather than to a dead stack frame.
  const auto delivery = std::make_shared<std::optional<Delivery>>();
  WebGLLoadUtility::DownloadAssetBundle(
      bundleName,
      [delivery](Archive* bundle, LoadResult result) {
        *delivery = {bundle, result};
      },
      priority);
  if (!RunUntil([&] { return delivery->has_value(); }, kSecondsWhileWaiting)) {
    throw std::runtime_error(fmt::format("The request for {} was never answered", bundleName));
  }
  return **delivery;
}

// Compares what stands before the last underscore: "misc/material_ab12" is cut at position 13 and
// matches "misc/material". Cutting at the last one keeps underscores inside the name itself. A
// path without one is compared whole, because `substr` then takes everything.
std::string ContentTest::PublishedPath(std::string_view name) const {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(cdnFolder)) {
    const std::string path = entry.path().lexically_relative(cdnFolder);
    if (entry.is_regular_file() && path.substr(0, path.rfind('_')) == name) return path;
  }
  throw std::runtime_error(fmt::format("{} was not published", name));
}

// The clock moves first, so the steps after it see this frame's time. `OnFrame` comes last, so a
// derived fixture works on what the layer has done in the same frame.
void ContentTest::UpdateLoading() {
  SRPTime::Update();
  WebGLMemory::Update();
  WebGLUpdateUrl::Update();
  WebGLLzmaBundles::Update();
  WebGLBundleCache::Update();
  WebGLSharedBuffers::Update();
  WebGLLoadUtility::Update();
  WebGLLoadCache::Update();
  OnFrame();
}

SharedBufferPtr ContentTest::ReadPublished(const std::string& path) const {
  return WebGLSharedBuffers::Wrap(OrThrow(ReadFile(cdnFolder / path)), path);
}

}  // namespace Quorvel
