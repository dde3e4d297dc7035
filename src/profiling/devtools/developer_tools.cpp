/*
 * Runs a developer's commands with a stored history, reloads changed scripts, restarts them
 * quickly and remembers login values. Callbacks, history and file times live in the current
 * ProfilingState, while the history and the login values are also kept in the stored settings.
 * Scripts are reached through the two callbacks given to DeveloperScripts::Set. Hot reload and
 * quick restart share one table of file times, so a change found by one is no longer new to the
 * other. CacheAllFileModifyTime fills that table first; without it, the first scan reports every
 * script file it can read as changed.
 */
#include "profiling/devtools/developer_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "platform/gui/gui.h"
#include "platform/io/folders.h"
#include "platform/io/stored_settings.h"
#include "platform/objects/log.h"
#include "platform/script/script_state.h"
#include "profiling/profiling_state.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;
using Engine::StoredSettings;

constexpr std::string_view kCountKey = "history_gm_count";
constexpr std::string_view kEntryKey = "history_gm_";

std::string EntryKey(size_t index) { return fmt::format("{}{}", kEntryKey, index); }

/// The scripts' function, when the root and its scripts are there.
Engine::ScriptFunction ScriptFunctionNamed(std::string_view name) {
  // An empty function covers both missing scripts and a missing name, so callers need a single
  // test.
  Engine::ScriptState* state = DeveloperScripts::ScriptState();
  return state ? state->GetFunction(name, /*logIfMissing=*/false) : Engine::ScriptFunction();
}

bool HasScripts() { return DeveloperScripts::ScriptState() != nullptr; }

ProfilingState::Developer& Developer() { return ProfilingState::Current().developer; }

std::string Replace(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

}  // namespace

// Replaces both callbacks together; two empty ones detach the tools from the root.
void DeveloperScripts::Set(ScriptStateAction scriptState, ExecuteGmAction executeGm) {
  ProfilingState::Current().root.scriptState = std::move(scriptState);
  ProfilingState::Current().root.executeGm = std::move(executeGm);
}

Engine::ScriptState* DeveloperScripts::ScriptState() {
  const auto& scriptState = ProfilingState::Current().root.scriptState;
  return scriptState ? scriptState() : nullptr;
}

bool DeveloperScripts::CanExecuteGm() { return static_cast<bool>(ProfilingState::Current().root.executeGm); }

void DeveloperScripts::ExecuteGm(std::string_view command) {
  // Copied first: the command may restart the game, which can take the root's services back.
  if (const auto executeGm = ProfilingState::Current().root.executeGm) executeGm(command);
}

std::string& DeveloperGm::GmContent() { return Developer().gmContent; }

const std::vector<std::string>& DeveloperGm::History() { return Developer().historyList; }

int DeveloperGm::HistoryIndex() { return Developer().historyIndex; }

// ---- The developer's command ----

void DeveloperGm::LoadOnce() {
  // ReloadHistory appends, so a second automatic load would double the entries; the flag prevents
  // that.
  bool& isLoaded = Developer().isHistoryLoaded;
  if (isLoaded) return;
  isLoaded = true;
  ReloadHistory();
}

void DeveloperGm::ReloadHistory() {
  // The stored file is outside input: no history ever held more entries than are kept.
  const int count = std::clamp(StoredSettings::GetInt(kCountKey, 0), 0, static_cast<int>(kMaxHistory));
  ProfilingState::Developer& gm = Developer();
  for (int i = 0; i < count; ++i) {
    std::string entry = StoredSettings::GetString(EntryKey(static_cast<size_t>(i)));
    // Empty entries are skipped, so the list can end up shorter than the stored count.
    if (!entry.empty()) gm.historyList.push_back(std::move(entry));
    // Points at the newest entry, or is -1 while the list is still empty.
    gm.historyIndex = static_cast<int>(gm.historyList.size()) - 1;
  }
}

bool DeveloperGm::OnKeyUp() {
  LoadOnce();
  ProfilingState::Developer& gm = Developer();
  const auto& history = gm.historyList;
  const int last = static_cast<int>(history.size()) - 1;
  switch (Engine::Gui::CurrentEvent().keyCode) {
    case Engine::KeyCode::UpArrow:
      // The index marks the entry last shown or run, so it moves before the read: with three
      // entries and index 2, Up shows entry 1. At either end the command stays as it is, yet the
      // key still counts as handled.
      if (gm.historyIndex >= 1) gm.gmContent = history[static_cast<size_t>(--gm.historyIndex)];
      return true;
    case Engine::KeyCode::DownArrow:
      if (gm.historyIndex < last) gm.gmContent = history[static_cast<size_t>(++gm.historyIndex)];
      return true;
    case Engine::KeyCode::Return: ExecuteGm(); return true;
    default: return false;
  }
}

void DeveloperGm::ExecuteGm() {
  // The stored history comes first: otherwise a first command would replace it with itself alone.
  LoadOnce();
  ProfilingState::Developer& gm = Developer();
  auto& history = gm.historyList;
  // Only a repeat of the newest entry is left out; an older command run again is added once more.
  if (history.empty() || history.back() != gm.gmContent) {
    // At 21 entries the oldest goes first, so the list stays at 21 after the push.
    if (history.size() >= kMaxHistory) history.erase(history.begin());
    history.push_back(gm.gmContent);
  }
  gm.historyIndex = static_cast<int>(history.size()) - 1;
  // The history in memory and its index are already updated at this point. Storing and sending
  // need both a root that takes commands and a command that is not empty.
  if (!DeveloperScripts::CanExecuteGm() || gm.gmContent.empty()) return;
  StoredSettings::SetInt(kCountKey, static_cast<int32_t>(history.size()));
  // All entries are written again, because dropping the oldest moves every other entry down by one
  // index. This comes before the command runs, so a command that throws or restarts the game is
  // already recorded.
  for (size_t i = 0; i < history.size(); ++i) StoredSettings::SetString(EntryKey(i), history[i]);
  DeveloperScripts::ExecuteGm(gm.gmContent);
}

