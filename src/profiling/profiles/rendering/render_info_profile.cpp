/*
 * Gathers graphics statistics from messages and writes them as four graphs and a text section of
 * averages. RecordInfo turns a message into one record, adds it to the running totals and passes
 * the scene and interface figures on to their own profiles. Building a graph also stores its
 * averages in generateData, which AnalyzeReport merely prints, so the graphs have to be built
 * before the section. The uploads form a chain in which the caller's callback goes to the last
 * one.
 */
#include "profiling/profiles/rendering/render_info_profile.h"

#include <fmt/format.h>

#include <charconv>
#include <span>

#include "foundation/time/srp_time.h"
#include "profiling/profiles.h"
#include "profiling/profiles/game/scene_profile.h"
#include "profiling/profiles/game/ui_profile.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

using Shader = WebGLGLRenderInfoProfile::GLShaderType;
constexpr int64_t kMiB = 1048576;
constexpr int64_t kThousand = 1000;
constexpr size_t kFirstShader = static_cast<size_t>(Shader::Scene);
constexpr size_t kEndShader = static_cast<size_t>(Shader::MaxCount);

// Events and records are both stamped with this whole second, which is what joins them in the
// graphs.
int32_t WholeSecond() { return static_cast<int32_t>(SRPTime::GetFrameTime()); }

/// The first `fields.size()` figures of `text`, or false when it has fewer or one is not a 32-bit decimal.
bool ReadFields(std::string_view text, std::span<int32_t> fields) {
  // Set once the last figure has been taken, so asking for one more fails: "5|7" fills two fields
  // but fails for three. Figures beyond the requested ones are ignored. Fields read before a
  // failure are already overwritten, so the caller has to drop them all.
  bool exhausted = false;
  for (int32_t& field : fields) {
    if (exhausted) return false;
    const size_t bar = text.find('|');
    const std::string_view part = text.substr(0, bar);
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), field);
    if (error != std::errc() || end != part.data() + part.size() || part.empty()) return false;
    exhausted = bar == std::string_view::npos;
    if (!exhausted) text.remove_prefix(bar + 1);
  }
  return true;
}

/// `total` over `count` records, then over `unit`.
int32_t Average(int64_t total, size_t count, int64_t unit = 1) {
  // Both divisions cut to whole numbers: 5000000 over 2 records in units of 1000 gives 2500. The
  // count must not be zero; the graph markers see to that, as they run only when there is a first
  // row.
  return static_cast<int32_t>(total / static_cast<int64_t>(count) / unit);
}

}  // namespace

void WebGLGLRenderInfoProfile::Start() {
  isOpen = true;
  // Zero means that no baseline exists yet, so frames that passed while recording was off are not
  // used to divide the first message.
  lastFrameCount = 0;
  if (openProfileAction) openProfileAction();
}

void WebGLGLRenderInfoProfile::Stop(ProfileCallback callback) {
  // Closed before the page is told to stop, so a message sent during that call is ignored and the
  // graphs are built from settled records.
  isOpen = false;
  if (stopProfileAction) stopProfileAction();
  ReportAll(std::move(callback));
}

void WebGLGLRenderInfoProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  // Writing the graphs sets the averages, so the section can go in before the uploads, as every section does.
  std::array<std::string, 4> graphs{BuildGLRenderInfo(), BuildDcs(), BuildTriangles(), BuildGLCmdCounts()};
  AnalyzeReport(stringBuilder);
  UploadGraphs(std::move(graphs), 0, std::move(callBack));
}

void WebGLGLRenderInfoProfile::SetProfileGLRenderInfoAction(std::function<void()> openAction,
                                                            std::function<void()> stopAction) {
  openProfileAction = std::move(openAction);
  stopProfileAction = std::move(stopAction);
  // If recording began before the page registered its actions, Start had nothing to call, so the
  // page is started now.
  if (isOpen && openProfileAction) openProfileAction();
}

void WebGLGLRenderInfoProfile::AddEventName(std::string_view eventName) {
  if (isOpen) eventDic[WholeSecond()].emplace_back(eventName);
}

