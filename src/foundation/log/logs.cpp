/*
 * Stands between callers and the engine log, counting errors by tag and deciding from the count
 * whether a line goes out. The tallies and the switch for script limits live in one counts object,
 * which OnGameStop replaces as a whole. Raising script errors takes two steps: ask an
 * IsCanThrowDetailLuaException overload, then call ThrowLuaException or
 * IncThrowDetailLuaExceptionCount, neither of which checks a limit itself.
 */
#include "foundation/log/logs.h"

#include <bit>

#include "foundation/text/string_map.h"
#include "foundation/time/srp_time.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Engine::LogType;
using Output = Engine::Log;

constexpr unsigned kErrorMoreCount = 10;
constexpr unsigned kRepeatNoticeAt = 30;

constexpr size_t kMaxLuaErrorTags = 300;
constexpr unsigned kLuaErrorsPerTag = 3;
/// A script error that goes on is announced at each power of two between these.
constexpr unsigned kFirstMilestone = 32;
constexpr unsigned kLastMilestone = 256;

constexpr int kMaxDetailedExceptions = 200;

struct Counts {
  StringMap<uint64_t> errors;
  StringMap<uint64_t> luaErrors;
  StringSet raisedTags;
  int detailedExceptions = 0;
  bool isUseLuaLogLimit = true;
} counts;

// The result includes the present call, so a new tag gives 1.
uint64_t CountOccurrence(StringMap<uint64_t>& map, std::string_view tag) {
  auto entry = map.find(tag);
  if (entry == map.end()) entry = map.emplace(tag, 0).first;
  return ++entry->second;
}

}  // namespace

void WebGLLogs::Initialize(bool isDevelopmentBuild) {
  Output::SetFilter(isDevelopmentBuild ? LogType::Log : LogType::Error);
}

void WebGLLogs::OnGameStop() { counts = {}; }

void WebGLLogs::Log(std::string_view log) { Output::Write(LogType::Log, log); }

void WebGLLogs::LogWarning(std::string_view log) { Output::Write(LogType::Warning, log); }

void WebGLLogs::LogError(WebGLLogType logType, std::string_view log, std::string_view tag) {
  // Returns before counting, so these lines do not use up the allowance of a limited error with
  // the same tag.
  if (logType == WebGLLogType::Error) return Output::Write(LogType::Error, log);

  const uint64_t count = CountOccurrence(counts.errors, tag.empty() ? log : tag);
  // With Error_More, counts 1 to 10 are written, 11 to 29 are silent, and 30 brings the notice
  // alone. Testing for equality below keeps that notice to one per tag.
  if (count <= (logType == WebGLLogType::Error_One ? 1 : kErrorMoreCount)) Output::Write(LogType::Error, log);
  if (count == kRepeatNoticeAt) Output::Error("[WebGLLogs] {}, 该条日志数达到{}条，需要处理！！！", log, count);
}

void WebGLLogs::LogLuaError(std::string_view log, std::string_view tag, bool isExceptionLog) {
  const auto prefix = SRPTime::GetLogerTimeStr;
  if (!counts.isUseLuaLogLimit) return Output::Error("{} {}", prefix(), log);
  // Once the map is full, known tags fall silent too, not just new ones.
  if (counts.luaErrors.size() >= kMaxLuaErrorTags) return;

  const uint64_t count = CountOccurrence(counts.luaErrors, tag);
  // Counts 1 to 3 are written as they are, 4 to 31 are dropped, and 32, 64, 128 and 256 are
  // announced.
  if (count <= kLuaErrorsPerTag) {
    Output::Error("{} {}{}", prefix(), isExceptionLog ? "[Lua报错] " : "", log);
  } else if (count >= kFirstMilestone && count <= kLastMilestone && std::has_single_bit(count)) {
    Output::Error("{} [Lua报错] 严重!!!! 数量达到{}条 : {}", prefix(), count, log);
  }
  // Reached with a full map only by the call that added the last tag: it came in with 299, and the
  // next one returns at the top. So the notice appears once.
  if (counts.luaErrors.size() == kMaxLuaErrorTags) {
    Output::Error("[注意] LuaError日志超过{}条，后续将不再输出到控制台，如需调试，可更改isUseLuaLogLimit=False",
                  kMaxLuaErrorTags);
  }
}

void WebGLLogs::SetIsUseLuaLogLimit(bool value) { counts.isUseLuaLogLimit = value; }

void WebGLLogs::ThrowLuaException(std::exception_ptr exception, std::string_view tag) {
  // Must come before the rethrow, which does not return. The exception must not be null.
  if (counts.isUseLuaLogLimit) counts.raisedTags.emplace(tag);
  std::rethrow_exception(std::move(exception));
}

bool WebGLLogs::IsCanThrowDetailLuaException(std::string_view tag) {
  return !counts.isUseLuaLogLimit || !counts.raisedTags.contains(tag);
}

bool WebGLLogs::IsCanThrowDetailLuaException() {
  return !counts.isUseLuaLogLimit || counts.detailedExceptions < kMaxDetailedExceptions;
}

// Counts with the limit off as well, so those exceptions weigh in once it is switched on again.
void WebGLLogs::IncThrowDetailLuaExceptionCount() { ++counts.detailedExceptions; }

}  // namespace Quorvel
