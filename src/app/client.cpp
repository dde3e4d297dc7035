/*
 * Owns one run of the game, from the options to the exit status. Start sets up folders and time,
 * then opens the package and its build setting, the window, the settings, the engine and the first
 * scene; a failed step returns a message in place of a client. Run then repeats RunFrame, asks
 * ExitStatus whether to stop, presents the window and sleeps until the next frame is due. Much of
 * what it sets up is global to the process, so the destructor takes it down again.
 */
#include "app/client.h"

#include <chrono>
#include <thread>

#include "app/game_root.h"
#include "app/orders/stored_type_list.h"
#include "foundation/text/text_edit.h"
#include "foundation/utilities/report_mgr.h"
#include "hosts/android/sdk_scheduler.h"
#include "hosts/device/plat_setting.h"
#include "hosts/seams/host_page.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/resources/picture.h"
#include "platform/input/devices/window_input.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/stored_settings.h"
#include "platform/media/audio_mixer.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "render/core/quorvel_engine.h"
#include "velmora/core/scheduler.h"

namespace Quorvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kPackageArchive = "resources";
constexpr int kFailed = 1;
// Even when paused in the background the client runs about five frames a second, so messages from
// the host page still get through.
constexpr auto kPausedFrameInterval = std::chrono::milliseconds(200);

// Whole numbers are tried before fractions, because "30" would also read as a float and would then
// be stored under the wrong type. Text that is neither stays a string.
void Store(const std::string& key, const std::string& value) {
  if (const auto whole = TryParseNumber<int32_t>(value)) return StoredSettings::SetInt(key, *whole);
  if (const auto fraction = TryParseNumber<float>(value)) return StoredSettings::SetFloat(key, *fraction);
  StoredSettings::SetString(key, value);
}

void SetForRun(const std::string& key, const std::string& value) {
  if (const auto whole = TryParseNumber<int32_t>(value)) return StoredSettings::SetIntForRun(key, *whole);
  if (const auto fraction = TryParseNumber<float>(value)) return StoredSettings::SetFloatForRun(key, *fraction);
  StoredSettings::SetStringForRun(key, value);
}

/// What must be there before the first scene, and stays through restarts.
void StartEngine() {
  QuorvelEngine::OnProgramLoaded();
  Velmora::Scheduler::Instance();
  Velmora::SdkScheduler::Instance();
}

// A target rate of 50 gives 20 ms. Zero or less means no wait, and is tested first because the
// rate is the divisor.
Clock::duration FrameInterval() {
  if (Application::IsPaused() && !Application::RunsInBackground()) return kPausedFrameInterval;
  const int rate = Application::TargetFrameRate();
  return rate > 0 ? Clock::duration(std::chrono::seconds(1)) / rate : Clock::duration::zero();
}

}  // namespace

Client::Client(ClientOptions clientOptions) : options(std::move(clientOptions)) {
  Folders::SetPackage(options.package);
  Folders::SetData(options.data.empty() ? Folders::DefaultData() : options.data);
  Time::SetFrameStep(options.fixedStep);
  if (options.replay) {
    options.replay->SetWaitLimit(options.waitLimit);
    // The listener captures this, so it must not outlive the client; the destructor removes it by
    // its owner.
    Log::OnMessage().Add([this](LogType, std::string_view line) { options.replay->Hear(line); }, this);
  }
  RegisterStoredTypes();
}

Result<std::unique_ptr<Client>> Client::Start(ClientOptions options) {
  // The client exists before anything can fail, so an early return runs its destructor, which
  // resets the global state set so far.
  std::unique_ptr<Client> client(new Client(std::move(options)));
  if (const Result<> opened = client->OpenPackage(); !opened) return Failure{opened.Error()};
  if (client->options.window) {
    Result<std::unique_ptr<Window>> window = Window::Open(*client->options.window);
    if (!window) return Failure{window.Error()};
    client->window = *std::move(window);
    client->windowInput = std::make_unique<WindowInput>();
    if (!client->window->IsHeadless()) AudioMixer::UseSystemDevice();
  }
  // Both lists are applied before the engine starts, so the first scene already finds them. For a
  // key in both, the value for this run comes last.
  for (const auto& [key, value] : client->options.storedSettings) Store(key, value);
  for (const auto& [key, value] : client->options.settings) SetForRun(key, value);

  StartEngine();
  auto* firstScene = Resources::Load<SceneAsset>(GameRoot::kFirstScene);
  if (firstScene) Scenes::LoadNow(*firstScene);
  // GameRoot sets its instance as it is created, so this one test covers both a missing scene and
  // a scene without a root.
  if (!GameRoot::Instance()) return Fail("the package has no scene \"{}\" with a GameRoot", GameRoot::kFirstScene);
  return client;
}

