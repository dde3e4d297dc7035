/*
 * Command line entry of the packer. It parses the source and output folders, runs PackGame on them
 * and turns the outcome into text and an exit code: 0 for success, 1 for a failed pack, 2 for bad
 * arguments. Errors and warnings go to stderr, the summary to stdout.
 */
#include <CLI/CLI.hpp>

#include "platform/objects/loop/application.h"
#include "tools/pack/packer.h"

namespace {

constexpr int kFailure = 1;
constexpr int kBadArguments = 2;

int PackAndReport(const std::string& source, const std::string& out) {
  const auto summary = Quorvel::Pack::PackGame(source, out);
  // Shut down before the result is examined, so that success and failure both pass through it.
  Engine::Application::Shutdown();
  if (!summary) {
    fmt::print(stderr, "quorvel-pack: {}\n", summary.Error());
    return kFailure;
  }
  for (const std::string& warning : summary->warnings) fmt::print(stderr, "quorvel-pack: warning: {}\n", warning);
  fmt::print("Packed version {}: {} bundles, {} KiB for the content network\n", summary->version, summary->bundleCount,
             summary->cdnBytes / 1024);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  std::string out;
  CLI::App arguments("Turns a game's sources into the folder that ships with the app and the files to be served.",
                     "quorvel-pack");
  arguments.add_option("SOURCE", source, "The game's sources; see docs/content.md")
      ->required()
      ->check(CLI::ExistingDirectory);
  arguments.add_option("OUT", out, "Gets the folders \"package\" and \"cdn\", each replaced whole")->required();

  try {
    arguments.parse(argc, argv);
  } catch (const CLI::Success& help) {
    // CLI::Success is itself a ParseError, so it must be caught first, or a request for help would
    // count as bad arguments.
    return arguments.exit(help);
  } catch (const CLI::ParseError& error) {
    fmt::print(stderr, "quorvel-pack: {}\n", error.what());
    return kBadArguments;
  }
  return PackAndReport(source, out);
}
