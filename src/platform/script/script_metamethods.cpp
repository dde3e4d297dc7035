// How scripts reach members: the metatables of instances, and those of class and module tables.

#include "platform/script/script_box.h"
#include "platform/script/script_registry.h"

namespace Engine {
namespace {

// The upvalues of every closure here.
constexpr int kResolved = lua_upvalueindex(1);
constexpr int kOwner = lua_upvalueindex(2);

ScriptTable& Owner(lua_State* L) { return *static_cast<ScriptTable*>(lua_touserdata(L, kOwner)); }

const char* KeyText(lua_State* L) { return lua_isstring(L, 2) ? lua_tostring(L, 2) : luaL_typename(L, 2); }

/// Pushes what the key at index 2 names in the owner or its bases: a property, a plain member, or nil.
void PushMember(lua_State* L, int ScriptTable::*properties) {
  const ScriptRegistry& registry = ScriptRegistry::Of(L);
  for (const ScriptTable* table = &Owner(L); table; table = registry.BaseOf(*table)) {
    for (const int source : {table->*properties, table->table}) {
      PushRef(L, source);
      lua_pushvalue(L, 2);
      lua_rawget(L, -2);
      lua_remove(L, -2);
      if (!lua_isnil(L, -1)) return;
      lua_pop(L, 1);
    }
  }
  lua_pushnil(L);
}

/// The same for an instance, when the class's cache does not hold the name yet: a method or property found is kept
/// there. Gives the Lua type of what it pushed.
int ResolveInstanceMember(lua_State* L) {
  PushMember(L, &ScriptTable::properties);
  if (lua_isfunction(L, -1) || lua_islightuserdata(L, -1)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, kResolved);
    ScriptRegistry::Of(L).anyResolved = true;
  }
  return lua_type(L, -1);
}

/// The same through the cache. Every method that a script calls on an instance is looked up here: the cache look-up
/// is built into the callers, and only a name that the cache lacks costs a call.
[[gnu::always_inline]] inline int PushInstanceMember(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, kResolved);
  if (const int type = lua_type(L, -1); type != LUA_TNIL) return type;
  lua_pop(L, 1);
  return ResolveInstanceMember(L);
}

const ScriptProperty& PropertyOnTop(lua_State* L) { return *static_cast<ScriptProperty*>(lua_touserdata(L, -1)); }

/// Calls a property's accessor, on the instance at hand where it takes one that is there; anything else goes the way
/// of any call, which raises the error that fits. `fits` says that the accessor is known to take the box's object.
[[gnu::always_inline]] inline int Access(lua_State* L, const ScriptBox* box, const ScriptCallable& accessor,
                                         bool fits = false) {
  if (box && accessor.invokeOn && box->objectType && (fits || box->objectType->IsA(*accessor.receiverType))) {
    if (Object* self = box->handle.Resolve()) {
      return ScriptRegistry::Protect(L, [&] { return accessor.invokeOn(L, accessor, *self); });
    }
  }
  return ScriptRegistry::Protect(L, [&] { return accessor.invoke(L, accessor); });
}

int Read(lua_State* L, const ScriptProperty& property, const ScriptBox* box = nullptr) {
  if (!property.get.invoke) return luaL_error(L, "%s.%s is write-only", Owner(L).name.c_str(), property.name.c_str());
  return Access(L, box, property.get);
}

int Write(lua_State* L, const ScriptProperty& property, const ScriptBox* box = nullptr) {
  if (!property.set.invoke) return luaL_error(L, "%s.%s is read-only", Owner(L).name.c_str(), property.name.c_str());
  Access(L, box, property.set);
  return 0;
}

/// What the key at index 2 names, when instances of the class of the box at index 1 used it lately: a field read or
/// written or a method called in every frame then costs no table look-up. The box is that of index 1, or null.
[[gnu::always_inline]] inline const ScriptTable::RecentMember* RecentMember(lua_State* L, const ScriptBox* box) {
  if (!box || !box->scriptClass || lua_type(L, 2) != LUA_TSTRING) return nullptr;
  const char* name = lua_tolstring(L, 2, nullptr);
  const ScriptTable::RecentMember& recent = box->scriptClass->RecentSlot(name);
  return recent.name == name ? &recent : nullptr;
}

