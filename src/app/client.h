#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables/host_choice.h"
#include "platform/graphics/window.h"
#include "platform/input/input_replay.h"
#include "platform/io/result.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Engine {
class WindowInput;
}

namespace Quorvel {

struct ClientOptions {
  /// The read-only folder that ships with the app, and the writable one.
  std::string package;
  std::string data;
  /// These three override the build setting.
  std::optional<std::string> queryUrl;
  std::optional<std::string> reportUrl;
  std::optional<WebGLPlatType> host;
  /// Stored settings, as key and value, that hold for this run only; the game's own writes still reach the file. A
  /// value that reads as a number is taken as one.
  std::vector<std::pair<std::string, std::string>> settings;
  /// The same, written to the file first and so kept for later runs.
  std::vector<std::pair<std::string, std::string>> storedSettings;

  /// Without a window, frames are drawn on the null device.
  std::optional<WindowOptions> window;
  /// Zero is no limit.
  int frames = 0;
  /// Game time per frame; zero follows the clock.
  float fixedStep = 0;
  std::optional<InputReplay> replay;
  /// How long, in seconds of frames, a `wait` of the replay may hold it before the run fails.
  float waitLimit = InputReplay::kDefaultWaitLimit;
  /// Where to save the last frame.
  std::string screenshot;
};

/// The running client: a window, a package with its first scene loaded, and the frame loop. One at a time; when it
/// ends, it leaves the process fit for another.
class Client {
 public:
  /// Fails, with one line for the user, when the package or the window cannot be opened.
  static Result<std::unique_ptr<Client>> Start(ClientOptions options);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client();

  /// Runs frames to the end, at the pace that the game asks for, and gives the exit status.
  int Run();
  void RunFrame();

 private:
  explicit Client(ClientOptions options);

  Result<> OpenPackage();
  std::optional<int> ExitStatus() const;
  void SavePicture(const std::string& path);

  ClientOptions options;
  std::unique_ptr<Window> window;
  std::unique_ptr<WindowInput> windowInput;
  int frameCount = 0;
  bool hasLostPicture = false;
  /// A wait of the replay ran out: the run has failed.
  bool hasStalledReplay = false;
};

}  // namespace Quorvel
