// The sample's tour, played in the real client at half its size.

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <regex>
#include <thread>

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
/// The processor time in which each stretch of the tour ends, many times over: a quiet machine plays one in a minute.
/// A busy machine takes longer, but spends no more of it, so only a hang fails here.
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

  /// All that arrives until `enough` holds for it. Gives up only after a silence of two minutes, or when the server
  /// closes the connection.
  Bytes ReceiveUntil(const std::function<bool(ByteSpan)>& enough) {
    timeval silence{.tv_sec = 120, .tv_usec = 0};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &silence, sizeof silence);
    Bytes stream, chunk(1 << 16);
    while (!enough(stream)) {
      const ssize_t count = recv(socket_, chunk.data(), chunk.size(), 0);
      if (count <= 0) break;
      stream.insert(stream.end(), chunk.begin(), chunk.begin() + count);
    }
    return stream;
  }

 private:
  sockaddr* Address() { return reinterpret_cast<sockaddr*>(&address_); }

  int socket_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address_{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
};

/// The middle of the label of the card in a slot (0 to 4, from the left) of the classic maps window's loop, which the
/// loop's edge clips a little after the last label.
std::vector<Color32> LoopLabel(const Screenshot& maps, int slot) {
  std::vector<Color32> pixels;
  for (int y = 444; y < 470; ++y) {
    for (int x = 42 + 70 * slot; x < 60 + 70 * slot; ++x) pixels.push_back(maps.At(x, y));
  }
  return pixels;
}

/// How many pixels of two labels differ clearly.
int Differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i)
    count += std::abs(a[i].r - b[i].r) > 40 || std::abs(a[i].g - b[i].g) > 40 || std::abs(a[i].b - b[i].b) > 40;
  return count;
}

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
    } else if (id == 1202) {
      lines.emplace_back("left");
    } else if (id == 1301) {
      const std::string_view name = body.SizedText<uint16_t>();
      lines.push_back(fmt::format("{}: {}", name, body.SizedText<uint16_t>()));
    }
  }
  return lines;
}

/// Whether a row of the picture's upper half starts a band darker than the scene above it across nearly all its
/// width, as the statistics' translucent panel does wherever the camera stands; the hud's bars are narrower or lower.
bool StartsADarkBand(const Screenshot& picture) {
  const auto brightness = [&](int x, int y) {
    const Color32 pixel = picture.At(x, y);
    return pixel.r + pixel.g + pixel.b;
  };
  const int margin = picture.width / 18, across = picture.width - 2 * margin;
  for (int y = 2; y < picture.height / 2; ++y) {
    int darker = 0;
    for (int x = margin; x < picture.width - margin; ++x)
      darker += brightness(x, y + 1) * 10 < brightness(x, y - 2) * 7;
    if (darker * 100 >= across * 85) return true;
  }
  return false;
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
    // In profile mode, as ./play plays it, with the reports going to the test's server.
    options.arguments = {"--set", "openprofile_v2=1", "--report-url", game.Server().Url("/profile/report")};
    options.expectErrors = {"当前开启了Profile模式"};
    options.allowErrors.emplace_back("Prefab检测");
  }

  TestGame game;
  RunOptions options{.allowErrors = kConnectionLines, .secondsToEnd = kTourSeconds};
};

/// How a test plays the tour: with the entity runtime (in debug mode, as ./play plays it, and with another player),
/// with its content on nginx, or with the entity runtime off, where the windows are classic widgets.
enum class Way { kEntities, kNginx, kClassic };

struct Stretch {
  Way way;
  std::string_view name;
};

std::string StretchName(const testing::TestParamInfo<Stretch>& info) {
  constexpr std::string_view kWays[] = {"Entities", "Nginx", "Classic"};
  return fmt::format("{}_{}", kWays[static_cast<int>(info.param.way)], info.param.name);
}

void PrintTo(const Stretch& stretch, std::ostream* out) {
  *out << StretchName(testing::TestParamInfo<Stretch>(stretch, 0));
}

/// The tour's lines before its first stretch, which log in, and then the lines of one stretch.
std::string StretchOfTour(const std::string& tour, std::string_view name) {
  const size_t first = tour.find("\n## "), begin = tour.find(fmt::format("\n## {}\n", name));
  if (first == std::string::npos || begin == std::string::npos)
    throw std::runtime_error(fmt::format("The tour has no stretch {}", name));
  const size_t end = tour.find("\n## ", begin + 1);
  return tour.substr(0, first + 1) + tour.substr(begin + 1, end == std::string::npos ? end : end - begin);
}

