// The sample's tour, played in the real client at half its size.

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>

#include "foundation/text/text_edit.h"
#include "platform/io/bytes.h"
#include "platform/io/files.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/child_process.h"

namespace Quorvel {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr Color32 kAmber{242, 179, 91, 255};
/// Each half of the tour, before the bag and after it, ends well within this on a quiet machine; a sanitized build on a
/// busy one needs much more, and only a hang should fail here.
constexpr int kTourSeconds = 600;

class LoopbackSocket {
 public:
  LoopbackSocket() = default;
  LoopbackSocket(const LoopbackSocket&) = delete;
  ~LoopbackSocket() { close(socket_); }

  static uint16_t FreePort() {
    LoopbackSocket probe;
    socklen_t size = sizeof probe.address_;
    EXPECT_EQ(bind(probe.socket_, probe.Address(), size), 0);
    getsockname(probe.socket_, probe.Address(), &size);
    return ntohs(probe.address_.sin_port);
  }

  bool Connect(uint16_t port) {
    address_.sin_port = htons(port);
    return connect(socket_, Address(), sizeof address_) == 0;
  }

  /// Sends one message of the game's protocol.
  void Send(ByteWriter& body) {
    const Bytes frame = ByteWriter().SizedText<uint32_t>(AsText(body.Take())).Take();
    EXPECT_EQ(send(socket_, frame.data(), frame.size(), 0), std::ssize(frame));
  }

  /// All that has arrived by now.
  Bytes Received() {
    Bytes bytes(1 << 16);
    bytes.resize(std::max<ssize_t>(recv(socket_, bytes.data(), bytes.size(), MSG_DONTWAIT), 0));
    return bytes;
  }

 private:
  sockaddr* Address() { return reinterpret_cast<sockaddr*>(&address_); }

  int socket_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address_{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
};

/// The moves and the chat among the server's messages, in words.
std::vector<std::string> Transcribe(ByteSpan stream) {
  std::vector<std::string> lines;
  for (ByteReader frames(stream); frames.Ok();) {
    ByteReader body(AsBytes(frames.SizedText<uint32_t>()));
    const uint16_t id = body.UInt16();
    body.Int32();
    if (id == 1201) {
      const float x = body.Float();
      lines.push_back(fmt::format("at {:.1f}, {:.1f}", x, body.Float()));
    } else if (id == 1301) {
      const std::string_view name = body.SizedText<uint16_t>();
      lines.push_back(fmt::format("{}: {}", name, body.SizedText<uint16_t>()));
    }
  }
  return lines;
}

/// Whether a pixel within a few of (x, y) is near `color`, so that a figure that hops or sways a little still counts.
bool ShowsNear(const Screenshot& picture, int x, int y, Color32 color) {
  constexpr int kReach = 4;
  for (int dy = -kReach; dy <= kReach; ++dy) {
    for (int dx = -kReach; dx <= kReach; ++dx) {
      const Color32 pixel = picture.At(x + dx, y + dy);
      if (std::abs(pixel.r - color.r) <= 12 && std::abs(pixel.g - color.g) <= 12 && std::abs(pixel.b - color.b) <= 12)
        return true;
    }
  }
  return false;
}

std::string HalvePositions(const std::string& tour) {
  static const std::regex pointerStep(R"((\S+\s+(?:click|press|move|release|drag))((?: \d+ \d+)+)(.*))");
  std::string halved;
  for (const std::string& line : Split(tour, '\n')) {
    std::smatch step;
    if (!std::regex_match(line, step, pointerStep)) {
      halved += line + '\n';
      continue;
    }
    halved += step[1];
    for (const std::string& number : Split(step.str(2).substr(1), ' '))
      halved += fmt::format(" {}", std::stoi(number) / 2);
    halved += step.str(3) + '\n';
  }
  return halved;
}

class Sample : public testing::Test {
 protected:
  Sample() {
    UseSample(game);
    options.input = HalvePositions(*ReadTextFile(game.Sources() / "tour.txt"));
    // In profile mode, as ./play plays it, with the reports going to the test's server. The debugger is left out:
    // its window keeps its size in pixels, so its steps, halved, would land elsewhere.
    options.arguments = {"--set", "openprofile_v2=1", "--report-url", game.Server().Url("/profile/report")};
    options.expectErrors = {"当前开启了Profile模式"};
    options.allowErrors.insert(options.allowErrors.end(), {"[WebGLAliasAtlas]", "Prefab检测"});
  }