void WebGLGLRenderInfoProfile::RecordInfo(std::string_view inforStr) {
  if (!isOpen) return;
  const int32_t frame = SRPTime::GetFrameCount();
  if (lastFrameCount == 0) {
    lastFrameCount = frame;  // the first message after Start only sets the baseline
    return;
  }
  const int32_t frames = frame - lastFrameCount;
  // Two messages in the same frame leave nothing to divide by; the second is dropped and the
  // baseline stays.
  if (frames <= 0) return;
  // Moved before the message is read, so an unreadable one takes its frames with it and the next
  // is divided only by its own.
  lastFrameCount = frame;

  std::array<int32_t, kMessageFields> field{};
  if (!ReadFields(inforStr, field)) return;
  RenderInfo& info = renderInfoList.emplace_back();
  info.time = WholeSecond();
  info.glBufferDataSize = field[0];
  info.glBufferSubDataSize = field[1];
  // Counts become averages a frame, cut to whole numbers: 3000 draws over 60 frames give 50. The
  // two upload sizes above stay as sums over the message's interval.
  info.dcCount = field[2] / frames;
  info.triangleCount = field[3] / frames;
  info.glCmdCount = field[4] / frames;
  for (size_t shader = kFirstShader; shader < kEndShader; ++shader) {
    // Five general figures come first, then three for each kind from 1 up: kind 1 reads fields 5
    // to 7 and kind 4 reads 14 to 16.
    const size_t at = 5 + 3 * (shader - 1);
    info.shaderDcAvgCounts[shader] = field[at] / frames;
    info.shaderTriangleAvgCounts[shader] = field[at + 1] / frames;
    info.shaderGLCmdCounts[shader] = field[at + 2] / frames;
  }

  // The totals add up figures already taken per frame, so in the averages each record weighs the
  // same however many frames it covered: 50 and 100 draws average 75.
  totalGLBufferDataSize += info.glBufferDataSize;
  totalGLBufferSubDataSize += info.glBufferSubDataSize;
  totalDcCount += info.dcCount;
  totalTriangle += info.triangleCount;
  totalGLCmdCount += info.glCmdCount;
  for (size_t shader = 0; shader < kShaderTypes; ++shader) {
    totalShaderDcCounts[shader] += info.shaderDcAvgCounts[shader];
    totalShaderTriangleCounts[shader] += info.shaderTriangleAvgCounts[shader];
    totalShaderGLCmdCounts[shader] += info.shaderGLCmdCounts[shader];
  }

  constexpr auto kScene = static_cast<size_t>(Shader::Scene);
  constexpr auto kUI = static_cast<size_t>(Shader::UI);
  WebGLProfiles::Get<WebGLSceneProfile>().RecordGLRenderInfo(info.shaderDcAvgCounts[kScene],
                                                             info.shaderTriangleAvgCounts[kScene]);
  WebGLProfiles::Get<WebGLUIProfile>().RecordGLRenderInfo(info.shaderDcAvgCounts[kUI]);
}

template <class Values, class Marker>
std::string WebGLGLRenderInfoProfile::BuildGraph(std::string_view header, Values values, Marker marker) const {
  // Writes one row a record: the figures, the events of its second, and on the first row the
  // marker with the averages. Figures 1, 0, 50, 12 with an event "a,b" give "1,0,50,12,a b;".
  std::string text(header);
  text += '\n';
  auto out = std::back_inserter(text);
  for (size_t row = 0; row < renderInfoList.size(); ++row) {
    const RenderInfo& info = renderInfoList[row];
    for (const int64_t value : values(info)) fmt::format_to(out, "{},", value);
    // Matching is by whole second, so two records within one second list the same events.
    if (const auto events = eventDic.find(info.time); events != eventDic.end()) {
      for (const std::string& name : events->second) {
        // A comma within a name would open a new column, so it becomes a blank; names are told
        // apart by semicolons.
        for (const char c : name) text += c == ',' ? ' ' : c;
        text += ';';
      }
    }
    // The marker computes and stores the averages. Calling it only from a row ensures that its
    // record count is at least 1; without records generateData is left unchanged.
    if (row == 0) text += marker(renderInfoList.size());
    text += '\n';
  }
  return text;
}