/// Pushes the member as PushInstanceMember does, and keeps a method or property found for the next time.
int PushAndRemember(lua_State* L, const ScriptBox* box) {
  const int type = PushInstanceMember(L);
  if ((type != LUA_TLIGHTUSERDATA && type != LUA_TFUNCTION) || !box || box->scriptClass != &Owner(L) ||
      lua_type(L, 2) != LUA_TSTRING) {
    return type;
  }
  const char* name = lua_tolstring(L, 2, nullptr);
  ScriptTable& owner = *box->scriptClass;
  ScriptTable::RecentMember& recent = owner.RecentSlot(name);
  luaL_unref(L, LUA_REGISTRYINDEX, recent.function);
  recent = {name};
  if (type == LUA_TLIGHTUSERDATA) {
    recent.property = &PropertyOnTop(L);
    const ScriptCallable& get = recent.property->get;
    // Every instance's object is of the class's type or one derived from it.
    recent.readsOnInstance = get.invokeOn && owner.type && owner.type->IsA(*get.receiverType);
  } else {
    lua_pushvalue(L, -1);
    recent.function = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  return type;
}

int IndexInstance(lua_State* L) {
  const ScriptBox* box = ScriptBox::At(L, 1);
  if (const ScriptTable::RecentMember* recent = RecentMember(L, box)) {
    if (recent->readsOnInstance) return Access(L, box, recent->property->get, true);
    if (recent->property) return Read(L, *recent->property, box);
    PushRef(L, recent->function);
    return 1;
  }
  return PushAndRemember(L, box) == LUA_TLIGHTUSERDATA ? Read(L, PropertyOnTop(L), box) : 1;
}

int AssignInstance(lua_State* L) {
  const ScriptBox* box = ScriptBox::At(L, 1);
  const ScriptTable::RecentMember* recent = RecentMember(L, box);
  const ScriptProperty* property = recent ? recent->property : nullptr;
  if (!recent && PushAndRemember(L, box) == LUA_TLIGHTUSERDATA) property = &PropertyOnTop(L);
  if (!property) return luaL_error(L, "%s has no property '%s'", Owner(L).name.c_str(), KeyText(L));
  lua_settop(L, 3);
  lua_remove(L, 2);
  return Write(L, *property, box);
}

int InstanceToText(lua_State* L) {
  const ScriptBox* box = ScriptBox::At(L, 1);
  std::string text = Owner(L).name;
  if (box && box->kind == ScriptBox::Kind::Object) {
    const Object* object = box->handle.Resolve();
    text =
        object ? fmt::format("{} ({})", object->Name(), box->TypeName()) : fmt::format("destroyed {}", box->TypeName());
  } else if (box && box->kind == ScriptBox::Kind::Enum) {
    text = std::to_string(box->enumValue);
    PushRef(L, Owner(L).table);
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
      if (lua_rawequal(L, 1, -1) && lua_type(L, -2) == LUA_TSTRING) text = lua_tostring(L, -2);
    }
  }
  ScriptStack::PushText(L, text);
  return 1;
}

int IndexStatic(lua_State* L) {
  PushMember(L, &ScriptTable::statics);
  if (!lua_islightuserdata(L, -1)) return 1;
  const ScriptProperty& property = PropertyOnTop(L);
  lua_settop(L, 0);
  return Read(L, property);
}

/// Scripts may add members of their own to a class, and its instances then have them too.
int AssignStatic(lua_State* L) {
  PushMember(L, &ScriptTable::statics);
  if (lua_islightuserdata(L, -1)) {
    const ScriptProperty& property = PropertyOnTop(L);
    lua_settop(L, 3);
    lua_replace(L, 1);
    lua_settop(L, 1);
    return Write(L, property);
  }
  lua_settop(L, 3);
  lua_rawset(L, 1);
  ScriptRegistry::Of(L).MembersChanged();
  return 0;
}

int Construct(lua_State* L) {
  ScriptRegistry& registry = ScriptRegistry::Of(L);
  registry.PushMemberName("New");
  lua_xmove(registry.Lua(), L, 1);
  lua_rawget(L, 1);
  if (lua_isnil(L, -1)) return luaL_error(L, "%s has no constructor", Owner(L).name.c_str());
  lua_replace(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

void SetMetamethod(lua_State* L, ScriptTable& owner, const char* name, lua_CFunction function) {
  PushRef(L, owner.resolved);
  lua_pushlightuserdata(L, &owner);
  lua_pushcclosure(L, function, 2);
  lua_setfield(L, -2, name);
}

/// Keeps getmetatable from handing out the metamethods, which trust their arguments.
void HideMetatable(lua_State* L, const ScriptTable& owner) {
  PushRef(L, owner.table);
  lua_setfield(L, -2, "__metatable");
}

}  // namespace

void InstallStaticAccess(lua_State* L, ScriptTable& table) {
  PushRef(L, table.table);
  lua_createtable(L, 0, 4);
  SetMetamethod(L, table, "__index", IndexStatic);
  SetMetamethod(L, table, "__newindex", AssignStatic);
  SetMetamethod(L, table, "__call", Construct);
  HideMetatable(L, table);
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

void InstallInstanceAccess(lua_State* L, ScriptTable& table) {
  // Room for the usual metamethods from the start, so that __index, set first, keeps the place its hash gives it and
  // is found at the first step whenever an instance's member is.
  lua_createtable(L, 0, 8);
  SetMetamethod(L, table, "__index", IndexInstance);
  SetMetamethod(L, table, "__newindex", AssignInstance);
  SetMetamethod(L, table, "__tostring", InstanceToText);
  HideMetatable(L, table);
  table.metatable = luaL_ref(L, LUA_REGISTRYINDEX);
}

int FinalizeBox(lua_State* L) {
  ScriptBox* box = ScriptBox::At(L, 1);
  if (!box) return 0;
  box->pointer = nullptr;  // A script's own finaliser may still get hold of it.
  if (auto* destruct = std::exchange(box->destruct, nullptr)) destruct(box->Payload());
  return 0;
}

}  // namespace Engine
