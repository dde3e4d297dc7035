/*
 * Counts socket messages and lists connection events in tables shared through ProfilingState, then
 * writes them out as two CSV files. The recording calls check isOpen first and touch the tables
 * only under the lock. EventReport and MessageReport take that lock themselves. Stopping keeps the
 * data, so a second recording adds to the first unless the game stopped in between.
 */
#include "profiling/profiles/game/socket_profile.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/objects/loop/time.h"
#include "profiling/profiling_state.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

using Tables = ProfilingState::SocketTraffic;
using MsgItem = Tables::MsgItem;
using SocketEvent = Tables::Event;

Tables& TheTables() { return ProfilingState::Current().socket; }

// The caller must hold tables.lock. The first message of an id fixes its direction and its place
// in `order`; later ones only add up, even if they go the other way. Sizes of 100 and 300 give a
// count of 2, a largest size of 300 and a total of 400.
void Add(Tables& tables, uint16_t msgCode, int byteSize, bool isSend) {
  auto [found, isNew] = tables.msgDic.try_emplace(msgCode, MsgItem{.isSend = isSend});
  if (isNew) tables.order.push_back(msgCode);
  MsgItem& item = found->second;
  ++item.count;
  item.byteSize = std::max(item.byteSize, byteSize);
  item.totalByteSize += byteSize;
}

/// A connection event: counted under its reserved id, and listed with its text.
void AddEvent(uint16_t code, bool isSend, std::string text) {
  if (!WebGLSocketProfile::IsOpen()) return;
  Tables& tables = TheTables();
  const std::lock_guard hold(tables.lock);
  // An event has no size, so it raises only the count. Its reserved id therefore also gets a row
  // in MessageReport.
  Add(tables, code, 0, isSend);
  tables.events.push_back({code, Engine::Time::RealTime(), std::move(text)});
}

std::string TwoDecimals(double value) { return fmt::format("{:.2f}", value); }

}  // namespace

void WebGLSocketProfile::OnGameStop() { TheTables().Clear(); }

void WebGLSocketProfile::Start() { TheTables().isOpen = true; }

bool WebGLSocketProfile::IsOpen() { return TheTables().isOpen; }

void WebGLSocketProfile::OnSendMsg(uint16_t msgCode, int byteSize) {
  if (!IsOpen()) return;
  Tables& tables = TheTables();
  const std::lock_guard hold(tables.lock);
  Add(tables, msgCode, byteSize, true);
}

void WebGLSocketProfile::OnReceiveMsg(uint16_t msgCode, int byteSize) {
  if (!IsOpen()) return;
  Tables& tables = TheTables();
  const std::lock_guard hold(tables.lock);
  Add(tables, msgCode, byteSize, false);
}

// Requests made by this side count as sent; their outcomes, closes and errors count as received.
void WebGLSocketProfile::OnReqConnect(std::string_view address) {
  AddEvent(kReqConnect, true, fmt::format("请求连接Socket: {}", address));
}

void WebGLSocketProfile::OnSocketConnect(std::string_view address) {
  AddEvent(kConnect, false, fmt::format("连接Socket成功: {}", address));
}

void WebGLSocketProfile::OnReqCloseSocket(std::string_view address, std::string_view reason) {
  AddEvent(kReqClose, true, fmt::format("主动断开Socket: {} {}", address, reason));
}

void WebGLSocketProfile::OnSocketClose(std::string_view address, std::string_view statusCode, std::string_view reason) {
  AddEvent(kClose, false, fmt::format("Socket已断开: {}, {}, {}", address, statusCode, reason));
}

void WebGLSocketProfile::OnSocketError(std::string_view address, std::string_view error) {
  AddEvent(kError, false, fmt::format("Socket错误: {}, {}", address, error));
}

std::string WebGLSocketProfile::EventReport() {
  Tables& tables = TheTables();
  const std::lock_guard hold(tables.lock);
  // Commas inside an event's text would split its column, so they go full width.
  std::string text = "Index, Type, Code, Time(s), Size(Kb)\n";
  for (size_t index = 0; index < tables.events.size(); ++index) {
    const SocketEvent& event = tables.events[index];
    // Works on a copy, so the stored event keeps its commas and the report can be built again.
    std::string type = event.text;
    // The replacement contains no plain comma, so searching on from the same position still moves
    // forward.
    for (size_t at = type.find(','); at != std::string::npos; at = type.find(',', at)) type.replace(at, 1, "，");
    fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}\n", index, type, event.code, event.time,
                   OneDecimal(0));
  }
  return text;
}

std::string WebGLSocketProfile::MessageReport() {
  Tables& tables = TheTables();
  const std::lock_guard hold(tables.lock);
  std::string text = "MsgCode, Type, Count, Size(kb), TotalSize(kb)\n";
  // `order` gives the rows in order of first appearance. Add puts each new id into both tables, so
  // `at` finds every one.
  for (const uint16_t code : tables.order) {
    const MsgItem& item = tables.msgDic.at(code);
    // Bytes become kilobytes of 1024: 1536 prints as 1.50.
    fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}\n", code, item.isSend ? "Send" : "R", item.count,
                   TwoDecimals(item.byteSize / 1024.0), TwoDecimals(static_cast<double>(item.totalByteSize) / 1024.0));
  }
  return text;
}

void WebGLSocketProfile::Stop(ProfileCallback callback) {
  // Recording ends before the reports are built.
  TheTables().isOpen = false;
  UploadReport("socket.csv", EventReport(), ReportMime::Csv,
               [callback = std::move(callback)](bool, const std::string&) {
                 // Built only when the event upload has answered, and sent whether or not that
                 // worked. It needs nothing from the profile object, which may be gone by then.
                 UploadReport("socketMsg.csv", MessageReport(), ReportMime::Csv, callback);
               });
}

}  // namespace Quorvel