  /// The end of the tour, in profile mode: the panel's summary and the content checker.
  void ExpectTheProfileTools(const ClientRun& run) {
    EXPECT_TRUE(std::filesystem::exists(game.Server().ReportFolder() / "sample_reports.txt"))
        << "the summary, uploaded";
    EXPECT_TRUE(run.Logged("完成Prefab检测")) << "the content checker ran to its end";
  }

  /// What the tour shows at any quality, whoever serves the content.
  static void ExpectTheWholeTour(const ClientRun& run) {
    size_t place = 0;
    for (const char* line : {"Logged in as Linh over WebSocket",
                             "Arrived in Lantern Meadow",
                             "The camera follows the walker",
                             "The cottage was tapped",
                             "Cast a spell",
                             "The spell hit the campfire",
                             "Stopped at 3.2, 7.2",
                             "Stopped at 2.4, 6.1",
                             "The camera keeps above the hill",
                             "The cut-scene begins",
                             "Chose to wave",
                             "The player looks up at the lighthouse",
                             "The cut-scene ended",
                             "Linh says: Xin chào! 你好 ‹3",
                             "Linh says: What a view[smile][heart]",
                             "Chose item 10000,",
                             "Arrived in Frostglow Isle",
                             "The quality is now Low",
                             "Logged in as Linh over TCP",
                             "Arrived in Lantern Meadow"}) {
      place = run.log.find(line, place);
      ASSERT_NE(place, std::string::npos) << line << " is missing, or out of order, in:\n" << run.log;
    }
    EXPECT_THAT(run.log, testing::ContainsRegex("a path of [2-9] legs")) << "the pond is in the way";
    EXPECT_THAT(run.log, testing::ContainsRegex("Chose item [1-9][0-9],")) << "the list was flung";
    // The debugger's steps play only where there is a debugger; elsewhere their clicks would open the bag again.
    EXPECT_EQ(run.CountLog("The bag window is open"), 1);

    const Screenshot loading = run.Picture("01-loading.png");
    EXPECT_GT(loading.Count({255, 243, 214, 255}, 2), 500) << "the logo";
    EXPECT_LT(loading.Count(kAmber, 2), 1000) << "the bar, which moves in real time, has barely begun";
    EXPECT_GT(run.Picture("02-login.png").Count(kAmber, 2), 8000) << "the button";

    const Screenshot meadow = run.Picture("03-meadow.png");
    // The follow camera looks over the walker's shoulder, down the meadow to the sea.
    EXPECT_THAT(meadow.At(225, 15), IsColor(172, 209, 242)) << "the sky";
    // The sea lightens towards the horizon, and where the camera stands when the picture is taken varies with load.
    EXPECT_THAT(meadow.At(201, 156), IsColor(117, 177, 221, 20)) << "the sea";
    EXPECT_THAT(meadow.At(200, 560), IsColor(207, 194, 147)) << "the trail in the sun";
    EXPECT_THAT(meadow.At(180, 325), IsColor(137, 102, 71, 12)) << "the figure's backpack";
    // Brighter than the sunlit trail around it.
    const Color32 fire = meadow.At(120, 295);
    EXPECT_GT(fire.r, 240) << "the campfire";
    EXPECT_GT(fire.g, 210) << "the campfire";
    // Clouds and the fire's heart are as white before the spell; its burst adds a white ball over the fire.
    const Color32 white{255, 255, 255, 255};
    EXPECT_GT(run.Picture("03-spell-hit.png").Count(white, 24), meadow.Count(white, 24) + 300) << "the spell's burst";
    EXPECT_THAT(run.Picture("05-stick.png").At(55, 540), IsColor(237, 230, 206)) << "the stick's thumb";
    // The cut-scene's caption and two options; once one is chosen, no options; after it, no caption either.
    const Screenshot cutScene = run.Picture("05-cutscene.png");
    EXPECT_THAT(cutScene.At(100, 90), IsColor(51, 66, 92, 16)) << "the caption, over the sky";
    // The options are a little translucent, and the follow camera puts trees behind them.
    EXPECT_GT(cutScene.Count(kAmber, 32), 4000) << "the options";
    EXPECT_LT(run.Picture("05-cutscene-wave.png").Count(kAmber, 16), 1500) << "the options, once chosen";
    // The player's shirt, in front of the lighthouse; after the cut-scene and with the chat open, above the slope
    // that a low camera put in front of it.
    EXPECT_TRUE(ShowsNear(cutScene, 170, 318, {69, 108, 178, 255})) << "the player, in the cut-scene";
    const Color32 faded = run.Picture("05-cutscene-fade.png").At(100, 90);
    EXPECT_LT(faded.r + faded.g + faded.b, 120) << "the fade to black at the end, near its darkest";
    const Color32 after = run.Picture("05-cutscene-after.png").At(100, 90);
    EXPECT_GT(after.r + after.g + after.b, 400) << "the mountains behind the caption, which is gone";
    constexpr Color32 kShirtInShade{57, 86, 144, 255};
    EXPECT_TRUE(ShowsNear(run.Picture("05-cutscene-after.png"), 181, 330, kShirtInShade)) << "the player, after it";
    const Screenshot chat = run.Picture("06-chat.png");
    EXPECT_THAT(chat.At(265, 545), IsColor(239, 102, 120)) << "the heart";
    EXPECT_TRUE(ShowsNear(chat, 180, 330, kShirtInShade)) << "the player, above the chat";
    EXPECT_THAT(run.Picture("07-bag-figure.png").At(240, 100), IsColor(226, 236, 253, 24)) << "the bag's figure";
    EXPECT_GT(run.Picture("07-bag.png").Count({91, 208, 197, 255}), 50) << "a gem";
    EXPECT_THAT(run.Picture("09-frost.png").At(140, 510), IsColor(129, 123, 182, 10)) << "snow at dusk";

    const Screenshot settings = run.Picture("10-settings.png");
    EXPECT_THAT(settings.At(70, 225), IsColor(69, 96, 168)) << "the low quality is chosen";
    EXPECT_THAT(settings.At(270, 225), IsColor(17, 24, 48)) << "and the high one is not";
    EXPECT_THAT(settings.At(170, 306), IsColor(17, 24, 48)) << "the volume is down";
  }

