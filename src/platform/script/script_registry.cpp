/*
 * Links the Lua tables of one script state to the native records behind them. The constructor
 * makes the shared reference tables and enters _G as the first record; OpenClass adds modules and
 * classes, which are found again by table address or type identity. Functions and properties sit
 * in deques, whose elements stay in place as they grow, so Lua can hold bare pointers to them. A
 * script's call arrives in CallOne or CallOverloaded, which runs the chosen callable under
 * Protect.
 */
#include "platform/script/script_registry.h"

#include <algorithm>

#include "platform/script/enum_settings.h"
#include "platform/script/script_box.h"

namespace Engine {
namespace {

// Leaves the stack as it found it, since luaL_ref pops the table. A `weakness` of "v" means that
// an entry does not keep its value alive.
int NewTable(lua_State* L, const char* weakness = nullptr) {
  lua_newtable(L);
  if (weakness) {
    lua_newtable(L);
    lua_pushstring(L, weakness);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

/// The message handler of every protected call. Its upvalue is debug.traceback, as it was before any script ran.
int AddTraceback(lua_State* L) {
  // An error value may be of any type. One without a usable __tostring is described instead:
  // error({}) becomes "an error that is a table".
  if (!lua_isstring(L, 1)) {
    if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) {
      lua_pushfstring(L, "an error that is a %s", luaL_typename(L, 1));
    }
    lua_replace(L, 1);
  }
  lua_settop(L, 1);
  // An error that is raised again through nested protected calls comes here more than once; it
  // keeps its first, deepest trace.
  if (std::strstr(lua_tostring(L, 1), "\nstack traceback:")) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  // Level 1 would be this handler, so the trace starts one level further out.
  lua_pushinteger(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

std::string DescribeArguments(lua_State* L) {
  std::string text;
  for (int index = 1; index <= lua_gettop(L); ++index) {
    const ScriptBox* box = ScriptBox::At(L, index);
    text += fmt::format("{}{}", index > 1 ? ", " : "", box ? box->TypeName() : luaL_typename(L, index));
  }
  return text;
}

}  // namespace

ScriptRegistry::ScriptRegistry(ScriptState& state) : state_(state) {
  lua_State* L = Lua();
  objectBoxes = NewTable(L, "v");
  pointerBoxes = NewTable(L, "v");
  // Strong, unlike the two above: an enumeration value stays the same object even while no script
  // holds it.
  enumBoxes = NewTable(L);

  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  lua_pushcclosure(L, AddTraceback, 1);
  errorHandler = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  lua_pushcfunction(L, RunScriptCall);
  callRunner = luaL_ref(L, LUA_REGISTRYINDEX);

  // Has to be the first table added, because Globals() returns the front of tables_.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  AddTable("_G");
}

ScriptTable& ScriptRegistry::AddTable(std::string_view name) {
  ScriptTable& table = tables_.emplace_back();
  table.name = name;
  // The address is read before luaL_ref pops the table. The reference then keeps the table alive,
  // so its address cannot pass to another one.
  tablesByAddress_[lua_topointer(Lua(), -1)] = &table;
  table.table = luaL_ref(Lua(), LUA_REGISTRYINDEX);
  table.statics = NewTable(Lua());
  return table;
}

ScriptTable& ScriptRegistry::Open(ScriptTable& parent, std::string_view name) {
  return OpenClass(parent, name, nullptr);
}

ScriptTable& ScriptRegistry::OpenClass(ScriptTable& parent, std::string_view name, const void* identity) {
  lua_State* L = Lua();
  PushRef(L, parent.table);
  ScriptStack::PushText(L, name);
  lua_pushvalue(L, -1);
  lua_rawget(L, -3);
  ScriptTable* named = TableAt(L, -1);
  lua_pop(L, 1);

  // The identity wins over the name: a class that is already known keeps its table under a second
  // name. Otherwise a module of that name becomes the class's table. A null identity is never in
  // classes_, so Open goes by name alone.
  ScriptTable* table = ClassOf(identity);
  if (!table) table = named;
  if (!table) {
    lua_newtable(L);
    table = &AddTable(name);
    InstallStaticAccess(L, *table);
  }
  // Writes back what the name already held, or else enters the new table or alias. An existing
  // entry is thus never replaced by another class's table.
  PushRef(L, (named ? named : table)->table);
  lua_rawset(L, -3);
  lua_pop(L, 1);

  // Only the first registration gets here, so opening a class again keeps its properties.
  // Instances of derived classes may have resolved names past this class while it was unknown,
  // hence MembersChanged.
  if (identity && classes_.emplace(identity, table).second) {
    table->properties = NewTable(L);
    table->resolved = NewTable(L);
    InstallInstanceAccess(L, *table);
    MembersChanged();
  }
  return *table;
}

void ScriptRegistry::MembersChanged() {
  // While bindings are registered and nothing has been resolved yet, each added member costs no
  // more than this test.
  if (!std::exchange(anyResolved, false)) return;
  lua_State* L = Lua();
  for (const auto& [identity, table] : classes_) {
    // Each function in a recent slot has its own registry reference, which must be released;
    // luaL_unref ignores the LUA_NOREF of the other slots.
    for (ScriptTable::RecentMember& recent : std::exchange(table->recentMembers, {})) {
      luaL_unref(L, LUA_REGISTRYINDEX, recent.function);
    }
    PushRef(L, table->resolved);
    for (lua_pushnil(L); lua_next(L, -2);) {
      // Lua allows existing fields to be set to nil during lua_next. The key is copied first,
      // because rawset pops one and lua_next needs the other.
      lua_pop(L, 1);
      lua_pushvalue(L, -1);
      lua_pushnil(L);
      lua_rawset(L, -4);
    }
    lua_pop(L, 1);
  }
}

ScriptTable* ScriptRegistry::ClassOf(const void* identity) const {
  const auto found = classes_.find(identity);
  return found != classes_.end() ? found->second : nullptr;
}

// Steps over unregistered bases. The recursion ends at a null type, for which ClassOf finds
// nothing.
ScriptTable* ScriptRegistry::NearestClass(const Type* type) const {
  ScriptTable* table = ClassOf(type);
  return table || !type ? table : NearestClass(type->base);
}

ScriptTable* ScriptRegistry::NearestClass(const ScriptStack::PlainType* type) const {
  ScriptTable* table = ClassOf(type);
  return table || !type ? table : NearestClass(type->base);
}

ScriptTable* ScriptRegistry::BaseOf(const ScriptTable& table) const {
  // Looked up at each call rather than stored, so a base registered after its derived class is
  // still found.
  if (table.type) return NearestClass(table.type->base);
  return table.plainType ? NearestClass(table.plainType->base) : nullptr;
}

ScriptTable* ScriptRegistry::TableAt(lua_State* L, int index) const {
  const auto found = lua_istable(L, index) ? tablesByAddress_.find(lua_topointer(L, index)) : tablesByAddress_.end();
  return found != tablesByAddress_.end() ? found->second : nullptr;
}

void ScriptRegistry::PushMemberName(std::string_view name) const {
  const std::optional<std::string> renamed = state_.renameMember ? state_.renameMember(name) : std::nullopt;
  ScriptStack::PushText(Lua(), renamed ? *renamed : name);
}

void ScriptRegistry::PushFunction(std::string_view name, std::initializer_list<ScriptCallable> overloads) {
  // The closure holds only the address of the record. Nothing is removed from functions_, so
  // closures that scripts kept still work after their member is replaced.
  lua_pushlightuserdata(Lua(), &functions_.emplace_back(Overloads{std::string(name), overloads}));
  lua_pushcclosure(Lua(), overloads.size() == 1 ? CallOne : CallOverloaded, 1);
}

void ScriptRegistry::PushProperty(std::string_view name, const ScriptCallable& get, const ScriptCallable& set) {
  lua_pushlightuserdata(Lua(), &properties_.emplace_back(ScriptProperty{std::string(name), get, set}));
}

int32_t ScriptRegistry::TakeEnumCode(std::string_view name) {
  // The first table to take a fixed code keeps it; a later request for the same code gets 0, as
  // does a name without one.
  const int32_t fixed = EnumSettings::CodeOf(name);
  // A second enumeration of the same short name is one without a code of its own.
  return fixed != 0 && std::ranges::count(tables_, fixed, &ScriptTable::enumCode) == 0 ? fixed : 0;
}

void ScriptRegistry::PushNativeError(lua_State* L, const std::exception& error) {
  ScriptState& state = ScriptState::Of(L);
  if (!state.shouldRecordNativeException || state.shouldRecordNativeException()) state.nativeCause_ = error.what();
  // Drops whatever the failed call left on the stack. Level 1 is the caller of the native
  // function, so the message starts with the script's position.
  lua_settop(L, 0);
  luaL_where(L, 1);
  lua_pushstring(L, error.what());
  lua_concat(L, 2);
}

int ScriptRegistry::CallOne(lua_State* L) {
  const auto& function = *static_cast<const Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
  const ScriptCallable& callable = function.candidates.front();
  // Only surplus arguments are refused here. Missing ones are left to the callable, and `accepts`
  // is not asked, as there is no other candidate.
  if (lua_gettop(L) > callable.arity) return luaL_error(L, "too many arguments to '%s'", function.name.c_str());
  return Protect(L, [&] { return callable.invoke(L, callable); });
}

int ScriptRegistry::CallOverloaded(lua_State* L) {
  const auto& function = *static_cast<const Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int count = lua_gettop(L);
  for (const ScriptCallable& callable : function.candidates) {
    // Order of registration decides when several candidates fit. One with arity 1 is passed over
    // for two arguments without its `accepts` being run.
    if (count <= callable.arity && callable.accepts(L)) return Protect(L, [&] { return callable.invoke(L, callable); });
  }
  // Called with a number and a string, the message ends in "takes (number, string)"; boxed objects
  // appear under their type's name.
  return luaL_error(L, "no form of '%s' takes (%s)", function.name.c_str(), DescribeArguments(L).c_str());
}

}  // namespace Engine
