/*
 * Turns the command line into ClientOptions, then starts one client and runs it. DescribeOptions
 * ties each option to a field, directly or through a Read function that checks the text and throws
 * std::invalid_argument on a mistake. main catches these together with the parser's own errors and
 * reports them through Refuse. Rules that involve several options, or a missing one, are checked
 * after parsing.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cmath>

#include "app/client.h"
#include "foundation/text/text_edit.h"
#include "platform/graphics/resources/picture.h"
#include "platform/io/files.h"

namespace {

using namespace Quorvel;

// The exit statuses: a wrong command line gives 2, and a client that could not start gives 1.
constexpr int kCannotStart = 1;
constexpr int kBadArgument = 2;

// Gives the status back, so that main can report and leave in one return statement.
int Refuse(std::string_view reason, int status) {
  fmt::print(stderr, "quorvel: {}\n", reason);
  return status;
}

/// The whole of `text` as a finite number above zero. `mistake` is what the user is told otherwise.
template <class Number>
Number ReadPositive(std::string_view text, const char* mistake) {
  const std::optional<Number> number = TryParseNumber<Number>(text);
  // isfinite is needed beside the comparison: a NaN is not <= 0 and would otherwise pass, as would
  // infinity.
  if (!number || !std::isfinite(*number) || *number <= 0) throw std::invalid_argument(mistake);
  return *number;
}

// "720x1280" splits into two sides and gives width 720 and height 1280. "720" has one side and
// "1x2x3" has three, so both are refused.
void ReadSize(const std::string& text, WindowOptions& window) {
  constexpr const char* kMistake = "--size: expected WxH, such as 720x1280";
  const std::vector<std::string> sides = Split(text, 'x');
  if (sides.size() != 2) throw std::invalid_argument(kMistake);
  window.width = ReadPositive<int>(sides[0], kMistake);
  window.height = ReadPositive<int>(sides[1], kMistake);
  // Both sides are known to be above zero by now, so checking the larger one covers the range.
  if (std::max(window.width, window.height) > Picture::kMaxSide) {
    throw std::invalid_argument(fmt::format("--size: each side must be from 1 to {}", Picture::kMaxSide));
  }
}

// An unknown name is answered with the full list of names, taken from kPlatTypeNames.
WebGLPlatType ReadHost(const std::string& name) {
  if (const auto host = ParsePlatType(name)) return *host;
  throw std::invalid_argument(fmt::format("--host: \"{}\" is none of {}", name, fmt::join(kPlatTypeNames, ", ")));
}

// Splits at the first equals sign: "a=b=c" gives key "a" and value "b=c". "key=" is allowed and
// gives an empty value, while "=x" has no key and is refused.
std::pair<std::string, std::string> ReadSetting(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == 0 || equals == std::string::npos) throw std::invalid_argument("--set: expected KEY=VALUE");
  return {text.substr(0, equals), text.substr(equals + 1)};
}

// A file that cannot be read and one that cannot be parsed end in the same message, since the read
// error is carried over into the replay's result.
InputReplay ReadReplay(const std::string& path) {
  const Result<std::string> text = ReadTextFile(path);
  Result<InputReplay> replay = text ? InputReplay::Parse(*text) : Failure{text.Error()};
  if (!replay) throw std::invalid_argument(fmt::format("--input {}: {}", path, replay.Error()));
  return *std::move(replay);
}

// The handlers keep references to options, so it must outlive the parsing. options.window must
// already hold a value, because the headless flag is bound to its field right here.
void DescribeOptions(CLI::App& app, ClientOptions& options) {
  using Text = const std::string&;
  // Adds an option whose text goes to a handler instead of a variable. What the handler throws
  // passes through the parser to main.
  const auto option = [&](const char* name, const char* value, const char* help, std::function<void(Text)> take) {
    return app.add_option(name)->description(help)->type_name(value)->each(std::move(take));
  };
  // Checked after parsing, so that a mistyped option is named before a missing one.
  app.add_option("--package", options.package, "The read-only folder that quorvel-pack made (required)")
      ->type_name("DIR");
  app.add_option("--data", options.data, "The writable folder; by default under $XDG_DATA_HOME")->type_name("DIR");
  option("--query-url", "URL", "Overrides the build setting's query address",
         [&](Text url) { options.queryUrl = url; });
  option("--report-url", "URL", "Overrides the build setting's report address",
         [&](Text url) { options.reportUrl = url; });
  option("--host", "NAME", "Overrides the build setting's host", [&](Text name) { options.host = ReadHost(name); });
  option("--set", "KEY=VALUE", "Sets a stored setting for this run only; may be repeated", [&](Text pair) {
    options.settings.push_back(ReadSetting(pair));
  })->take_all();
  option("--store", "KEY=VALUE", "Writes a stored setting, kept for later runs; may be repeated", [&](Text pair) {
    options.storedSettings.push_back(ReadSetting(pair));
  })->take_all();
  option("--size", "WxH", "The window's size in pixels", [&](Text size) { ReadSize(size, *options.window); });
  app.add_flag("--headless", options.window->headless, "Draws off screen");
  // ReadPositive refuses 0, which leaves 0 free to mean that no limit was given. The headless
  // check in main relies on that.
  option("--frames", "N", "Ends after this many frames",
         [&](Text count) { options.frames = ReadPositive<int>(count, "--frames: expected a whole number above 0"); });
  option("--fixed-step", "SECONDS", "Makes every frame count as this long",
         [&](Text step) { options.fixedStep = ReadPositive<float>(step, "--fixed-step: expected a number above 0"); });
  option("--input", "FILE", "Replays input and takes pictures; see docs/input.md",
         [&](Text path) { options.replay = ReadReplay(path); });
  option("--wait-limit", "SECONDS",
         "How long a replay's wait may hold it, on the wall clock and in frames, in seconds (30)", [&](Text limit) {
           options.waitLimit = ReadPositive<float>(limit, "--wait-limit: expected a number above 0");
         });
  app.add_option("--screenshot", options.screenshot, "Saves the last frame as a PNG")->type_name("FILE");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("The Quorvel game client. Its log goes to standard error.", "quorvel");
  // Must come before the options are added, since each takes over the defaults of that moment. It
  // lets a later value override an earlier one; --set and --store opt out with take_all, so that
  // every pair counts.
  app.option_defaults()->take_last();
  ClientOptions options{.window = WindowOptions()};
  DescribeOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    // Asking for help also arrives as an exception. It has to be caught before std::exception, its
    // base, or it would be reported as a mistake.
    return app.exit(help);
  } catch (const std::exception& mistake) {
    return Refuse(mistake.what(), kBadArgument);
  }
  if (options.package.empty()) return Refuse("--package is required", kBadArgument);
  if (!FolderExists(options.package)) return Refuse("--package: there is no folder " + options.package, kBadArgument);
  // Off screen nobody can press a key or close a window, so only these end a run.
  if (options.window->headless && !options.replay && options.frames == 0)
    return Refuse("--headless needs --input or --frames: nothing else would end the run", kBadArgument);

  // The options are moved away here, so nothing below may read them.
  const Result<std::unique_ptr<Client>> client = Client::Start(std::move(options));
  // Once the client has started, the exit status is whatever Run returns.
  return client ? (*client)->Run() : Refuse(client.Error(), kCannotStart);
}