/// The debugger's small window keeps its size in pixels, so at half size it stands over the cottage that the tour
/// taps first: once the login window is open, its title bar drags it half out of the top left corner, clear of what
/// the tour taps and of the pixels that its tests check, and the game's own steps keep their frames.
std::string MoveDebuggerAside(std::string tour) {
  const std::string login = "wait The login window is open\n";
  tour.insert(tour.find(login) + login.size(), "+1  drag 60 210 -20 10 6\n");
  return tour;
}

/// Each stretch of the tour in a client of its own, so that they run side by side and each ends well within the
/// tests' time limit under a sanitized build on a busy machine.
class SampleTour : public Sample, public testing::WithParamInterface<Stretch> {
 protected:
  SampleTour() : way(GetParam().way), stretch(GetParam().name) {
    std::string tour = StretchOfTour(*ReadTextFile(game.Sources() / "tour.txt"), stretch);
    if (way == Way::kEntities) {
      // In debug mode too, where the entity runtime checks every release. The debugger's steps are made for the
      // tour's full size, at which the debugger's window, whose sizes are in pixels, stands where they expect it.
      options.arguments.insert(options.arguments.end(), {"--set", "open_debugrgui=1"});
      options.allowErrors.emplace_back("当前开启了RGUI Debug模式");
      if (stretch == "tools") {
        options.width = 720;
        options.height = 1280;
      } else {
        tour = MoveDebuggerAside(HalvePositions(tour));
      }
    } else {
      tour = HalvePositions(tour);
    }
    if (way == Way::kClassic) {
      // A notch of 80 units of the 1280 at the top of the half-size screen, which the classic maps window keeps
      // clear of.
      options.arguments.insert(options.arguments.end(), {"--set", "open_rgui=0", "--set", "desktop_notch=40"});
    }
    options.input = std::move(tour);
    options.replayEndsTheRun = true;  // The sample's scripts quit only where the tour presses Escape, at its end.
  }

  /// Serves the content from nginx, with the query answer naming it.
  void ServeFromNginx() {
    const uint16_t port = LoopbackSocket::FreePort();
    game.Pack();
    ASSERT_TRUE(WriteTextFile(nginxFolder / "nginx.conf", fmt::format(R"(
      daemon off; master_process off; pid nginx.pid; error_log stderr notice;
      events {{}}
      http {{
        access_log access.log;
        client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
        server {{ listen 127.0.0.1:{}; root "{}"; }}
      }})",
                                                                      port, game.Cdn().string())));
    const std::filesystem::path prefix = nginxFolder / "";
    nginx = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/sbin/nginx", "-e", "stderr", "-p", prefix, "-c", "nginx.conf"}, prefix);
    ASSERT_TRUE(nginx->WaitForOutput("getrlimit")) << nginx->Output();  // Its last line of a start; it listens by then.