Result<> Client::OpenPackage() {
  const Result<Archive*> archive = Archive::OpenFile(std::filesystem::path(Folders::Package()) / kPackageArchive);
  if (!archive) return Fail("{} is not a package: {}", options.package, archive.Error());
  Resources::Mount(*archive);

  WebGLPlatSetting* setting = WebGLPlatSetting::Load();
  if (!setting) return Fail("the package has no build setting \"{}\"", WebGLPlatSetting::kResourceName);
  // An option that is present but empty still counts: it replaces the packaged address with an
  // empty one.
  setting->queryUrl = options.queryUrl.value_or(setting->queryUrl);
  setting->reportUrl = options.reportUrl.value_or(setting->reportUrl);
  setting->platType = options.host.value_or(setting->platType);
  return {};
}

Client::~Client() {
  // The game shuts down first, while graphics and reports still exist. The window is a member and
  // goes after this body.
  Application::Shutdown();
  Graphics::Reset();
  ReportMgr::Reset();
  Log::OnMessage().RemoveOwner(this);
  Time::SetFrameStep(0);
}

int Client::Run() {
  // The due time is carried over, so frame times do not add up to drift. At 20 ms, a frame due at
  // 100 that ends at 112 makes the next due at 120; one that ends at 135 makes it due at 135.
  for (Clock::time_point due = Clock::now();; std::this_thread::sleep_until(due)) {
    RunFrame();
    if (const std::optional<int> status = ExitStatus()) {
      if (!options.screenshot.empty()) SavePicture(options.screenshot);
      // The screenshot is saved first, because a failed write turns status 0 into 1. Any other
      // status is kept.
      return *status == 0 && hasLostPicture ? kFailed : *status;
    }
    if (window) window->Present();
    // After a long frame the pace starts anew rather than hurrying to catch up.
    due = std::max(due + FrameInterval(), Clock::now());
  }
}

void Client::RunFrame() {
  std::vector<std::string> pictures;
  if (options.replay && !hasStalledReplay) {
    Result<std::vector<std::string>> due =
        options.replay->Play(frameCount, Screen::Size().y, Time::UnscaledTime(), Time::PreciseRealTime());
    if (due) {
      pictures = *std::move(due);
    } else {
      Log::Error("The replay gives up at {}", due.Error());
      hasStalledReplay = true;
    }
  }
  Guarded(&HostPage::DeliverMessages);
  PlayerLoop::RunFrame();
  ++frameCount;
  // Saved only now, so that the pictures show the frame which the replay's input has just acted
  // on.
  for (const std::string& path : pictures) SavePicture(path);
}

// Empty means go on. The order decides conflicts: an exit code from the game beats a stalled
// replay, and a finished replay beats the frame limit.
std::optional<int> Client::ExitStatus() const {
  if (Application::ExitCode()) return Application::ExitCode();
  if (hasStalledReplay) return kFailed;

  // A replay ends the run at its last line. With no screen, only a replay can press the button of the message box.
  const bool hasStartupFailed = GameRoot::Instance() && GameRoot::Instance()->HasStartupFailed();
  if (options.replay && options.replay->IsFinished()) return hasStartupFailed ? kFailed : 0;
  const bool hasPlayer = (window && !window->IsHeadless()) || options.replay;
  if (!hasPlayer && hasStartupFailed) return kFailed;
  if (options.frames > 0 && frameCount >= options.frames) return 0;
  return std::nullopt;
}

void Client::SavePicture(const std::string& path) {
  if (const auto written = WriteFile(path, EncodePng(Graphics::CaptureScreen())); !written) {
    Log::Error("The picture was not saved: {}", written.Error());
    hasLostPicture = true;
  }
}

}  // namespace Quorvel