std::string DeveloperGm::GetLastGm() {
  LoadOnce();
  const auto& history = Developer().historyList;
  return history.empty() ? std::string() : history.back();
}

// ---- Hot reload and quick restart ----

std::string DeveloperHotupdate::LuaDir() { return Engine::Folders::Data() + "/Game/Lua"; }

void DeveloperHotupdate::GetAllLuaFiles(const std::string& directory, std::vector<std::string>& list) {
  // With an error code, a missing script folder simply yields no files instead of an exception.
  std::error_code error;
  if (!fs::is_directory(directory, error)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
    if (entry.is_directory(error)) {
      GetAllLuaFiles(entry.path().string(), list);
      continue;
    }
    if (entry.path().extension() != ".lua") continue;
    const auto written = entry.last_write_time(error);
    // A file whose time cannot be read is left out and its recorded time stays, so a later scan
    // can still notice the change.
    if (error) continue;
    const int64_t time = written.time_since_epoch().count();
    const std::string path = entry.path().string();
    // For a known path try_emplace keeps the old time. With 100 recorded and 120 on disk, isNew is
    // false, the times differ, 120 is stored and the path is listed; the next scan finds 120 again
    // and lists nothing. Any difference counts, so a file put back to an older time is reported
    // too.
    const auto [known, isNew] = Developer().fileModifyTimeDic.try_emplace(path, time);
    if (isNew || known->second != time) {
      known->second = time;
      list.push_back(path);
    }
  }
}

void DeveloperHotupdate::GetNeedUpdateList(std::vector<std::string>& list) {
  const std::string root = LuaDir();
  std::vector<std::string> paths;
  GetAllLuaFiles(root, paths);
  for (const std::string& path : paths) {
    // Named by the path below the script folder, whatever the host's separator.
    std::string name = Replace(fs::path(path).lexically_relative(root).generic_string(), '\\', '/');
    if (name.ends_with(".lua")) name.resize(name.size() - 4);
    list.push_back(std::move(name));
  }
}

void DeveloperHotupdate::StartHotupdate() {
  if (!HasScripts()) return;
  Log::Info("Start Hotupdate");
  std::vector<std::string> modules;
  GetNeedUpdateList(modules);
  const Engine::ScriptFunction update =
      modules.empty() ? Engine::ScriptFunction() : ScriptFunctionNamed("ExecuteHotUpdate");
  // Also reached when no file has changed, so this message does not by itself mean that a reload
  // went wrong.
  if (modules.empty() || !update) return Log::Info("Hotupdate Fail");
  for (const std::string& module : modules) {
    // The scripts get dotted names: "ui/main" is passed as "ui.main". The first failing module
    // ends the loop with an exception that the caller has to catch, and the modules after it are
    // not called.
    if (const Result<> called = update.TryCall(Replace(module, '/', '.')); !called) {
      Log::Error("Hotupdate Error");
      throw std::runtime_error(called.Error());
    }
  }
  Log::Info("Hotupdate Succ");
}

void DeveloperHotupdate::CacheAllFileModifyTime() {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> ignored;
  GetAllLuaFiles(LuaDir(), ignored);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // Whole seconds: the integer division logs 1999 milliseconds as 1.
  Log::Info("[CacheAllFileModifyTime] cost time:{}", elapsed.count() / 1000);
}

void DeveloperQuickRestart::Restart() {
  if (!HasScripts()) return;
  Log::Info("Start Hotupdate");
  std::vector<std::string> modules;
  DeveloperHotupdate::GetNeedUpdateList(modules);
  // Unlike the hot reload, a restart goes ahead without changed files and then passes an empty
  // string.
  const Engine::ScriptFunction restart = ScriptFunctionNamed("ExecuteQuickRestart");
  if (!restart) return Log::Info("QuickRestart Fail");
  std::string names;
  // Every name is followed by a bar, the last one too: "ui.main|ui.shop|".
  for (const std::string& module : modules) names += Replace(module, '/', '.') + '|';
  if (const Result<> called = restart.TryCall(names); !called) {
    Log::Error("QuickRestart Error");
    throw std::runtime_error(called.Error());
  }
  Log::Info("QuickRestart Succ");
}

// ---- Quick login ----

std::string DeveloperQuickLogin::UserName() { return StoredSettings::GetString("quick_login_user_name"); }
void DeveloperQuickLogin::SetUserName(std::string_view value) {
  StoredSettings::SetString("quick_login_user_name", value);
}
std::string DeveloperQuickLogin::ServerId() {
  std::string id = StoredSettings::GetString("quick_login_server_id");
  // Storing an empty id therefore brings back the default "1".
  return id.empty() ? "1" : id;
}
void DeveloperQuickLogin::SetServerId(std::string_view value) {
  StoredSettings::SetString("quick_login_server_id", value);
}
std::string DeveloperQuickLogin::Path() { return StoredSettings::GetString("quick_login_screen_shot_path"); }
void DeveloperQuickLogin::SetPath(std::string_view value) {
  StoredSettings::SetString("quick_login_screen_shot_path", value);
}

}  // namespace Quorvel