    // The answer names no version, so that comes from nginx too.
    game.Server().Answer(
        "/query", fmt::format(R"({{"param_list": {{"update_url": "http://127.0.0.1:{}", "report_url": "{}"}},
        "game_server": {{"host": "127.0.0.1", "ws_port": {}, "tcp_port": {}}}}})",
                              port, game.Server().ReportUrl(), game.Server().Port(), game.Server().GameTcpPort()));
    options.expectErrors.insert(options.expectErrors.end(), {"LoadVersionTxt, Start", "LoadVersionTxt Succes"});
    options.arguments.insert(options.arguments.end(), {"--set", "sample_quality=Medium"});
  }

  /// The lines that a stretch logs, in order, less those of the log-in that every stretch begins with.
  static std::vector<const char*> LinesOf(std::string_view stretch) {
    if (stretch == "meadow") {
      return {"The cottage was tapped",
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
              "Linh says: What a view[smile][heart]"};
    }
    if (stretch == "bag") return {"Chose item 10000,"};
    if (stretch == "travels") return {"Arrived in Frostglow Isle"};
    if (stretch == "restart")
      return {"The quality is now Low", "Logged in as Linh over TCP", "Arrived in Lantern Meadow"};
    return {};
  }

  /// The end of the tour, in profile mode: the panel's summary and the content checker.
  void ExpectTheProfileTools(const ClientRun& run) {
    EXPECT_TRUE(std::filesystem::exists(game.Server().ReportFolder() / "sample_reports.txt"))
        << "the summary, uploaded";
    EXPECT_TRUE(run.Logged("完成Prefab检测")) << "the content checker ran to its end";
  }

  /// The debugger at the tour's full size: it takes the clicks on it, and renames the player.
  static void ExpectTheDebugger(const ClientRun& run) {
    const size_t opened = run.log.rfind("The hud window is open");
    ASSERT_NE(opened, std::string::npos);
    EXPECT_EQ(run.log.find("Walking a path", opened), std::string::npos) << "a click on the debugger walked";
    EXPECT_THAT(run.Picture("12-debugger.png").At(400, 10), IsColor(89, 89, 89, 16)) << "the debugger, full width";
    // The last glyph of " · Hiệp sĩ 侠客" ends the name card's first line.
    const Screenshot renamed = run.Picture("13-renamed.png");
    int lit = 0;
    for (int y = 36; y < 72; ++y) {
      for (int x = 330; x < 372; ++x) {
        const Color32 c = renamed.At(x, y);
        lit += c.r > 200 && c.g > 200 && c.b > 170 ? 1 : 0;
      }
    }
    EXPECT_GT(lit, 80) << "the whole of the typed name";
  }

  /// What the tour shows at any quality, whoever serves the content.
  void ExpectTheStretch(const ClientRun& run) {
    size_t place = 0;
    std::vector<const char*> lines = {"Logged in as Linh over WebSocket", "Arrived in Lantern Meadow",
                                      "The camera follows the walker"};
    for (const char* line : LinesOf(stretch)) lines.push_back(line);
    for (const char* line : lines) {
      place = run.log.find(line, place);
      ASSERT_NE(place, std::string::npos) << line << " is missing, or out of order, in:\n" << run.log;
    }
    if (stretch == "keeper") ExpectTheKeeper(run);
    if (stretch == "meadow") ExpectTheMeadow(run);
    if (stretch == "bag") {
      EXPECT_THAT(run.log, testing::ContainsRegex("Chose item [1-9][0-9],")) << "the list was flung";
      EXPECT_GT(run.Picture("07-bag.png").Count({91, 208, 197, 255}), 50) << "a gem";
      EXPECT_THAT(run.Picture("07-bag-figure.png").At(240, 100), IsColor(226, 236, 253, 24)) << "the bag's figure";
      ExpectTheVillager(run);
    }
    // The debugger's steps play only where there is a debugger; elsewhere their clicks would open the bag.
    if (stretch == "tools") {
      EXPECT_EQ(run.CountLog("The bag window is open"), 0);
    }
    if (stretch == "travels") {
      EXPECT_THAT(run.Picture("09-frost.png").At(140, 510), IsColor(129, 123, 182, 10)) << "snow at dusk";
    }
    if (stretch == "restart") {
      const Screenshot settings = run.Picture("10-settings.png");
      EXPECT_THAT(settings.At(70, 225), IsColor(69, 96, 168)) << "the low quality is chosen";
      EXPECT_THAT(settings.At(270, 225), IsColor(17, 24, 48)) << "and the high one is not";
      EXPECT_THAT(settings.At(170, 306), IsColor(17, 24, 48)) << "the volume is down";
    }
  }

  /// The keeper half behind the lamp by the start, a step into its walk; the beacon's shards beyond it; and the
  /// campfire's sparks, pale specks over the fire where nothing else is as pale.
  static void ExpectTheKeeper(const ClientRun& run) {
    const Screenshot walks = run.Picture("03-keeper-walks.png");
    EXPECT_TRUE(ShowsNear(walks, 258, 284, {118, 128, 161, 255})) << "the keeper's robe";
    EXPECT_TRUE(ShowsNear(walks, 266, 282, {155, 255, 255, 255})) << "the beacon's shards";
    int pale = 0;
    for (int y = 222; y < 262; ++y) {
      for (int x = 70; x < 175; ++x) {
        const Color32 c = walks.At(x, y);
        pale += std::min({c.r, c.g, c.b}) > 215 ? 1 : 0;
      }
    }
    EXPECT_GT(pale, 50) << "the campfire's sparks";
  }

  /// The villager's robe, seen close: grey, then tinted red, then half faded; then gone from the trail where it
  /// stood, and back in its own green.
  static void ExpectTheVillager(const ClientRun& run) {
    const auto robe = [&run](std::string_view look) {
      return run.Picture(fmt::format("08-villager-{}.png", look)).At(180, 420);
    };
    EXPECT_THAT(robe("grey"), IsColor(100, 100, 100, 16)) << "grey";
    EXPECT_THAT(robe("tint"), IsColor(50, 55, 30, 16)) << "tinted red";
    EXPECT_THAT(robe("fading"), IsColor(50, 103, 98, 16)) << "half faded";
    EXPECT_THAT(robe("gone"), IsColor(215, 193, 149, 16)) << "the trail where it stood";
    EXPECT_THAT(robe("back"), IsColor(50, 130, 75, 16)) << "its own colour";
  }

  /// The log-in and the meadow, up to the chat.
  static void ExpectTheMeadow(const ClientRun& run) {
    EXPECT_THAT(run.log, testing::ContainsRegex("a path of [2-9] legs")) << "the pond is in the way";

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
    EXPECT_TRUE(StartsADarkBand(run.Picture("06-statistics.png"))) << "the statistics over the game";
    EXPECT_FALSE(StartsADarkBand(run.Picture("06-chat.png"))) << "no statistics before they are switched on";
    // The cut-scene's caption and two options; once one is chosen, no options; after it, no caption either.
    const Screenshot cutScene = run.Picture("05-cutscene.png");
    EXPECT_THAT(cutScene.At(100, 90), IsColor(35, 57, 86, 16)) << "the caption, over the sea";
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
  }

  /// The tour's steps for classic windows.
  void ExpectTheClassicWindows(const ClientRun& run) {
    EXPECT_EQ(run.CountLog("The loop moved by -1"), 3);
    EXPECT_EQ(run.CountLog("The grey button still answers"), 1);
    constexpr Color32 kPanel{43, 56, 96, 255};
    const Screenshot maps = run.Picture("06-maps.png");
    EXPECT_THAT(maps.At(180, 56), IsColor(kPanel.r, kPanel.g, kPanel.b)) << "the maps panel, below the notch";
    EXPECT_THAT(maps.At(180, 30), testing::Not(IsColor(kPanel.r, kPanel.g, kPanel.b))) << "the notch";
    EXPECT_TRUE(run.Logged("The maps window shows Frostglow Isle")) << "the second map's page and its picture";
    EXPECT_THAT(run.Picture("06-maps-snapped.png").At(100, 380), IsColor(255, 243, 214, 12))
        << "the second map's page, snapped to the middle after the drag";
    // The loop's five cards, each with its own label, apart from one another; three steps back, the labels have come
    // round by three: 3 4 5 1 2.
    EXPECT_THAT(maps.At(157, 456), IsColor(30, 41, 71)) << "the gap between the second card and the third";
    const Screenshot looped = run.Picture("06-maps-loop.png");
    for (int slot = 0; slot < 5; ++slot) {
      const std::vector<Color32> label = LoopLabel(maps, slot);
      EXPECT_GT(std::ranges::count_if(label, [](Color32 c) { return c.r + c.g + c.b < 300; }), 20) << "card " << slot;
      for (int other = 0; other < slot; ++other)
        EXPECT_GT(Differing(label, LoopLabel(maps, other)), 10) << "cards " << other << " and " << slot;
      EXPECT_LE(Differing(LoopLabel(looped, slot), LoopLabel(maps, (slot + 2) % 5)), 6) << "card " << slot;
    }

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

    // The settings window's second page: a section of its accordion unfolds, a button in it answers, and it folds
    // again.
    EXPECT_EQ(run.CountLog("The volume is now 1"), 1) << "the unfolded sound section's button";
    const Screenshot extras = run.Picture("06-settings-more.png"), unfolded = run.Picture("06-settings-sound.png"),
                     folded = run.Picture("06-settings-folded.png");
    EXPECT_THAT(unfolded.At(75, 246), IsColor(69, 96, 168)) << "the sound section's header, marked open";
    EXPECT_THAT(folded.At(75, 246), IsColor(kPanel.r, kPanel.g, kPanel.b)) << "and closed again";
    EXPECT_GT(unfolded.Count(kAmber, 8), extras.Count(kAmber, 8) + 8000) << "its two buttons, shown";
    EXPECT_LT(folded.Count(kAmber, 8), extras.Count(kAmber, 8) + 500) << "and hidden again";
  }

  const Way way;
  const std::string_view stretch;
  TempFolder nginxFolder;
  std::unique_ptr<ChildProcess> nginx;
};

