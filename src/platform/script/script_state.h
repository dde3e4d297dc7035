#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/objects/log.h"
#include "platform/script/script_module.h"

namespace Engine {

/// A script call that failed.
struct ScriptError {
  std::string text;                        ///< The message and the traceback.
  std::optional<std::string> nativeCause;  ///< The message of the native exception behind it, if one was recorded.
};

/// One Lua state with the base libraries, the binding, and the layer's own scripts: `typeof`, `IsNull`, the events
/// "UpdateBeat", "LateUpdateBeat" and "FixedUpdateBeat", and `coroutine.start`, `wait`, `step` and `stop`.
/// Main thread only. Do not destroy it from inside one of its own calls.
class ScriptState {
 public:
  /// The text of the script that `require` or RunFile names. It need only stay valid until the next call.
  using Reader = std::function<std::optional<std::string_view>(std::string_view name)>;

  enum class Library { Struct, Bit, Json, Mime };

  ScriptState();
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;
  ~ScriptState();

  /// The state that a Lua thread belongs to.
  static ScriptState& Of(lua_State* L);
  lua_State* Lua() const { return L_; }

  /// "struct" and "bit" become globals; "cjson", "cjson.safe" and "mime.core" are there for `require`.
  void Open(Library library);

  /// The global module.
  ScriptModule Globals();
  /// Puts off `bind`, which gets the global module, until a script requires `fullName`, such as "Engine.MeshRenderer".
  void Preload(std::string_view fullName, void (*bind)(ScriptModule&));

  /// A failure, with its traceback, is the caller's to deal with.
  Result<> RunFile(std::string_view name);
  Result<> RunText(std::string_view text, std::string_view chunkName = "text");

  /// A global, or a path such as "Net.OnMessage". Empty if that is no function.
  ScriptFunction GetFunction(std::string_view path, bool logIfMissing = true);
  /// Empty if the value is nil.
  ScriptValue GetValue(std::string_view path);

  /// These fire the three events. An error in a listener ends the round; a missing event table is one too.
  Result<> Update(float deltaTime, float unscaledDeltaTime);
  Result<> LateUpdate();
  Result<> FixedUpdate(float fixedDeltaTime);

  /// Lets go of the script values that native code has dropped since the last call.
  void Collect();
  /// Off, which is the default, they are let go at once and Collect has nothing to do.
  void SetDelayedRelease(bool delayed);
  int64_t MemoryBytes() const;

  /// Kills the scripts' handles to the object, in every state. If it crosses again it gets a new one.
  static void RemoveScriptObject(const Object* object);

  /// Serves `require` and RunFile. No script is ever read from disk behind its back.
  Reader reader;
  /// Gives the name under which a function or variable is registered, if it is not its own.
  std::function<std::optional<std::string>(std::string_view name)> renameMember;
  /// Asked when a bound function throws: whether to keep the exception as the cause of the error that follows.
  std::function<bool()> shouldRecordNativeException;
  /// Hears of each failed ScriptFunction::Call, and may throw a ScriptException. Without it, the text is logged.
  std::function<void(const ScriptError&)> onCallFailed;
  /// Hears the binding layer's own messages: `print`, a missing function, an enumeration without its class, an error
  /// inside a coroutine. Without it, they go to the engine log.
  std::function<void(LogType type, std::string_view text)> onLog;
  void WriteLog(LogType type, std::string_view text) const;

 private:
  friend class ScriptFunction;
  friend class ScriptRegistry;
  friend class ScriptValue;

  lua_State* L_;
  std::unique_ptr<ScriptRegistry> registry_;
  std::shared_ptr<ScriptState*> link_;  ///< Shared with every held value, and cleared when the state ends.
  std::vector<int> released_;
  bool delayedRelease_ = false;
  std::optional<std::string> nativeCause_;
  ScriptFunction fireEvent_;
};

/// Registers the platform's objects, transforms, maths, time, application, scenes and assets in the module "Engine".
void BindEngineCore(ScriptModule& globals);

}  // namespace Engine
