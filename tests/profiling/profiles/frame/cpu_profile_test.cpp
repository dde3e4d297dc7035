/*
 * Checks the recorder that times named, nested code sections and writes them as a JSON trace.
 * Begin and End bracket a section while the tests move the clock by hand. Stop only requests the
 * trace; the Update calls after it write the trace in slices and upload it. Sections are dropped
 * once the upload answers with success, so a failed upload leaves them for the next trace.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/objects/loop/time.h"
#include "profiling/profiles.h"
#include "profiling/profiles/frame/cpu_profile.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;
using Engine::Time;

class CpuProfile : public EngineTest {
 protected:
  /// Held by the hub, as in the game, so that the upload's answer can find it.
  CpuProfile() : cpu(WebGLProfiles::Get<WebGLCpuProfile>()) {}

  void Section(std::string_view name, int64_t ticks) {
    cpu.Begin(name);
    Time::AdvanceClock(static_cast<double>(ticks) / ProfileStopwatch::kTicksPerSecond);
    cpu.End();
  }
  /// Frames until the trace is written.
  int WriteTrace() {
    int frames = 0;
    // The limit ends the loop even if the trace is never finished, so the test fails on its checks
    // instead of hanging.
    for (; cpu.IsStepReporting() && frames < 100000; ++frames) cpu.Update();
    return frames;
  }

  ReportHost host;
  WebGLCpuProfile& cpu;
};

TEST_F(CpuProfile, LeavesOutSectionsOfAMillisecondOrLess) {
  cpu.Start();
  Section("short", 10009);
  // Ten ticks make a microsecond. 10009 ticks are cut to 1000 and left out, 10010 give 1001 and
  // stay. The section starts where the short one ended, hence ts 1000.
  Section("long", 10010);
  cpu.End();  // nothing open: changes nothing
  // A section that has no End by the time of Stop is not written.
  cpu.Begin("still open");
  cpu.Stop(nullptr);
  WriteTrace();
  ASSERT_EQ(host.uploads.size(), 1u);
  EXPECT_EQ(host.uploads[0].fileName, "dev_cpuprofile.json");
  EXPECT_EQ(host.uploads[0].mimeType, "application/json");
  EXPECT_EQ(host.uploads[0].content,
            "{\n\"traceEvents\": [\n{\"name\": \"long\", \"ph\": \"X\", \"dur\": 1001, \"ts\": 1000, \"pid\": 1}]}");
}

TEST_F(CpuProfile, EndsAnEmptyTraceAsValidJson) {
  int answers = 0;
  cpu.Start();
  cpu.Stop([&](bool success, const std::string&) { answers += success; });
  EXPECT_EQ(WriteTrace(), 1);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(host.uploads.at(0).content, "{\n\"traceEvents\": [\n]}");
}

TEST_F(CpuProfile, WritesALongRecordingOverFramesAndInOrderPast215Seconds) {
  cpu.Start();
  // Sections two milliseconds long, one every quarter second, for 250 s: the last ones start past 2^31 ticks.
  for (int frame = 0; frame < 1000; ++frame) {
    // The outer section begins first but ends last, so a trace written in order of ending would
    // fail the sorted check. Each turn gives two sections, 2000 in all, and the loop below adds
    // 3000.
    cpu.Begin("GameRoot_Update");
    Section("LuaLooper_Update", 20000);
    Time::AdvanceClock(0.001);
    cpu.End();
    Time::AdvanceClock(0.247);
  }
  for (int frame = 0; frame < 3000; ++frame) Section("QuorvelRenderPipeline_Render", 20000);
  cpu.Stop(nullptr);
  EXPECT_GE(WriteTrace(), 55) << "5000 written sections take at least 55 frames";

  const auto path = std::filesystem::temp_directory_path() / "quorvel_cpuprofile_test.json";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Python opens it.
  std::ofstream(path) << host.uploads.at(0).content;
  const std::string check = fmt::format(
      "python3 -c \"import json,sys; e=json.load(open(sys.argv[1]))['traceEvents']; ts=[x['ts'] for x in e];"
      " assert len(e)==5000 and ts==sorted(ts) and ts[-1]>215000000, (len(e), ts[-1])\" {}",
      path.string());
  EXPECT_EQ(std::system(check.c_str()), 0) << "the trace loads as JSON, in order";
  std::filesystem::remove(path);
}

TEST_F(CpuProfile, WritesOnlyNewSectionsAfterASuccessfulUploadAndAllAfterAFailedOne) {
  host.holdAnswers = true;
  cpu.Start();
  Section("first", 20000);
  cpu.Stop(nullptr);
  WriteTrace();
  host.Answer(0, false);
  // Start does not clear what the failed upload left, so the next trace holds both sections.
  cpu.Start();
  Section("second", 20000);
  cpu.Stop(nullptr);
  WriteTrace();
  EXPECT_THAT(host.uploads.at(1).content, testing::HasSubstr("\"first\""));
  EXPECT_THAT(host.uploads.at(1).content, testing::HasSubstr("\"second\""));
  host.Answer(1, true);
  EXPECT_EQ(cpu.RecordCount(), 0u);

  cpu.Start();
  Section("third", 20000);
  cpu.Stop(nullptr);
  WriteTrace();
  EXPECT_THAT(host.uploads.at(2).content, testing::Not(testing::HasSubstr("\"second\"")));
  // Drops the profile that cpu refers to, so cpu must not be used after this call.
  WebGLProfiles::OnGameStop();
  host.Answer(2, true);  // after a restart the answer finds no profile, and nothing breaks
}

}  // namespace
}  // namespace Quorvel