std::string WebGLGLRenderInfoProfile::BuildGLRenderInfo() {
  return BuildGraph(
      "glBufferDataSize(m),glBufferSubDataSize(m),dc,triangle(k),Event",
      [](const RenderInfo& info) {
        // Cells are cut to whole units, so a buffer upload of 1.9 MiB shows as 1.
        return std::array<int64_t, 4>{info.glBufferDataSize / kMiB, info.glBufferSubDataSize / kMiB, info.dcCount,
                                      info.triangleCount / kThousand};
      },
      [this](size_t n) {
        GenerateData& g = generateData;
        // Averages come from the raw totals, not from the cut cells: uploads of 0.5 and 1.5 MiB
        // show as 0 and 1 but average 1.
        g.avgBD = Average(totalGLBufferDataSize, n, kMiB);
        g.avgSBD = Average(totalGLBufferSubDataSize, n, kMiB);
        g.avgDc = Average(totalDcCount, n);
        g.avgTriangle = Average(totalTriangle, n, kThousand);
        g.avgGLCmd = Average(totalGLCmdCount, n);
        return fmt::format("Show{{avgBD:{}m avgSBD:{}m avgDC:{} avgTri:{}k glCmd:{}}}", g.avgBD, g.avgSBD, g.avgDc,
                           g.avgTriangle, g.avgGLCmd);
      });
}

namespace {

/// A graph of the total and the four kinds' figures a frame, each over `unit`.
auto ShaderValues(int32_t WebGLGLRenderInfoProfile::RenderInfo::*all,
                  WebGLGLRenderInfoProfile::PerShader WebGLGLRenderInfoProfile::RenderInfo::*perShader, int64_t unit) {
  // The returned function outlives this call, so it captures the member pointers and the unit by
  // value. Kind 0 has no column, so the four kinds need not add up to the total.
  return [=](const WebGLGLRenderInfoProfile::RenderInfo& info) {
    const auto& shaders = info.*perShader;
    return std::array<int64_t, 5>{(info.*all) / unit, shaders[1] / unit, shaders[2] / unit, shaders[3] / unit,
                                  shaders[4] / unit};
  };
}

}  // namespace

std::string WebGLGLRenderInfoProfile::BuildDcs() {
  return BuildGraph("all,scene,role,effect,ui,Event",
                    ShaderValues(&RenderInfo::dcCount, &RenderInfo::shaderDcAvgCounts, 1), [this](size_t n) {
                      PerShader& a = generateData.avgShaderDcCounts;
                      // Only the kinds are stored here. The figure for all is worked out from the
                      // total again in the text, so this graph does not depend on
                      // BuildGLRenderInfo having run.
                      for (size_t s = kFirstShader; s < kEndShader; ++s) a[s] = Average(totalShaderDcCounts[s], n);
                      return fmt::format("Show{{avgDC all:{} scene:{} role:{} effect:{} ui:{}}}",
                                         Average(totalDcCount, n), a[1], a[2], a[3], a[4]);
                    });
}

std::string WebGLGLRenderInfoProfile::BuildTriangles() {
  return BuildGraph("all(k),scene(k),role(k),effect(k),ui(k),Event",
                    ShaderValues(&RenderInfo::triangleCount, &RenderInfo::shaderTriangleAvgCounts, kThousand),
                    [this](size_t n) {
                      PerShader& a = generateData.avgShaderTriangleCounts;
                      // The unit matches the header's (k): both the stored averages and the cells
                      // count thousands of triangles, so AnalyzeReport can print them with a k and
                      // no further division.
                      for (size_t s = kFirstShader; s < kEndShader; ++s)
                        a[s] = Average(totalShaderTriangleCounts[s], n, kThousand);
                      return fmt::format("Show{{avgTriangle all:{}k scene:{}k role:{}k effect:{}k ui:{}k}}",
                                         Average(totalTriangle, n, kThousand), a[1], a[2], a[3], a[4]);
                    });
}

std::string WebGLGLRenderInfoProfile::BuildGLCmdCounts() {
  return BuildGraph("all,scene,role,effect,ui,Event",
                    ShaderValues(&RenderInfo::glCmdCount, &RenderInfo::shaderGLCmdCounts, 1), [this](size_t n) {
                      PerShader& a = generateData.avgGLCmdCounts;
                      // Fills the averages for the commands of each kind; the average over all
                      // commands that AnalyzeReport prints is set by BuildGLRenderInfo.
                      for (size_t s = kFirstShader; s < kEndShader; ++s) a[s] = Average(totalShaderGLCmdCounts[s], n);
                      return fmt::format("Show{{avgGLCmd all:{} scene:{} role:{} effect:{} ui:{}}}",
                                         Average(totalGLCmdCount, n), a[1], a[2], a[3], a[4]);
                    });
}

