/*
 * Carries values across the Lua stack in both directions. Native values travel as ScriptBox
 * userdata: the Push functions wrap them, the Is functions look at a slot without raising an
 * error, and the Check functions unwrap it or raise one. Objects, shared and borrowed addresses
 * and enumeration values go through cache tables of the ScriptRegistry, so that pushing the same
 * thing again can find its earlier box. A box keeps its type after its target is gone, which is
 * how a destroyed value is told from one of the wrong type.
 */
#include "platform/script/script_stack.h"

#include <cmath>

#include "platform/objects/log.h"
#include "platform/script/enum_settings.h"
#include "platform/script/script_box.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_state.h"

namespace Engine::ScriptStack {
namespace {

using Kind = ScriptBox::Kind;
using SharedValue = std::shared_ptr<void>;

// The message goes through "%s" so that a percent sign in it is not read as a format. luaL_error
// does not come back, but its declaration does not say so; the abort is there to satisfy
// [[noreturn]].
[[noreturn]] void Raise(lua_State* L, const std::string& message) {
  luaL_error(L, "%s", message.c_str());
  std::abort();
}

[[noreturn]] void RaiseBadArgument(lua_State* L, int index, const std::string& fault) {
  luaL_argerror(L, index, fault.c_str());
  std::abort();
}

// Names a box by its registered type, where Lua itself would only say "userdata".
[[noreturn]] void RaiseWrongType(lua_State* L, int index, std::string_view expected) {
  const ScriptBox* box = ScriptBox::At(L, index);
  RaiseBadArgument(L, index,
                   fmt::format("{} expected, got {}", expected, box ? box->TypeName() : luaL_typename(L, index)));
}

[[noreturn]] void RaiseStale(lua_State* L, const ScriptBox& box) {
  Raise(L, fmt::format("attempt to use a destroyed {}", box.TypeName()));
}

// Header and payload share one userdata block. The payload bytes are still raw on return, so the
// caller has to construct in them before it sets `destruct`. A missing class raises before
// anything is pushed.
ScriptBox& PushBox(lua_State* L, const ScriptBox& head, ScriptTable* scriptClass, size_t payloadSize = 0) {
  if (!scriptClass) Raise(L, fmt::format("{} is not registered with the scripts", head.TypeName()));
  auto* box = new (lua_newuserdata(L, sizeof(ScriptBox) + payloadSize)) ScriptBox(head);
  box->scriptClass = scriptClass;
  PushRef(L, scriptClass->metatable);
  lua_setmetatable(L, -2);
  return *box;
}

ScriptBox& PushPlainBox(lua_State* L, Kind kind, const PlainType& type, size_t payloadSize = 0) {
  return PushBox(L, {.kind = kind, .plainType = &type}, ScriptRegistry::Of(L).NearestClass(&type), payloadSize);
}

/// Pushes the box that a cache holds under the key on top of the stack, in the key's place. If there is none that
/// `fits`, `push` makes a new one for the cache.
template <class Fits, class Push>
void PushCached(lua_State* L, int cache, Fits fits, Push push) {
  // The stack goes from [key] to [key, cache, box]. The box then replaces the key and the cache is
  // popped, which leaves [box]. `push` must add exactly one value, because the relative indexes
  // count on it.
  PushRef(L, cache);
  lua_pushvalue(L, -2);
  lua_rawget(L, -2);
  // A missing entry is nil, for which lua_touserdata gives null, so it takes the same path as a
  // box that does not fit. The new box overwrites the old entry.
  if (const auto* box = static_cast<ScriptBox*>(lua_touserdata(L, -1)); !box || !fits(*box)) {
    lua_pop(L, 1);
    push();
    lua_pushvalue(L, -3);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_replace(L, -3);
  lua_pop(L, 1);
}

// An address alone does not identify a value: a struct and its first member share one, and memory
// is used again. So a cached box must also match in kind and type, and still have its pointer.
template <class Push>
void PushByAddress(lua_State* L, Kind kind, const PlainType& type, void* address, Push push) {
  if (!address) return lua_pushnil(L);
  lua_pushlightuserdata(L, address);
  const auto fits = [&](const ScriptBox& box) { return box.kind == kind && box.plainType == &type && box.pointer; };
  PushCached(L, ScriptRegistry::Of(L).pointerBoxes, fits, push);
}

}  // namespace

int Top(lua_State* L) { return lua_gettop(L); }
void Pop(lua_State* L, int count) { lua_pop(L, count); }

bool IsNil(lua_State* L, int index) { return lua_isnoneornil(L, index); }
bool IsBool(lua_State* L, int index) { return lua_isboolean(L, index); }
// Compares the type itself, since lua_isnumber would also accept a text such as "12". IsText does
// so for the opposite reason: lua_isstring accepts numbers.
bool IsNumber(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
bool IsText(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
bool IsTable(lua_State* L, int index) { return lua_istable(L, index); }
bool IsFunction(lua_State* L, int index) { return lua_isfunction(L, index); }

// Looks at the type only, so a destroyed object still passes here and fails later in CheckObject.
bool IsObject(lua_State* L, int index, const Type& type) {
  const ScriptBox* box = ScriptBox::At(L, index);
  return box && box->objectType && box->objectType->IsA(type);
}

// Walks from the box's own type through its bases. It ends at `type`, or at null when the chain
// runs out.
bool IsPlain(lua_State* L, int index, const PlainType& type) {
  const ScriptBox* box = ScriptBox::At(L, index);
  const PlainType* own = box ? box->plainType : nullptr;
  while (own && own != &type) own = own->base;
  return own != nullptr;
}

bool IsEnum(lua_State* L, int index, const PlainType& type) { return IsNumber(L, index) || IsPlain(L, index, type); }

bool IsType(lua_State* L, int index) {
  const ScriptTable* table = ScriptRegistry::Of(L).TableAt(L, index);
  return table && table->type;
}

// An explicit nil counts as false, but an argument that was left out is neither boolean nor nil to
// Lua and raises the error.
bool CheckBool(lua_State* L, int index) {
  if (!lua_isboolean(L, index) && !lua_isnil(L, index)) RaiseWrongType(L, index, "boolean");
  return lua_toboolean(L, index);
}

double CheckNumber(lua_State* L, int index) {
  const double value = lua_tonumber(L, index);
  // lua_tonumber gives 0 for a value it cannot convert, so only a zero needs the second test.
  // Texts that read as numbers are converted too.
  if (value != 0 || lua_isnumber(L, index)) return value;
  const ScriptBox* box = ScriptBox::At(L, index);
  if (!box || box->kind != Kind::Enum) RaiseWrongType(L, index, "number");
  // Accepts a value of whichever enumeration; CheckEnum compares the type before it comes here.
  return box->enumValue;
}

double CheckInteger(lua_State* L, int index, double least, double most) {
  // Truncation comes before the range test, so 255.9 passes a limit of 255 and -0.5 passes a least
  // of 0.
  const double value = std::trunc(CheckNumber(L, index));
  // Written as a negation so that NaN, for which both comparisons are false, is refused.
  if (!(value >= least && value <= most)) RaiseBadArgument(L, index, fmt::format("{} is out of range", value));
  return value;
}

// The view points into Lua's own string, so the value has to stay on the stack while the view is
// in use. A number in the slot is turned into a string in place.
std::string_view CheckText(lua_State* L, int index) {
  size_t size = 0;
  if (const char* text = lua_tolstring(L, index, &size)) return {text, size};
  if (!lua_isnil(L, index)) RaiseWrongType(L, index, "string");
  return "";
}

void CheckFunction(lua_State* L, int index) {
  if (!lua_isfunction(L, index)) RaiseWrongType(L, index, "function");
}

Object* CheckObject(lua_State* L, int index, const Type& type) {
  const ScriptBox* box = ScriptBox::At(L, index);
  if (!box || !box->objectType || !box->objectType->IsA(type)) RaiseWrongType(L, index, type.name);
  Object* object = box->handle.Resolve();
  if (!object) RaiseStale(L, *box);
  return object;
}

void* CheckPlain(lua_State* L, int index, const PlainType& type) {
  const ScriptBox* box = ScriptBox::At(L, index);
  if (!box || !box->plainType) RaiseWrongType(L, index, type.name);
  void* pointer = box->pointer;
  // A base may lie at another address than the derived value, so the pointer is converted at each
  // step up. Reaching a type without a base means that `type` is not among the ancestors.
  for (const PlainType* own = box->plainType; own != &type; own = own->base) {
    if (!own->base) RaiseWrongType(L, index, type.name);
    pointer = own->toBase(pointer);
  }
  // A handle index other than 0 ties the box to an object, as PushPart does, and the pointer is
  // good only while that object resolves.
  if (!pointer || (box->handle.index != 0 && !box->handle.Resolve())) RaiseStale(L, *box);
  return pointer;
}

SharedValue CheckShared(lua_State* L, int index, const PlainType& type) {
  void* pointer = CheckPlain(L, index, type);
  ScriptBox& box = *ScriptBox::At(L, index);
  // Only a Shared box has a shared_ptr in its payload, so the kind must be known before the cast.
  if (box.kind != Kind::Shared) RaiseBadArgument(L, index, fmt::format("this {} cannot be shared", type.name));
  // The result shares ownership with the box's pointer but points at the `type` part that
  // CheckPlain found.
  return {*static_cast<SharedValue*>(box.Payload()), pointer};
}

int32_t CheckEnum(lua_State* L, int index, const PlainType& type) {
  if (!IsEnum(L, index, type)) RaiseWrongType(L, index, type.name);
  return static_cast<int32_t>(CheckInteger(L, index, INT32_MIN, INT32_MAX));
}

const Type& CheckType(lua_State* L, int index) {
  if (!IsType(L, index)) RaiseWrongType(L, index, "class");
  return *ScriptRegistry::Of(L).TableAt(L, index)->type;
}

int CheckList(lua_State* L, int index) {
  if (!lua_istable(L, index)) RaiseWrongType(L, index, "table");
  // A list with nil in the middle may report a shorter length, since Lua only promises some
  // border.
  return static_cast<int>(lua_objlen(L, index));
}

Handle ToHandle(lua_State* L, int index) {
  const ScriptBox* box = ScriptBox::At(L, index);
  return box && box->kind == Kind::Object ? box->handle : Handle{};
}

void DropObject(lua_State* L, int index) {
  // The object type stays in the box, so later use reports a destroyed object and not a wrong
  // type.
  if (ScriptBox* box = ScriptBox::At(L, index); box && box->kind == Kind::Object) box->handle = {};
}

void PushNil(lua_State* L) { lua_pushnil(L); }
void PushBool(lua_State* L, bool value) { lua_pushboolean(L, value); }
void PushNumber(lua_State* L, double value) { lua_pushnumber(L, value); }
void PushText(lua_State* L, std::string_view text) { lua_pushlstring(L, text.empty() ? "" : text.data(), text.size()); }

void PushObject(lua_State* L, const Object* object) {
  if (!object || !object->GetHandle().Resolve()) return lua_pushnil(L);
  const Handle handle = object->GetHandle();
  const ScriptRegistry& registry = ScriptRegistry::Of(L);
  // The key is the handle's index alone, while the cached box must match the whole handle. A box
  // from another life under that index, or one that was dropped, is therefore replaced.
  lua_pushinteger(L, handle.index);
  PushCached(
      L, registry.objectBoxes, [&](const ScriptBox& box) { return box.handle == handle; },
      [&] {
        const Type& type = object->GetType();
        PushBox(L, {.kind = Kind::Object, .handle = handle, .objectType = &type}, registry.NearestClass(&type));
      });
}

void PushEnum(lua_State* L, const PlainType& type, int32_t value, std::string_view nativeName) {
  const ScriptRegistry& registry = ScriptRegistry::Of(L);
  const ScriptTable* table = registry.ClassOf(&type);
  if (!table) {
    ScriptState::Of(L).WriteLog(LogType::Error, fmt::format("无法获取枚举对应的key,请尝试重新导出Lua! {}",
                                                            nativeName.empty() ? type.name : nativeName));
  }
  // The limit keeps enumCode + value below enumCode + EnumValueInterval. Values outside it,
  // negative ones included, cross as plain integers.
  if (!table || value < 0 || value >= EnumSettings::EnumValueInterval) return lua_pushinteger(L, value);
  // One object for each value, kept by type: enumerations without a code of their own share the integers from 0.
  PushRef(L, registry.enumBoxes);
  lua_pushlightuserdata(L, const_cast<PlainType*>(&type));
  lua_rawget(L, -2);
  // The first value of a type creates its inner table, which is stored under the type's address
  // and stays on the stack above enumBoxes.
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, const_cast<PlainType*>(&type));
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  // With an enumCode of 3000, value 2 is kept under 3002.
  const int integer = table->enumCode + value;
  lua_rawgeti(L, -1, integer);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    PushPlainBox(L, Kind::Enum, type).enumValue = value;
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, integer);
  }
  lua_replace(L, -3);
  lua_pop(L, 1);
}

void PushType(lua_State* L, const Type& type) {
  const ScriptTable* table = ScriptRegistry::Of(L).NearestClass(&type);
  table ? PushRef(L, table->table) : lua_pushnil(L);
}

void PushOwned(lua_State* L, const PlainType& type, size_t size, const void* source,
               void (*construct)(void*, const void*), void (*destruct)(void*)) {
  ScriptBox& box = PushPlainBox(L, Kind::Owned, type, size);
  // The order matters: if `construct` throws, `destruct` is not set yet and cannot run on unfilled
  // bytes.
  construct(box.Payload(), source);
  box.pointer = box.Payload();
  box.destruct = destruct;
}

void PushShared(lua_State* L, const PlainType& type, SharedValue value) {
  // The address is read before the callback can move `value` away. If a fitting box exists, the
  // callback does not run and the new share is simply dropped.
  PushByAddress(L, Kind::Shared, type, value.get(), [&] {
    ScriptBox& box = PushPlainBox(L, Kind::Shared, type, sizeof(SharedValue));
    box.pointer = (new (box.Payload()) SharedValue(std::move(value)))->get();
    box.destruct = [](void* payload) { static_cast<SharedValue*>(payload)->~SharedValue(); };
  });
}

void PushBorrowed(lua_State* L, const PlainType& type, void* value) {
  PushByAddress(L, Kind::Borrowed, type, value, [&] { PushPlainBox(L, Kind::Borrowed, type).pointer = value; });
}

void PushPart(lua_State* L, const PlainType& type, void* part, int ownerIndex) {
  // `ownerIndex` must hold a box and must be absolute: the pushes below would shift what a
  // negative index means.
  const ScriptBox& owner = *ScriptBox::At(L, ownerIndex);
  ScriptBox& box = PushPlainBox(L, Kind::Borrowed, type);
  box.pointer = part;
  // For a part of an object, the copied handle is what makes CheckPlain see it as stale once the
  // object is gone.
  box.handle = owner.handle;
  if (owner.kind == Kind::Object) return;

  // The owner is the script's own, so the part keeps it from being collected.
  PushList(L, 1);
  lua_pushvalue(L, ownerIndex);
  SetItem(L, 1);
  // Lua marks a userdata's environment along with it. The environment has to be a table, hence the
  // list of one item around the owner.
  lua_setfenv(L, -2);
}

void PushList(lua_State* L, int size) {
  luaL_checkstack(L, LUA_MINSTACK, "tables nest too deep");  // Its items may be lists again.
  lua_createtable(L, size, 0);
}

void PushItem(lua_State* L, int listIndex, int position) { lua_rawgeti(L, listIndex, position); }
void SetItem(lua_State* L, int position) { lua_rawseti(L, -2, position); }

void SetField(lua_State* L, std::string_view name) {
  PushText(L, name);
  // Puts the name beneath the value, the order that lua_rawset expects.
  lua_insert(L, -2);
  lua_rawset(L, -3);
}

}  // namespace Engine::ScriptStack
