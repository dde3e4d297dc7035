/*
 * Times one update of the download scheduler while a long queue waits behind downloads that do not
 * finish. The folders, the update address and the load cache are set up before the scheduler,
 * which is cleared again before the address state is stopped.
 */
#include <benchmark/benchmark.h>

#include "loading/download/load_cache.h"
#include "loading/download/load_utility.h"
#include "loading/download/update_url.h"
#include "platform/io/folders.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"

namespace Quorvel {
namespace {

/// One pass over N waiting downloads of every priority, while a stalled server keeps all the slots taken.
void SchedulerPass(benchmark::State& state) {
  const TempFolder folder;
  TestServer server(folder / "cdn");
  server.Fail("", TestServer::Fault::Stall);
  Folders::SetData(folder / "data");
  WebGLUpdateUrl::Init(server.ContentUrl(), {}, nullptr);
  WebGLLoadCache::Initialize();
  WebGLLoadUtility::Initialize({});

  // Each request has a path of its own, so no two ask for the same bundle, and the remainder deals
  // out the priorities in turn.
  for (int i = 0; i < state.range(0); ++i) {
    WebGLLoadUtility::ReqDownloadAssetBundle(fmt::format("actors/monster/{}", i), "checksum", {}, 1000, {}, nullptr,
                                             static_cast<LoadPriority>(i % kLoadPriorityCount), LoadRequester::Scene);
  }
  // Untimed, so that filling the slots is not measured.
  WebGLLoadUtility::Update();
  for (auto _ : state) WebGLLoadUtility::Update();
  state.counters["inFlight"] = WebGLLoadUtility::downloadingCount;

  WebGLLoadUtility::Clear();
  WebGLUpdateUrl::OnGameStop();
}
BENCHMARK(SchedulerPass)->Name("Downloads/Pass")->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
