#include <benchmark/benchmark.h>

#include "app/client.h"
#include "app/game_root.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/child_process.h"
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

/// From starting the program, with real GL, to "lib/startup.lua". Cold, it downloads everything over loopback.
void Launch(benchmark::State& state, bool isCold) {
  TestGame game;
  game.Finish(*game.Start());
  std::unique_ptr<ChildProcess> client;
  for (auto _ : state) {
    state.PauseTiming();
    client.reset();
    if (isCold) std::filesystem::remove_all(game.Data());
    state.ResumeTiming();
    client = game.Start();
    if (!client->WaitForOutput("lib/startup lua")) state.SkipWithError(client->Output().c_str());
  }
}
BENCHMARK_CAPTURE(Launch, Cold, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Launch, Warm, false)->UseRealTime()->Unit(benchmark::kMillisecond);

/// A whole frame of the running game with nothing to do, drawn on the null device. The counter is the part of it
/// before drawing, in microseconds.
void IdleFrame(benchmark::State& state) {
  TestGame game;
  game.Write("scripts/login/startup.lua", "function GameUpdate() end");
  game.Pack();
  Log::SetConsoleEnabled(false);
  const std::unique_ptr<Client> client =
      *Client::Start({.package = game.Package(), .data = game.Data(), .queryUrl = game.Server().QueryUrl()});
  const double settled = Time::PreciseRealTime() + 1;
  while (Time::PreciseRealTime() < settled) client->RunFrame();
  if (!GameRoot::Instance()->IsLuaStateOpening()) return state.SkipWithError("The game did not start");

  double frameStart = 0;
  double beforeDrawing = 0;
  PlayerLoop::On(Phase::Canvases).Add([&] { beforeDrawing += Time::PreciseRealTime() - frameStart; }, &state);
  const AllocationCounter allocations;
  for (auto _ : state) {
    frameStart = Time::PreciseRealTime();
    client->RunFrame();
  }
  const auto allocationCount = static_cast<double>(allocations.Count());
  PlayerLoop::On(Phase::Canvases).RemoveOwner(&state);
  state.counters["allocations"] = {allocationCount, benchmark::Counter::kAvgIterations};
  state.counters["beforeDrawing"] = {beforeDrawing * 1e6, benchmark::Counter::kAvgIterations};
}
BENCHMARK(IdleFrame)->Name("Root/IdleFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
