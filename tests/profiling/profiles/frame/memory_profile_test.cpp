/*
 * Checks the memory recorder, which samples the static WebGLMemory figures when a new second
 * begins and reports them as a curve. A report sends the memory log at once and then writes the
 * graph in slices, one for each Step, so the tests keep stepping until it is uploaded. The summary
 * text is filled in only when that upload answers.
 */
#include "profiling/profiles/frame/memory_profile.h"
#include "loading/residency/memory.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;
using testing::HasSubstr;

class MemoryProfile : public EngineTest {
 protected:
  // The figures are static and would carry over into the next test.
  ~MemoryProfile() override { WebGLMemory::heapMem = WebGLMemory::reserveMem = WebGLMemory::graphicMem = 0; }

  /// Frames until the graph is uploaded.
  int WriteGraph() {
    int frames = 0;
    for (; memory.IsStepReporting() && frames < 100; ++frames) memory.Step(0);
    return frames;
  }

  ReportHost host;
  /// Shared, as the hub holds it, so that an answer can find it again.
  std::shared_ptr<WebGLMemoryProfile> profile = std::make_shared<WebGLMemoryProfile>();
  WebGLMemoryProfile& memory = *profile;
};

TEST_F(MemoryProfile, SamplesOnceASecondWithItsEvents) {
  memory.Start();
  for (int frame = 0; frame < 300; ++frame) {
    WebGLMemory::heapMem = (frame == 90 ? 64 : 32) << 20;
    WebGLMemory::reserveMem = (frame == 240 ? 256 : 128) << 20;
    // The times run from 1.0 to just under 11. Frames 90 and 240 fall exactly on seconds 4 and 9,
    // so each raised figure lands in one sample; a frame between two seconds would be missed.
    memory.Step(1.0f + frame / 30.0f);
  }
  EXPECT_EQ(memory.Samples().size(), 10u) << "ten seconds at 30 frames a second";
  memory.AddEventAt("OnLoadScene meadow", 3.2f);
  // Both events fall in second 3 and share its row, each ended by a semicolon. The comma would
  // open a new column, so it becomes a space, which leaves two spaces after boss.
  memory.AddEventAt("boss, phase 2", 3.9f);
  memory.AddMemoryLog("a buffer line");

  std::optional<bool> answered;
  memory.Stop([&](bool success, const std::string&) { answered = success; });
  EXPECT_EQ(host.uploads.at(0).fileName, "dev_memlog.txt");
  EXPECT_EQ(host.uploads.at(0).content, "a buffer line\n");
  EXPECT_EQ(WriteGraph(), 1);
  EXPECT_EQ(answered, true);
  const std::string& graph = host.uploads.at(1).content;
  EXPECT_EQ(host.uploads.at(1).fileName, "dev_mem_graph.csv");
  EXPECT_EQ(host.uploads.at(1).mimeType, "application/txt");
  EXPECT_THAT(graph, testing::StartsWith("Heap,Reserve,Graphic,Lua,Event\n32.0,128.0,0.0,0.0,\n"));
  EXPECT_THAT(graph, HasSubstr("\n32.0,128.0,0.0,0.0,OnLoadScene meadow;boss  phase 2;\n"));

  std::string summary;
  // The profile writes to summary later, when the upload answers, so the string must live until
  // then.
  memory.GenerateReport(summary, nullptr);
  EXPECT_EQ(summary, "") << "not before the graph is uploaded";
  WriteGraph();
  EXPECT_EQ(summary, "\n【GLRenderInfo】\n内存峰值：Reserve:256.0, Heap:64.0, Graphic:0.0, Lua:0.0\n")
      << "each column's own peak";
}

// The summary's peaks are those of the moment the graph's upload answers; a request made while a graph is written is
// refused and adds nothing.
TEST_F(MemoryProfile, TheSummaryTakesThePeaksWhenTheGraphIsUploaded) {
  memory.Start();
  WebGLMemory::heapMem = 32 << 20;
  // 2500 samples need three slices, which leaves Steps between the request and the upload.
  for (int second = 1; second <= 2500; ++second) memory.Step(static_cast<float>(second));
  std::string summary;
  std::optional<bool> answered;
  memory.GenerateReport(summary, [&](bool success, const std::string&) { answered = success; });
  memory.Step(2501);  // the first of three slices
  // This peak comes after the request but before the answer, and the summary still shows 64.0.
  WebGLMemory::heapMem = 64 << 20;
  memory.Step(2502);  // the second slice, then a new sample
  std::string refused;
  memory.GenerateReport(refused, nullptr);
  EXPECT_EQ(refused, "");
  WriteGraph();
  EXPECT_EQ(answered, true);
  EXPECT_EQ(summary, "\n【GLRenderInfo】\n内存峰值：Reserve:0.0, Heap:64.0, Graphic:0.0, Lua:0.0\n");
}

TEST_F(MemoryProfile, WritesALongCurveOverFramesAndEndsAnEmptyOne) {
  std::optional<bool> answered;
  memory.Stop([&](bool success, const std::string&) { answered = success; });
  EXPECT_EQ(WriteGraph(), 1);
  EXPECT_EQ(answered, true);
  EXPECT_EQ(host.uploads.at(1).content, "Heap,Reserve,Graphic,Lua,Event\n");
  EXPECT_EQ(host.uploads.at(0).content, "") << "the memory log goes even when empty";

  memory.Start();
  for (int second = 1; second <= 2500; ++second) memory.Step(static_cast<float>(second));
  memory.Stop(nullptr);
  std::optional<std::string> refused;
  memory.Stop([&](bool, const std::string& info) { refused = info; });
  EXPECT_TRUE(refused.has_value()) << "a second report while the first is written is answered at once";
  EXPECT_EQ(WriteGraph(), 3) << "1001, 1001 and 498 lines";
  // One line for the header and 2500 for the samples.
  EXPECT_EQ(std::ranges::count(host.uploads.back().content, '\n'), 2501);
}

}  // namespace
}  // namespace Quorvel