  TestGame game;
  RunOptions options{.allowErrors = kConnectionLines, .secondsToEnd = kTourSeconds};
};

TEST_F(Sample, TheTourShowsEverythingAndAnotherPlayerSeesIt) {
  LoopbackSocket other;
  ASSERT_TRUE(other.Connect(game.Server().GameTcpPort()));
  other.Send(ByteWriter().UInt16(1000).SizedText<uint16_t>("Mai"));

  const std::unique_ptr<ChildProcess> client = game.Start(options);
  EXPECT_TRUE(client->WaitForOutput("Arrived in"));
  other.Send(ByteWriter().UInt16(1200).Float(-1).Float(7));
  other.Send(ByteWriter().UInt16(1300).SizedText<uint16_t>("Welcome [laugh]"));
  EXPECT_TRUE(client->WaitForOutput("Chose item", kTourSeconds));
  const ClientRun run = game.Finish(*client, options);

  ExpectTheWholeTour(run);
  ExpectTheProfileTools(run);
  EXPECT_EQ(run.CountLog("The maps window is open"), 0) << "the entity runtime skips the steps for classic windows";
  EXPECT_TRUE(run.Logged("Mai says: Welcome [laugh]"));
  EXPECT_THAT(Transcribe(other.Received()),
              testing::IsSupersetOf({"at 3.2, 7.2", "at 2.4, 6.1", "Linh: Xin chào! 你好 <3"}));
  EXPECT_EQ(game.Server().RequestCount("lzmas/meadow_main"), 1) << "after the restart it comes from the cache";

  const Screenshot high = run.Picture("03-meadow.png"), low = run.Picture("11-low-quality.png");
  EXPECT_THAT(high.At(161, 204), IsColor(255, 215, 120)) << "the other player's hat, in the sun";
  EXPECT_LT(high.At(72, 325).r, low.At(72, 325).r - 60) << "a tree's shadow";
  EXPECT_LT(high.At(160, 274).b, low.At(160, 274).b - 8) << "a tree's reflection in the pond";
  EXPECT_GT(high.At(296, 123).r, low.At(296, 123).r + 30) << "the lighthouse's bloom";
}

TEST_F(Sample, TheTourPlaysWithItsContentOnNginx) {
  const TempFolder folder;
  const uint16_t port = LoopbackSocket::FreePort();
  game.Pack();
  ASSERT_TRUE(WriteTextFile(folder / "nginx.conf", fmt::format(R"(
    daemon off; master_process off; pid nginx.pid; error_log stderr notice;
    events {{}}
    http {{
      access_log access.log;
      client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
      server {{ listen 127.0.0.1:{}; root "{}"; }}
    }})",
                                                               port, game.Cdn().string())));
  const std::filesystem::path prefix = folder / "";
  ChildProcess nginx({"/usr/sbin/nginx", "-e", "stderr", "-p", prefix, "-c", "nginx.conf"}, prefix);
  ASSERT_TRUE(nginx.WaitForOutput("getrlimit")) << nginx.Output();  // Its last line of a start; it listens by then.

