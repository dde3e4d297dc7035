#pragma once

#include <array>
#include <deque>
#include <lua.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/script/script_state.h"

namespace Engine {

struct ScriptProperty {
  std::string name;
  ScriptCallable get;
  ScriptCallable set;
};

/// A module, class or enumeration. The numbers are references into the Lua registry.
struct ScriptTable {
  std::string name;
  int table = LUA_NOREF;    ///< What the scripts see: functions, constants and nested tables.
  int statics = LUA_NOREF;  ///< Name to ScriptProperty.

  const Type* type = nullptr;
  const ScriptStack::PlainType* plainType = nullptr;
  int metatable = LUA_NOREF;   ///< Of the instances.
  int properties = LUA_NOREF;  ///< Name to ScriptProperty.
  int resolved = LUA_NOREF;    ///< Name to function or property, own or inherited, filled in as names are used.
  int32_t enumCode = 0;

  /// The members of `resolved` that instances used last, by the address of their name's text: Lua keeps one copy of
  /// each string, so a name has one address for as long as `resolved` holds it. Emptied with `resolved`.
  struct RecentMember {
    const char* name = nullptr;
    const ScriptProperty* property = nullptr;  ///< Or else a function, held under this registry reference.
    int function = LUA_NOREF;
    /// The getter takes every instance of this class as it is, once its object is found.
    bool readsOnInstance = false;
  };
  std::array<RecentMember, 16> recentMembers{};

  RecentMember& RecentSlot(const char* name) {
    const auto address = reinterpret_cast<uintptr_t>(name);
    return recentMembers[((address >> 4) ^ (address >> 9)) % recentMembers.size()];
  }
};

/// All that one script state knows of the native side.
class ScriptRegistry {
 public:
  explicit ScriptRegistry(ScriptState& state);

  static ScriptRegistry& Of(lua_State* L) { return *ScriptState::Of(L).registry_; }

  /// Runs native code for a script, and turns its exception into a script error. Lua's own errors pass through.
  template <class Body>
  static int Protect(lua_State* L, Body&& body) {
    try {
      return body();
    } catch (const std::exception& error) {
      PushNativeError(L, error);
    }
    return lua_error(L);
  }

  lua_State* Lua() const { return state_.L_; }
  ScriptTable& Globals() { return tables_.front(); }
  /// Every module, class and enumeration, in the order they were first opened.
  const std::deque<ScriptTable>& Tables() const { return tables_; }
  /// The table under that name, made if need be.
  ScriptTable& Open(ScriptTable& parent, std::string_view name);
  /// The same for a class or enumeration, given by its Type or PlainType. A second name for one is an alias.
  ScriptTable& OpenClass(ScriptTable& parent, std::string_view name, const void* identity);
  /// Forgets what instances have resolved, after a class gained or replaced a member.
  void MembersChanged();

  ScriptTable* ClassOf(const void* identity) const;
  /// The class of the type or of its nearest registered base.
  ScriptTable* NearestClass(const Type* type) const;
  ScriptTable* NearestClass(const ScriptStack::PlainType* type) const;
  ScriptTable* BaseOf(const ScriptTable& table) const;
  ScriptTable* TableAt(lua_State* L, int index) const;

  void PushMemberName(std::string_view name) const;
  void PushFunction(std::string_view name, std::initializer_list<ScriptCallable> overloads);
  void PushProperty(std::string_view name, const ScriptCallable& get, const ScriptCallable& set);

  /// The code of a new enumeration: its fixed one, or else one that is free.
  int32_t TakeEnumCode(std::string_view name);

  // Registry references.
  int objectBoxes;   ///< Slot index to userdata; weak.
  int pointerBoxes;  ///< Address to userdata; weak.
  int enumBoxes;     ///< By type, code plus value to userdata.
  int errorHandler;  ///< Adds the traceback.
  int callRunner;
  int delegateConstructor = LUA_NOREF;
  bool anyResolved = false;

 private:
  struct Overloads {
    std::string name;
    std::vector<ScriptCallable> candidates;
  };

  static void PushNativeError(lua_State* L, const std::exception& error);
  static int CallOne(lua_State* L);
  static int CallOverloaded(lua_State* L);
  ScriptTable& AddTable(std::string_view name);

  ScriptState& state_;
  std::deque<ScriptTable> tables_;
  std::deque<Overloads> functions_;
  std::deque<ScriptProperty> properties_;
  std::unordered_map<const void*, ScriptTable*> classes_;
  std::unordered_map<const void*, ScriptTable*> tablesByAddress_;
};

inline void PushRef(lua_State* L, int reference) { lua_rawgeti(L, LUA_REGISTRYINDEX, reference); }

/// Give a table its static members, and a class its instances' metatable.
void InstallStaticAccess(lua_State* L, ScriptTable& table);
void InstallInstanceAccess(lua_State* L, ScriptTable& table);
int FinalizeBox(lua_State* L);
int RunScriptCall(lua_State* L);
int OpenStructLibrary(lua_State* L);

}  // namespace Engine