TEST_P(SampleTour, ShowsWhatItIsThereFor) {
  if (way == Way::kNginx) ServeFromNginx();
  // Another player, who walks into view and greets, and sees the player's moves and chat.
  LoopbackSocket other;
  const bool isMet = way == Way::kEntities && stretch == "meadow";
  if (isMet) {
    ASSERT_TRUE(other.Connect(game.Server().GameTcpPort()));
    other.Send(ByteWriter().UInt16(1000).SizedText<uint16_t>("Mai"));
  }

  const std::unique_ptr<ChildProcess> client = game.Start(options);
  if (isMet) {
    // The other player's figure shows with the first move that the client hears once its own figure stands, which
    // it does as it arrives. So the other keeps moving to one place until the map is shown, and once more, and the
    // picture of the meadow, taken frames later, has it however slow the machine.
    const auto move = [&] { other.Send(ByteWriter().UInt16(1200).Float(-1).Float(7)); };
    while (client->Output().find("The hud window is open") == std::string::npos) {
      if (client->Wait(0)) break;
      move();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    move();
    other.Send(ByteWriter().UInt16(1300).SizedText<uint16_t>("Welcome [laugh]"));
  }
  const ClientRun run = game.Finish(*client, options);
  // Any kind of broken invariant, at any level and whatever else the test allows.
  EXPECT_EQ(run.CountLog("BigBug"), 0) << run.log;
  ExpectTheStretch(run);

  if (way == Way::kEntities && stretch == "windows") {
    EXPECT_EQ(run.CountLog("The maps window is open"), 0) << "the entity runtime skips the steps for classic windows";
  }
  if (way == Way::kClassic && stretch == "windows") ExpectTheClassicWindows(run);
  if (way == Way::kClassic && stretch == "keeper") {
    EXPECT_THAT(run.log, testing::ContainsRegex("The wanderer landed at height [34]\\.")) << "on the cottage's roof";
  }
  if (stretch == "tools") {
    ExpectTheProfileTools(run);
    if (way == Way::kEntities) ExpectTheDebugger(run);
  }
  if (isMet) {
    EXPECT_TRUE(run.Logged("Mai says: Welcome [laugh]"));
    // The server passes on all that the client sent before it tells that the client left.
    const Bytes heard =
        other.ReceiveUntil([](ByteSpan stream) { return std::ranges::count(Transcribe(stream), "left") > 0; });
    EXPECT_THAT(Transcribe(heard), testing::IsSupersetOf({"at 3.2, 7.2", "at 2.4, 6.1", "Linh: Xin chào! 你好 <3"}));
    EXPECT_THAT(run.Picture("03-meadow.png").At(161, 204), IsColor(255, 215, 120))
        << "the other player's hat, in the sun";
  }
  if (way == Way::kEntities && stretch == "restart") {
    EXPECT_EQ(game.Server().RequestCount("lzmas/meadow_main"), 1) << "after the restart it comes from the cache";
    const Screenshot high = run.Picture("03-meadow.png"), low = run.Picture("11-low-quality.png");
    EXPECT_LT(high.At(72, 325).r, low.At(72, 325).r - 60) << "a tree's shadow";
    EXPECT_LT(high.At(160, 274).b, low.At(160, 274).b - 8) << "a tree's reflection in the pond";
    EXPECT_GT(high.At(296, 123).r, low.At(296, 123).r + 30) << "the lighthouse's bloom";
  }
  if (way == Way::kNginx) {
    EXPECT_EQ(game.Server().RequestCount("/cdn"), 0);
    const std::vector<std::string> requests = Split(*ReadTextFile(nginxFolder / "access.log"), '\n');
    if (stretch == "travels") {
      EXPECT_THAT(requests, Contains(HasSubstr("lzmas/frost_main")));
    }
    EXPECT_THAT(requests, testing::Not(Contains(HasSubstr("\" 404 "))));
  }
}

// The keeper's round is heard only with the entity runtime on and off: nginx serves the same content to it.
INSTANTIATE_TEST_SUITE_P(Stretches, SampleTour,
                         testing::Values(Stretch{Way::kEntities, "keeper"}, Stretch{Way::kEntities, "meadow"},
                                         Stretch{Way::kEntities, "windows"}, Stretch{Way::kEntities, "bag"},
                                         Stretch{Way::kEntities, "travels"}, Stretch{Way::kEntities, "restart"},
                                         Stretch{Way::kEntities, "tools"}, Stretch{Way::kNginx, "meadow"},
                                         Stretch{Way::kNginx, "bag"}, Stretch{Way::kNginx, "travels"},
                                         Stretch{Way::kNginx, "restart"}, Stretch{Way::kClassic, "keeper"},
                                         Stretch{Way::kClassic, "meadow"}, Stretch{Way::kClassic, "windows"},
                                         Stretch{Way::kClassic, "bag"}, Stretch{Way::kClassic, "travels"},
                                         Stretch{Way::kClassic, "restart"}, Stretch{Way::kClassic, "tools"}),
                         StretchName);

/// The blocks of a kind of code ("json", "lua", or "" for none) in `text`, in order.
std::vector<std::string> CodeBlocks(const std::string& text, std::string_view kind) {
  static const std::regex block("```(\\w*)\n([\\s\\S]*?)```");
  std::vector<std::string> blocks;
  for (std::sregex_iterator found(text.begin(), text.end(), block), last; found != last; ++found) {
    if ((*found).str(1) == kind) blocks.push_back((*found).str(2));
  }
  return blocks;
}

/// The blocks of a kind of code in the README's section on a first window, in order.
std::vector<std::string> FirstWindowBlocks(std::string_view kind) {
  const std::string readme = *ReadTextFile(SourceFolder() / "README.md");
  const size_t begin = readme.find("## A first window"), end = readme.find("\n## ", begin + 1);
  return CodeBlocks(readme.substr(begin, end - begin), kind);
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

// The page on adding a map, done as it says: its art goes at the end of the art script's maps, and its table replaces
// the sample's. Travel then leads from the meadow to the dunes, and from there back.
TEST_F(Sample, TheAddingAMapPageLeadsToTheDunesAndBack) {
  const std::string page = *ReadTextFile(SourceFolder() / "docs/adding-a-map.md");
  const std::vector<std::string> art = CodeBlocks(page, "python"), table = CodeBlocks(page, "lua");
  ASSERT_EQ(art.size(), 1u);
  ASSERT_EQ(table.size(), 1u);
  std::string script = *ReadTextFile(game.Sources() / "art/make_art.py");
  const size_t maps = script.find("\ndef build_maps(");
  ASSERT_NE(maps, std::string::npos);
  script.insert(script.find("\n\n\n", maps) + 1, art[0]);
  game.Write("art/make_art.py", script);
  // Only the maps: the rest of the script paints what the new map does not use, and takes a minute.
  ChildProcess painter({"python3", "-c", "import make_art as art; art.build_maps(art.build_models())"},
                       game.Sources() / "art");
  ASSERT_EQ(painter.Wait(), 0) << "see output.log in " << (game.Sources() / "art");
  game.Write("scripts/gamecfg/map_config.lua", table[0]);

  const std::string tour = *ReadTextFile(game.Sources() / "tour.txt");
  options.input = HalvePositions(tour.substr(0, tour.find("\n## ") + 1) + R"(
+2  click 636 900
+0  wait Arrived in Amber Dunes
+0  wait The hud window is open
+20 picture dunes.png
+2  click 636 900
+0  wait Arrived in Lantern Meadow
+0  wait The hud window is open
+20 picture meadow.png
)");
  options.replayEndsTheRun = true;
  const ClientRun run = game.Finish(*game.Start(options), options);
  constexpr Color32 kSand{228, 196, 138, 255}, kGrass{116, 184, 88, 255};
  const Screenshot dunes = run.Picture("dunes.png"), meadow = run.Picture("meadow.png");
  EXPECT_GT(dunes.Count(kSand, 24), dunes.Count(kGrass, 24)) << "the dunes' sand, lit, where the meadow has grass";
  EXPECT_GT(meadow.Count(kGrass, 24), meadow.Count(kSand, 24));
}

}  // namespace
}  // namespace Quorvel
