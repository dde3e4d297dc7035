/*
 * Builds a small game's sources in a temporary folder, packs them, runs the client on them as a
 * child process and judges what it leaves behind. Edits to the sources go through Write, which
 * marks the package as stale, and Pack does its work only then. Run is SetScript, Start and Finish
 * in that order, and a test that acts on the live client calls them itself. Start counts up the
 * number that names the run's folder, so Finish has to follow its own Start before another one
 * begins. Broken preparation throws, while a wrong exit status or error line is reported as a test
 * failure.
 */
#include "tests/support/content/test_game.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "foundation/text/text_edit.h"
#include "platform/graphics/resources/picture.h"
#include "platform/io/files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_font.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBuildSetting = "package/WebGLPlatSetting.asset.json";
constexpr std::string_view kTestScript = "scripts/login/main.lua";
constexpr std::string_view kErrorLabel = "error: ";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool ContainsAny(std::string_view text, const std::vector<std::string>& parts) {
  return std::ranges::any_of(parts, [text](const std::string& part) { return Contains(text, part); });
}

// The largest difference of the three channels decides, and alpha is ignored. The channels widen
// to int before the subtraction, so 0 against 5 gives -5 and does not wrap around.
bool IsNear(Color32 a, Color32 b, int tolerance) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= tolerance;
}

// Judges the error lines both ways: each expected part has to turn up in one of them, and each of
// them has to contain a routine, expected or allowed part. Lines without the error label are
// passed over.
void CheckErrors(const ClientRun& run, const RunOptions& options) {
  std::vector<std::string> missing = options.expectErrors;
  std::string unexpected;
  for (const std::string& line : Split(run.log, '\n')) {
    if (!line.starts_with(kErrorLabel)) continue;
    std::erase_if(missing, [&](const std::string& part) { return Contains(line, part); });
    // Asks the full list of expected parts, not `missing`, from which a matched part is already
    // gone. An expected error may therefore be logged more than once.
    const bool isKnown = ContainsAny(line, TestGame::RoutineErrors()) || ContainsAny(line, options.expectErrors) ||
                         ContainsAny(line, options.allowErrors);
    if (!isKnown) unexpected += line + '\n';
  }
  if (!unexpected.empty()) ADD_FAILURE() << "Unexpected:\n" << unexpected << "The client's log:\n" << run.log;
  EXPECT_THAT(missing, testing::IsEmpty()) << "Not among the errors of this log:\n" << run.log;
}

