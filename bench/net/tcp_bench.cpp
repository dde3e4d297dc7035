/*
 * Measures the way of a message from a loopback socket to a Lua callback. A sender thread writes
 * one prepared stream over and over, while the main thread updates the scheduler until the script
 * has counted enough bodies. The client has to disconnect before the sender is joined, because the
 * sender stops only when a send falls short. The process-wide switches changed at the start are
 * set again at the end.
 */
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <thread>

#include "foundation/time/srp_scheduler.h"
#include "net/clients/base_net_client.h"
#include "net/clients/socket_net_client.h"
#include "net/net_bindings.h"
#include "net/wire/framing.h"
#include "platform/script/script_state.h"

namespace Quorvel {
namespace {

constexpr size_t kBodySize = 32;
constexpr int kBatchSize = 1'000'000;
constexpr int kBatches = 10;

/// Sends bodies to its first visitor, as fast as they are taken, until that visitor leaves.
class Flood {
 public:
  Flood() {
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof(address);
    // The address names no port, so the system picks a free one, and getsockname writes it back
    // for Port() to read. Each call returns 0 on success, so the chain stops at the first failure.
    if (bind(listener, generic, size) || listen(listener, 1) || getsockname(listener, generic, &size)) {
      throw std::runtime_error("cannot listen on loopback");
    }
    sender = std::jthread([this] { Send(); });
  }
  ~Flood() { close(listener); }

  int Port() const { return ntohs(address.sin_port); }
  // Waits for as long as the visitor keeps taking bytes, so call it after the client has
  // disconnected.
  void Join() { sender.join(); }

 private:
  void Send() const {
    // Each body is different, so that Lua has to make a new string for it.
    Bytes stream;
    // "id" and 30 digits make 32 bytes: 7 becomes "id", 29 zeros and a 7.
    for (int i = 0; i < 100'000; ++i) AppendFrame(stream, AsBytes(fmt::format("id{:0{}}", i, kBodySize - 2)));
    // Blocks until the visitor comes. MSG_NOSIGNAL makes a send to a closed connection return an
    // error, which ends the loop, where SIGPIPE would end the process.
    const int connection = accept(listener, nullptr, nullptr);
    while (send(connection, stream.data(), stream.size(), MSG_NOSIGNAL) == std::ssize(stream)) continue;
    close(connection);
  }

  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  std::jthread sender;
};

double HeapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
}

/// Ten million bodies of 32 bytes, from a loopback socket to a Lua handler, with the budget off.
/// "heap_growth" is what the heap gained after the first million.
void Tcp(benchmark::State& state) {
  SRPScheduler& scheduler = SRPScheduler::Instance();
  scheduler.Initialize();
  Log::SetConsoleEnabled(false);
  BaseNetClient::SetUseProcessBudgetLimit(false);
  WebGLSocketNetClient::SetUseApplicationWebSocket(false);

  Flood flood;
  ScriptState script;
  ScriptModule globals = script.Globals();
  BindNet(globals);
  // Set before the script runs, as its text connects at once and reads the port then.
  globals.Constant("port", flood.Port());
  const Result<> started = script.RunText(R"(
    local count, client = 0, WebGLSocketNetClient.CreateNetClient()
    WebGLSocketNetClient.ListenMessage(client, function(body, length) count = count + 1 end)
    client:Connect("127.0.0.1", port, false, function() client:StartReceive() end)
    function Count() return count end
    function Finish() client:Disconnect(); client:Clear() end)");
  if (!started) throw std::runtime_error(started.Error());

  const ScriptFunction count = script.GetFunction("Count");
  int64_t goal = 0;
  double warmHeap = 0;
  for (auto _ : state) {
    // The script's count runs on over all iterations, so the goal does too: the second waits for
    // 2,000,000. Bodies delivered beyond one goal count towards the next.
    goal += kBatchSize;
    while (count.Call<int64_t>() < goal) scheduler.Update();
    // Zero means not yet taken, so only the first batch sets the mark, and what the heap gains
    // while warming up is left out.
    if (warmHeap == 0) warmHeap = HeapBytes();
  }
  state.SetItemsProcessed(count.Call<int64_t>());
  state.counters["heap_growth"] = HeapBytes() - warmHeap;

  script.GetFunction("Finish").Call();
  flood.Join();
  WebGLSocketNetClient::SetUseApplicationWebSocket(true);
  BaseNetClient::SetUseProcessBudgetLimit(true);
  Log::SetConsoleEnabled(true);
}
BENCHMARK(Tcp)->Name("Net/Tcp")->Iterations(kBatches)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvel
