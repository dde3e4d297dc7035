/*
 * Turns the calls of the typed builders into writes to Lua tables. An adder takes a value that the
 * registry or its caller has pushed and moves it off the stack into one of the tables a
 * ScriptTable refers to: members, statics, properties or the instances' metatable. Modules and
 * classes are opened through ScriptRegistry, which finds an existing entry before it makes one, so
 * several bindings can add to the same table.
 */
#include "platform/script/script_module.h"

#include <set>

#include "platform/script/script_box.h"
#include "platform/script/script_registry.h"

namespace Engine {
namespace {

/// Moves the value on top of the stack into a table, under the member's registered name.
void SetMember(ScriptRegistry& registry, int table, std::string_view name) {
  lua_State* L = registry.Lua();
  PushRef(L, table);
  registry.PushMemberName(name);
  // lua_rawset pops a key and a value, so it gets a copy: the stack is value, table, name, value,
  // and the last pop drops the table and the first value. Being raw, the write runs no __newindex.
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
  registry.MembersChanged();
}

/// Moves the value on top of the stack into the instances' metatable.
void SetMetamethod(lua_State* L, const ScriptTable& table, std::string_view name) {
  // The name skips PushMemberName, since Lua looks metamethods up by fixed names that a rename
  // would hide.
  PushRef(L, table.metatable);
  lua_insert(L, -2);
  lua_setfield(L, -2, std::string(name).c_str());
  lua_pop(L, 1);
}

// AddEnum stores this pointer in the callable, so one pair of native functions serves every
// enumeration.
const ScriptStack::PlainType& EnumOf(const ScriptCallable& callable) {
  return *callable.TargetAs<ScriptStack::PlainType*>();
}

int EnumToInt(lua_State* L, const ScriptCallable& self) {
  lua_pushinteger(L, ScriptStack::CheckEnum(L, 1, EnumOf(self)));
  return 1;
}

int IntToEnum(lua_State* L, const ScriptCallable& self) {
  ScriptStack::PushEnum(L, EnumOf(self), ScriptStack::CheckEnum(L, 1, EnumOf(self)));
  return 1;
}

/// Type names outlive the states that registered them.
std::string_view Keep(std::string_view name) {
  // The set is never destroyed and its nodes do not move as it grows, so a returned view stays
  // valid. A repeated name gives the first copy.
  static auto* names = new std::set<std::string, std::less<>>;
  return *names->emplace(name).first;
}

}  // namespace

lua_State* ScriptMembers::Lua() const { return registry_->Lua(); }

void ScriptMembers::AddFunction(std::string_view name, std::initializer_list<ScriptCallable> overloads) {
  // The overloads keep the name as registered, for error messages; only the table's key may be
  // renamed.
  registry_->PushFunction(name, overloads);
  AddConstant(name);
}

void ScriptMembers::AddProperty(std::string_view name, const ScriptCallable& get, const ScriptCallable& set) {
  registry_->PushProperty(name, get, set);
  SetMember(*registry_, table_->properties, name);
}

void ScriptMembers::AddStaticProperty(std::string_view name, const ScriptCallable& get, const ScriptCallable& set) {
  // The registry adds _G without InstallStaticAccess, which OpenClass runs for the tables it
  // makes. Throwing before the push leaves the stack as it was.
  if (table_ == &registry_->Globals()) throw std::logic_error("The global module cannot have properties");
  registry_->PushProperty(name, get, set);
  SetMember(*registry_, table_->statics, name);
}

void ScriptMembers::AddOperator(std::string_view metamethod, std::initializer_list<ScriptCallable> overloads) {
  registry_->PushFunction(metamethod, overloads);
  SetMetamethod(Lua(), *table_, metamethod);
}

void ScriptMembers::AddConstant(std::string_view name) { SetMember(*registry_, table_->table, name); }

void ScriptMembers::AddDelegate(std::string_view name) {
  PushRef(Lua(), registry_->delegateConstructor);
  AddConstant(name);
}

void ScriptMembers::SetCollected(bool collected) {
  collected ? lua_pushcfunction(Lua(), FinalizeBox) : lua_pushnil(Lua());
  SetMetamethod(Lua(), *table_, "__gc");
}

ScriptTable& ScriptMembers::OpenModule(std::string_view path) {
  ScriptTable* table = table_;
  for (size_t start = 0; start < path.size();) {
    // "UI.Fade" gives "UI" (0 to 2), then "Fade" (3 to 7), and start = 8 ends the loop. Without
    // the min, npos + 1 would wrap to 0 and start over.
    const size_t end = std::min(path.find('.', start), path.size());
    table = &registry_->Open(*table, path.substr(start, end - start));
    start = end + 1;
  }
  return *table;
}

ScriptModule& ScriptModule::Reserve(std::string_view path, bool enumeration) {
  ScriptTable& entry = OpenModule(path);
  // Without a dot, npos + 1 is 0 and the whole path is the short name.
  if (enumeration && entry.enumCode == 0) entry.enumCode = registry_->TakeEnumCode(path.substr(path.rfind('.') + 1));
  return *this;
}

ScriptTable& ScriptMembers::OpenClass(std::string_view name, const Type& type) {
  ScriptTable& table = registry_->OpenClass(*table_, name, &type);
  table.type = &type;
  return table;
}

ScriptTable& ScriptMembers::OpenClass(std::string_view name, ScriptStack::PlainType& type) {
  ScriptTable& table = registry_->OpenClass(*table_, name, &type);
  // True only the first time in this state, so a later alias neither renames the type nor restores
  // a finaliser that SetCollected(false) removed.
  if (!std::exchange(table.plainType, &type)) {
    type.name = Keep(name);
    ScriptMembers(*registry_, table).SetCollected(true);
  }
  return table;
}

void ScriptMembers::AddEnum(std::string_view name, ScriptStack::PlainType& type,
                            std::span<const std::pair<std::string_view, int32_t>> values) {
  ScriptMembers enumeration(*registry_, OpenClass(name, type));
  // A code taken by Reserve stays. It is settled before the values are pushed, because enumBoxes
  // files them by code plus value.
  if (enumeration.table_->enumCode == 0) enumeration.table_->enumCode = registry_->TakeEnumCode(name);
  enumeration.SetCollected(false);
  enumeration.AddFunction("ToInt", {ScriptCallable::Holding(&type, 1, EnumToInt)});
  enumeration.AddFunction("IntToEnum", {ScriptCallable::Holding(&type, 1, IntToEnum)});
  for (const auto& [key, value] : values) {
    ScriptStack::PushEnum(Lua(), type, value);
    enumeration.AddConstant(key);
  }
}

}  // namespace Engine