void KeepIfAsked(const fs::path& runFolder) {
  const char* keep = std::getenv("QUORVEL_KEEP");
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Nothing is kept when the variable is unset or no test is running. Otherwise the second run of
  // a test named Foo lands in Foo/run2 below the chosen folder.
  if (!keep || !test) return;
  const fs::path target = fs::path(keep) / test->name() / runFolder.filename();
  fs::create_directories(target);
  fs::copy(runFolder, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

Color32 Screenshot::At(int x, int y) const {
  // The rows are stored bottom first, while y counts from the top: in a picture 640 high, y = 0
  // reads row 639 and y = 639 reads row 0.
  if (x >= 0 && x < width && y >= 0 && y < height) return pixels[static_cast<size_t>(height - 1 - y) * width + x];
  ADD_FAILURE() << x << ", " << y << " lies outside the picture";
  return {255, 0, 255, 255};
}

int Screenshot::Count(Color32 color, int tolerance) const {
  return static_cast<int>(
      std::ranges::count_if(pixels, [&](Color32 pixel) { return IsNear(pixel, color, tolerance); }));
}

testing::Matcher<Color32> IsColor(int red, int green, int blue, int tolerance) {
  // Each channel is matched under its own name, so a mismatch tells which one is off. The value
  // becomes a double because DoubleNear compares doubles.
  const auto channel = [tolerance](const char* name, uint8_t Color32::*field, int value) {
    return testing::ResultOf(
        name, [field](Color32 color) -> double { return color.*field; }, testing::DoubleNear(value, tolerance));
  };
  return testing::AllOf(channel("red", &Color32::r, red), channel("green", &Color32::g, green),
                        channel("blue", &Color32::b, blue));
}

int ClientRun::CountLog(std::string_view text) const {
  const auto hasText = [text](const std::string& line) { return Contains(line, text); };
  return static_cast<int>(std::ranges::count_if(Split(log, '\n'), hasText));
}

Screenshot ClientRun::Picture(std::string_view name) const {
  // A file that cannot be read is handed on as empty bytes, which leaves one check for a missing
  // and a damaged picture.
  Result<Engine::Picture> picture = DecodePicture(ReadFile(pictureFolder / name).ValueOr({}));
  if (!picture) throw std::runtime_error(fmt::format("The client left no picture {}. Its log:\n{}", name, log));
  return {picture->width, picture->height, std::move(picture->pixels)};
}

// Cdn() reads folder_, so folder_ must stay declared before server_ in the class. The path is only
// a name here; its content comes with Pack.
TestGame::TestGame() : server_(Cdn()) {
  fs::copy(SourceFolder() / "tests/support/content/base_game", Sources(), fs::copy_options::recursive);
}

TestGame::~TestGame() = default;

const std::vector<std::string>& TestGame::RoutineErrors() {
  static const std::vector<std::string> lines = {
      "[WebGLChannelAgent] Initialize Scucess!",
      "Initialize, platform=",
      "[WebGLLoader] RequestQueryUrl, Start",
      "[WebGLLoader] RequestQueryUrl Complete",
      "[RGUIGameObjectPool] 开始预创建obj",
      "[RGUIEngine] 注意：当前正在使用RGUI",
      "[RGUIDatas] ReadDataInBuffer, size为0",  // A game with no entity templates.
      "=>,  cdn=",                              // The content address is dropped as the game stops.
  };
  return lines;
}

void TestGame::Write(const fs::path& path, std::string_view content) {
  if (const auto written = WriteTextFile(Sources() / path, content); !written)
    throw std::runtime_error(written.Error());
  // Reached only when the write succeeded. The next Pack then runs the packer again.
  isPacked_ = false;
}

void TestGame::WritePicture(const fs::path& path, int width, int height, Color32 color) {
  WritePicture(path, width, height, [color](int, int) { return color; });
}

void TestGame::WritePicture(const fs::path& path, int width, int height,
                            const std::function<Color32(int, int)>& colorAt) {
  Engine::Picture picture = Engine::Picture::Filled(width, height, {});
  for (int y = 0; y < height; ++y) {
    // `colorAt` counts y from the top and the picture from the bottom, so with a height of 4 the
    // colour for y = 0 goes to row 3.
    for (int x = 0; x < width; ++x) picture.At(x, height - 1 - y) = colorAt(x, y);
  }
  Write(path, AsText(EncodePng(picture)));
}

void TestGame::WriteFont(const fs::path& path) { Write(path, *ReadTextFile(kTestFontPath)); }

void TestGame::Patch(const fs::path& path, std::string_view patch) {
  using Json = nlohmann::ordered_json;
  // A file that does not exist yet starts as an empty object, so a patch can also create one. The
  // ordered type keeps the keys in the order of the file.
  Json document = Json::parse(ReadTextFile(Sources() / path).ValueOr("{}"));
  // A merge patch goes into nested objects, replaces arrays whole and removes a key whose new
  // value is null.
  document.merge_patch(Json::parse(patch));
  Write(path, document.dump(2));
}

void TestGame::Configure(std::string_view patch) {
  // Doubled braces are literal ones to the formatter. The patch {"isUseRGUI": true} becomes
  // {"WebGLPlatSetting": {"isUseRGUI": true}}.
  Patch(kBuildSetting, fmt::format(R"({{"WebGLPlatSetting": {}}})", patch));
}

void TestGame::SetScript(std::string_view lua) {
  // The line break before `end` matters: without it, a Lua comment on the script's last line would
  // swallow the `end`.
  const std::string script = fmt::format("return function() {}\nend\n", lua);
  // An unchanged script is not written again, because Write would make the next Pack repeat its
  // work. Running the same script twice thus packs once.
  if (ReadTextFile(Sources() / kTestScript).ValueOr({}) != script) Write(kTestScript, script);
}

void TestGame::Pack() {
  if (isPacked_) return;
  ChildProcess packer({ProgramPath("quorvel-pack"), Sources(), folder_ / "out"}, folder_ / "packer");
  if (packer.Wait() != 0) throw std::runtime_error("The packer failed:\n" + packer.Output());
  // Set only after the packer exits with 0, so a failed attempt is repeated by the next call.
  isPacked_ = true;
}

ClientRun TestGame::Run(std::string_view lua, const RunOptions& options) {
  SetScript(lua);
  return Finish(*Start(options), options);
}

std::unique_ptr<ChildProcess> TestGame::Start(const RunOptions& options) {
  Pack();
  // Must come before RunFolder() is used below, which reads this count. The first run gets run1,
  // and a failed Pack uses up no number.
  ++runCount_;
  std::vector<std::string> command = {ProgramPath("quorvel"),
                                      "--headless",
                                      "--package=" + Package().string(),
                                      "--data=" + Data().string(),
                                      "--query-url=" + server_.QueryUrl(),
                                      fmt::format("--size={}x{}", options.width, options.height),
                                      "--fixed-step=0.02",
                                      "--screenshot=last.png"};
  if (!options.input.empty()) {
    // Nothing logs these words, so the last wait holds the replay until the script quits or the limit runs out.
    const std::string hold = options.replayEndsTheRun ? "" : "\n+0 wait the end of the test's script\n";
    // The held replay gets a line break first, so that the added wait cannot run into a last line
    // that has none. The client is started in this folder and finds the file by its bare name.
    EXPECT_TRUE(WriteTextFile(RunFolder() / "input.txt", options.input + hold));
    // Downloads take real time, in which a client that need not wait for a frame runs many.
    command.insert(command.end(), {"--input=input.txt", "--wait-limit=600"});
  } else {
    // The script ends the run; the count only keeps it from being refused as one that nothing would end.
    command.emplace_back("--frames=100000000");
  }
  command.insert(command.end(), options.arguments.begin(), options.arguments.end());
  return std::make_unique<ChildProcess>(command, RunFolder());
}

ClientRun TestGame::Finish(ChildProcess& client, const RunOptions& options) {
  const std::optional<int> status = client.Wait(options.secondsToEnd);
  // A client that did not end in time has no status and is given -1, which the check below reports
  // as a hang.
  const ClientRun run{status.value_or(-1), client.Output(), RunFolder()};
  KeepIfAsked(RunFolder());
  EXPECT_EQ(run.exitStatus, options.exitStatus) << (status ? "" : "The client hangs. ") << "Its log:\n" << run.log;
  // After a wrong exit status the whole log is already in the failure, so its error lines are not
  // judged as well.
  if (run.exitStatus == options.exitStatus) CheckErrors(run, options);
  return run;
}

fs::path TestGame::RunFolder() const { return folder_ / fmt::format("run{}", runCount_); }

}  // namespace Quorvel
