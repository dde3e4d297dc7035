#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ScriptState;
}

namespace Quorvel {

/// The way from the developer's tools to the scripts, filled in by the start-up root while it lives: its script state,
/// and its "ExecuteGm". Empty, the tools change only their own memory.
struct DeveloperScripts {
  using ScriptStateAction = std::function<Engine::ScriptState*()>;
  using ExecuteGmAction = std::function<void(std::string_view command)>;

  /// Both may be empty.
  static void Set(ScriptStateAction scriptState, ExecuteGmAction executeGm);
  /// The root's script state, or null.
  static Engine::ScriptState* ScriptState();
  /// Whether a root takes commands.
  static bool CanExecuteGm();
  static void ExecuteGm(std::string_view command);
};

/// The command of a developer's tool window for the scripts' "ExecuteGm", with a history of the last 21 commands that
/// outlives the process in the stored settings. Process-wide; main thread only.
class DeveloperGm {
 public:
  static constexpr size_t kMaxHistory = 21;

  /// The command being written.
  static std::string& GmContent();

  /// Handles the key of the current GUI event: the arrows browse the history, Return runs the command. Answers whether
  /// the key was one of those.
  static bool OnKeyUp();
  /// Appends the stored history to the one in memory.
  static void ReloadHistory();
  /// Records the command in the history, stores the history and sends the command to the scripts.
  static void ExecuteGm();
  /// The newest command, or "".
  static std::string GetLastGm();

  static const std::vector<std::string>& History();
  static int HistoryIndex();

 private:
  static void LoadOnce();
};

/// Reloads changed script files into the running scripts, one "ExecuteHotUpdate" call a file.
class DeveloperHotupdate {
 public:
  static void StartHotupdate();
  /// Appends the module names of the script files that changed since they were last seen, such as "ui/main".
  static void GetNeedUpdateList(std::vector<std::string>& list);
  /// Appends the paths of new or changed ".lua" files under `directory`, and records their times.
  static void GetAllLuaFiles(const std::string& directory, std::vector<std::string>& list);
  /// Records the times of all script files without reporting them.
  static void CacheAllFileModifyTime();

  /// The root of the script sources: the data folder and "/Game/Lua".
  static std::string LuaDir();
};

/// Restarts the scripts with the names of the changed files, through "ExecuteQuickRestart".
class DeveloperQuickRestart {
 public:
  static void Restart();
};

/// Three remembered values of a developer's quick login.
class DeveloperQuickLogin {
 public:
  static std::string UserName();
  static void SetUserName(std::string_view value);
  /// "1" until a server id is stored.
  static std::string ServerId();
  static void SetServerId(std::string_view value);
  static std::string Path();
  static void SetPath(std::string_view value);
};

}  // namespace Quorvel
