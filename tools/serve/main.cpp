#include <fmt/format.h>
#include <signal.h>

#include <CLI/CLI.hpp>

#include "tools/serve/server.h"

namespace {

constexpr uint16_t kDefaultPort = 8620;
constexpr int kHighestPort = 65534;  // The game over TCP needs the one after it.
constexpr int kFailure = 1;
constexpr int kBadArguments = 2;

/// Called before the server's thread starts, which then inherits the mask and leaves the signals to sigwait.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

void ServeUntilStopped(Quorvel::Serve::ServerOptions options) {
  const sigset_t signals = BlockStopSignals();
  options.log = [](const std::string& line) { fmt::print(stderr, "[serve] {}\n", line); };
  const Quorvel::Serve::Server server(std::move(options));
  fmt::print("http://127.0.0.1:{}/query\n", server.Port());
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
}

}  // namespace

int main(int argc, char** argv) {
  Quorvel::Serve::ServerOptions options;
  options.port = kDefaultPort;

  CLI::App arguments(
      "The development server: query service, content files, report sink and the sample's game server, on loopback.\n"
      "Once it listens, it prints the address to give to quorvel --query-url.",
      "quorvel-serve");
  arguments.add_option("CDN", options.cdnFolder, "The cdn folder that quorvel-pack wrote")
      ->required()
      ->check(CLI::ExistingDirectory);
  arguments.add_option("--port", options.port, "For HTTP and web sockets; TCP takes the next. 0 picks free ports")
      ->check(CLI::Range(0, kHighestPort))
      ->capture_default_str();
  arguments
      .add_option("--reports", options.reportFolder, "Keeps uploaded report files here, and serves them under /json")
      ->check(CLI::ExistingDirectory);

  try {
    arguments.parse(argc, argv);
    ServeUntilStopped(std::move(options));
    return 0;
  } catch (const CLI::Success& help) {
    return arguments.exit(help);
  } catch (const CLI::ParseError& error) {
    fmt::print(stderr, "quorvel-serve: {}\n", error.what());
    return kBadArguments;
  } catch (const std::exception& error) {
    fmt::print(stderr, "quorvel-serve: {}\n", error.what());
    return kFailure;
  }
}
