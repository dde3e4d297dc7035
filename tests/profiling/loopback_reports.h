#pragma once

#include <string>

#include "foundation/time/srp_scheduler.h"
#include "foundation/time/srp_time.h"
#include "foundation/utilities/util_engine.h"
#include "platform/io/bytes.h"
#include "platform/io/files.h"
#include "platform/io/http/web_form.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"

namespace Quorvel {

/// Sends report files as the client does, a form posted to the development server on loopback, which keeps each by
/// its name. The clock is the test's: SetFrameTime moves it and starts a frame.
class LoopbackReports : public Engine::EngineTest {
 protected:
  struct Host : ReportHost {
    explicit Host(TestServer& server) : server(server) {}
    void UploadFile(const std::string& fileName, const std::string& content, const std::string& mimeType,
                    UploadCallback done) override {
      uploads.push_back({fileName, content, mimeType, nullptr});
      Engine::WebForm form;
      form.AddBinaryData("file", Engine::AsBytes(content), fileName, mimeType);
      // Without a callback the client logs the outcome as an error line; the profiles pass none at times.
      if (!done) done = [](bool, const std::string&) {};
      UtilEngine::RequestPostWWWForm(server.ReportUrl(), form, std::move(done), 10);
    }
    TestServer& server;
  };

  LoopbackReports() {
    SRPScheduler::Instance().Initialize();
    SRPScheduler::Instance().SetHasEngineObject(true);  // in place of the engine object
    Engine::PlayerLoop::On(Engine::Phase::PreUpdate).Add([] { SRPScheduler::Instance().Update(); }, this);
  }
  ~LoopbackReports() override { Engine::PlayerLoop::On(Engine::Phase::PreUpdate).RemoveOwner(this); }

  static void SetFrameTime(double seconds) {
    Engine::Time::AdvanceClock(seconds - Engine::Time::PreciseRealTime());
    SRPTime::Update();
  }

  /// Runs `report` with a callback and the frames until it answers; gives the outcome.
  template <class Report>
  bool Answered(Report report) {
    std::optional<bool> outcome;
    report([&](bool success, const std::string&) { outcome = success; });
    EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(false);
  }
  /// The file as the server kept it.
  std::string Kept(std::string_view fileName) const {
    auto text = Engine::ReadTextFile((server.ReportFolder() / fileName).string());
    return text ? *text : "(not kept)";
  }

  TempFolder cdn;
  TestServer server{cdn.Path().string()};
  Host host{server};
};

}  // namespace Quorvel