  // The answer names no version, so that comes from nginx too.
  game.Server().Answer("/query",
                       fmt::format(R"({{"param_list": {{"update_url": "http://127.0.0.1:{}", "report_url": "{}"}},
      "game_server": {{"host": "127.0.0.1", "ws_port": {}, "tcp_port": {}}}}})",
                                   port, game.Server().ReportUrl(), game.Server().Port(), game.Server().GameTcpPort()));
  options.expectErrors.insert(options.expectErrors.end(), {"LoadVersionTxt, Start", "LoadVersionTxt Succes"});
  options.arguments.insert(options.arguments.end(), {"--set", "sample_quality=Medium"});
  const std::unique_ptr<ChildProcess> client = game.Start(options);
  EXPECT_TRUE(client->WaitForOutput("Chose item", kTourSeconds));
  ExpectTheWholeTour(game.Finish(*client, options));

  EXPECT_EQ(game.Server().RequestCount("/cdn"), 0);
  const std::vector<std::string> requests = Split(*ReadTextFile(folder / "access.log"), '\n');
  EXPECT_THAT(requests, Contains(HasSubstr("lzmas/frost_main")));
  EXPECT_THAT(requests, testing::Not(Contains(HasSubstr("\" 404 "))));
}

// The same tour with the entity runtime off, where the windows are classic widgets.
TEST_F(Sample, TheTourShowsEverythingWithTheEntityRuntimeOffToo) {
  // A notch of 80 units of the 1280 at the top of the half-size screen, which the classic maps window keeps clear of.
  options.arguments.insert(options.arguments.end(), {"--set", "open_rgui=0", "--set", "desktop_notch=40"});
  const std::unique_ptr<ChildProcess> client = game.Start(options);
  EXPECT_TRUE(client->WaitForOutput("Chose item", kTourSeconds));
  const ClientRun run = game.Finish(*client, options);
  ExpectTheWholeTour(run);
  ExpectTheProfileTools(run);
  EXPECT_THAT(run.log, testing::ContainsRegex("The wanderer landed at height [34]\\.")) << "on the cottage's roof";

  // The tour's steps for classic windows.
  EXPECT_EQ(run.CountLog("The loop moved by -1"), 3);
  EXPECT_EQ(run.CountLog("The grey button still answers"), 1);
  constexpr Color32 kPanel{43, 56, 96, 255};
  const Screenshot maps = run.Picture("06-maps.png");
  EXPECT_THAT(maps.At(180, 56), IsColor(kPanel.r, kPanel.g, kPanel.b)) << "the maps panel, below the notch";
  EXPECT_THAT(maps.At(180, 30), testing::Not(IsColor(kPanel.r, kPanel.g, kPanel.b))) << "the notch";
  EXPECT_TRUE(run.Logged("The maps window shows Frostglow Isle")) << "the second map's page and its picture";
  EXPECT_THAT(run.Picture("06-maps-snapped.png").At(100, 380), IsColor(255, 243, 214, 12))
      << "the second map's page, snapped to the middle after the drag";

  EXPECT_EQ(run.CountLog("The card is scratched"), 1) << "two drags scratched away half the foil";
  EXPECT_EQ(run.CountLog("The rules say"), 1) << "the note's emoji button";
  const Screenshot card = run.Picture("06-cards.png"), spotlight = run.Picture("06-cards-spotlight.png");
  EXPECT_GT(run.Picture("06-cards-scratched.png").Count(kAmber), card.Count(kAmber) + 8000) << "the prize, uncovered";
  EXPECT_GT(run.Picture("06-cards-claimed.png").Count({58, 42, 51, 255}), 60) << "the counter's outlined digits";
  EXPECT_THAT(spotlight.At(140, 450), IsColor(127, 219, 138)) << "the claim button, in the spotlight";

  // The cheer's long emoji fades from rose in its first cell to sky in its last, which lies on the next row of the
  // atlas; its face winks between the two pictures.
  const Color32 rose = card.At(105, 409), sky = card.At(156, 409);
  EXPECT_GT(rose.r, rose.b + 60) << "the long emoji's first cell";
  EXPECT_GT(sky.b, sky.r + 60) << "the long emoji's last cell";
  const Screenshot wink = run.Picture("06-cards-wink.png");
  int winked = 0;
  for (int y = 401; y < 418; ++y) {
    for (int x = 239; x < 256; ++x) winked += card.At(x, y) != wink.At(x, y);
  }
  EXPECT_GT(winked, 20) << "the face, between its two pictures";
  EXPECT_LT(spotlight.Count(kPanel, 4), card.Count(kPanel, 4) / 2) << "the rest of the panel, darkened";

  // The settings window's second page: a section of its accordion unfolds, a button in it answers, and it folds again.
  EXPECT_EQ(run.CountLog("The volume is now 1"), 1) << "the unfolded sound section's button";
  const Screenshot extras = run.Picture("06-settings-more.png"), unfolded = run.Picture("06-settings-sound.png"),
                   folded = run.Picture("06-settings-folded.png");
  EXPECT_THAT(unfolded.At(75, 246), IsColor(69, 96, 168)) << "the sound section's header, marked open";
  EXPECT_THAT(folded.At(75, 246), IsColor(kPanel.r, kPanel.g, kPanel.b)) << "and closed again";
  EXPECT_GT(unfolded.Count(kAmber, 8), extras.Count(kAmber, 8) + 8000) << "its two buttons, shown";
  EXPECT_LT(folded.Count(kAmber, 8), extras.Count(kAmber, 8) + 500) << "and hidden again";
}