// Uploads this graph alone and, by building it, refreshes the averages it stores. The next three
// do the same for their graphs.
void WebGLGLRenderInfoProfile::ReportGLRenderInfo(ProfileCallback callback) {
  UploadReport("glrenderinfo_graph.csv", BuildGLRenderInfo(), ReportMime::Text, std::move(callback));
}

void WebGLGLRenderInfoProfile::ReportDcs(ProfileCallback callback) {
  UploadReport("dc_graph.csv", BuildDcs(), ReportMime::Text, std::move(callback));
}

void WebGLGLRenderInfoProfile::ReportTriangles(ProfileCallback callback) {
  UploadReport("triangle_graph.csv", BuildTriangles(), ReportMime::Text, std::move(callback));
}

void WebGLGLRenderInfoProfile::ReportGLCmdCounts(ProfileCallback callback) {
  UploadReport("glcmd_graph.csv", BuildGLCmdCounts(), ReportMime::Text, std::move(callback));
}

void WebGLGLRenderInfoProfile::ReportAll(ProfileCallback done) {
  // All four texts are built before the first upload starts, so messages arriving between uploads
  // cannot make the graphs disagree.
  UploadGraphs({BuildGLRenderInfo(), BuildDcs(), BuildTriangles(), BuildGLCmdCounts()}, 0, std::move(done));
}

// Uploads the graph at index and lets its answer start the next. The suffixes must stay in the
// order in which the callers list the graphs.
void WebGLGLRenderInfoProfile::UploadGraphs(std::array<std::string, 4> graphs, size_t index, ProfileCallback done) {
  static constexpr std::array<std::string_view, 4> kSuffixes{"glrenderinfo_graph.csv", "dc_graph.csv",
                                                             "triangle_graph.csv", "glcmd_graph.csv"};
  // Only the last upload gets done, so the caller hears its result and not those of the earlier
  // ones.
  if (index + 1 == graphs.size())
    return UploadReport(kSuffixes[index], graphs[index], ReportMime::Text, std::move(done));
  // Taken out first because the callback below moves the whole array, and the order in which a
  // call's arguments are evaluated is not fixed.
  const std::string content = std::move(graphs[index]);
  // Each upload starts at the answer of the one before, whatever it was; a restart in between drops the rest.
  UploadReport(kSuffixes[index], content, ReportMime::Text,
               [weak = weak_from_this(), graphs = std::move(graphs), index, done = std::move(done)](
                   bool, const std::string&) mutable {
                 // The weak pointer does not keep the profile alive for an upload. If the profile
                 // has gone, the chain ends here and done is not called.
                 const auto self = std::static_pointer_cast<WebGLGLRenderInfoProfile>(weak.lock());
                 if (self) self->UploadGraphs(std::move(graphs), index + 1, std::move(done));
               });
}

// Appends to the shared text and computes nothing. The figures are already in MiB and thousands,
// and index 0 of the per-kind arrays is not printed, as it has no column in the graphs either.
void WebGLGLRenderInfoProfile::AnalyzeReport(std::string& stringBuilder) const {
  const GenerateData& g = generateData;
  auto out = std::back_inserter(stringBuilder);
  fmt::format_to(out, "\n【GLRenderInfo】\n");
  fmt::format_to(out, "平均每秒显存分配: {}M,  平均每秒显存数据更新: {}M\n", g.avgBD, g.avgSBD);
  const auto& dc = g.avgShaderDcCounts;
  fmt::format_to(out, "平均DC:{}, 场景:{}, 角色:{}, 特效:{}, UI:{}\n", g.avgDc, dc[1], dc[2], dc[3], dc[4]);
  const auto& tri = g.avgShaderTriangleCounts;
  fmt::format_to(out, "平均面数:{}k, 场景:{}k, 角色:{}k, 特效:{}k, UI:{}k\n", g.avgTriangle, tri[1], tri[2], tri[3],
                 tri[4]);
  const auto& cmd = g.avgGLCmdCounts;
  fmt::format_to(out, "平均GLCmd:{}, 场景:{}, 角色:{}, 特效:{}, UI:{}\n", g.avgGLCmd, cmd[1], cmd[2], cmd[3], cmd[4]);
}

}  // namespace Quorvel