/// The blocks of a kind of code ("json", "lua", or "" for none) in the README's section on a first window, in order.
std::vector<std::string> FirstWindowBlocks(std::string_view kind) {
  const std::string readme = *ReadTextFile(SourceFolder() / "README.md");
  const size_t begin = readme.find("## A first window"), end = readme.find("\n## ", begin + 1);
  const std::string section = readme.substr(begin, end - begin);
  static const std::regex block("```(\\w*)\n([^`]*)```");
  std::vector<std::string> blocks;
  for (std::sregex_iterator found(section.begin(), section.end(), block), last; found != last; ++found) {
    if ((*found).str(1) == kind) blocks.push_back((*found).str(2));
  }
  return blocks;
}

TEST_F(Sample, TheReadmesFirstWindowShowsAndOkClosesIt) {
  const std::vector<std::string> templates = FirstWindowBlocks("json"), scripts = FirstWindowBlocks("lua"),
                                 replays = FirstWindowBlocks("");
  ASSERT_EQ(templates.size(), 1u);
  ASSERT_EQ(scripts.size(), 1u);
  ASSERT_EQ(replays.size(), 1u);
  game.Write("content/uis/hello/hello.entity.json", templates[0]);

  // At the end of Game.Start, as the README says.
  std::string course = *ReadTextFile(game.Sources() / "scripts/game/game.lua");
  const size_t start = course.find("function Game.Start()");
  ASSERT_NE(start, std::string::npos);
  course.insert(course.find("\nend\n", start) + 1, scripts[0]);
  game.Write("scripts/game/game.lua", course);

  options.input = HalvePositions(replays[0]);
  options.replayEndsTheRun = true;  // The sample's scripts never quit by themselves.
  const ClientRun run = game.Finish(*game.Start(options), options);
  constexpr Color32 kButton{46, 125, 91, 255};
  const int shown = run.Picture("hello.png").Count(kButton, 2);
  EXPECT_GT(shown, 9000) << "the button, 200 by 60 at this size";
  EXPECT_LT(shown, 11800) << "with its text on it";
  EXPECT_EQ(run.Picture("closed.png").Count(kButton, 2), 0);
}

}  // namespace
}  // namespace Quorvel
