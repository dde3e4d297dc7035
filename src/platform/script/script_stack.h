#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/objects/object.h"

struct lua_State;

/// The untyped half of the script binding: what the templates of script_convert.h are made of. Binding code rarely
/// needs it. The Check functions raise a script error that names the argument and what it should have been.
namespace Engine::ScriptStack {

/// The script's view of a class or enumeration that is no Object. Filled in when it is registered.
struct PlainType {
  std::string_view name = "an unregistered type";
  const PlainType* base = nullptr;
  void* (*toBase)(void*) = nullptr;
};

template <class T>
inline PlainType plainType;

int Top(lua_State* L);
void Pop(lua_State* L, int count = 1);

bool IsNil(lua_State* L, int index);  ///< Also true for an argument that was left out.
bool IsBool(lua_State* L, int index);
bool IsNumber(lua_State* L, int index);
bool IsText(lua_State* L, int index);
bool IsTable(lua_State* L, int index);
bool IsFunction(lua_State* L, int index);
bool IsObject(lua_State* L, int index, const Type& type);
bool IsPlain(lua_State* L, int index, const PlainType& type);
bool IsEnum(lua_State* L, int index, const PlainType& type);
bool IsType(lua_State* L, int index);

bool CheckBool(lua_State* L, int index);
double CheckNumber(lua_State* L, int index);
/// Drops the fraction. A number outside the range is an error.
double CheckInteger(lua_State* L, int index, double least, double most);
/// Also takes a number, and nil as the empty text.
std::string_view CheckText(lua_State* L, int index);
void CheckFunction(lua_State* L, int index);
/// Never null: nil and a destroyed object are errors.
Object* CheckObject(lua_State* L, int index, const Type& type);
void* CheckPlain(lua_State* L, int index, const PlainType& type);
std::shared_ptr<void> CheckShared(lua_State* L, int index, const PlainType& type);
/// Takes one of the enumeration's values or a bare number.
int32_t CheckEnum(lua_State* L, int index, const PlainType& type);
const Type& CheckType(lua_State* L, int index);
/// The length of a table used as a list.
int CheckList(lua_State* L, int index);

/// The handle behind a script's object, dead or alive; the empty handle for anything else.
Handle ToHandle(lua_State* L, int index);
/// Makes that script value read as destroyed, whatever becomes of its object.
void DropObject(lua_State* L, int index);

void PushNil(lua_State* L);
void PushBool(lua_State* L, bool value);
void PushNumber(lua_State* L, double value);
void PushText(lua_State* L, std::string_view text);
/// One life of an object is always the same script value. Null is nil.
void PushObject(lua_State* L, const Object* object);
/// An enumeration that is not registered crosses as its bare value, and its native name goes to the error log.
void PushEnum(lua_State* L, const PlainType& type, int32_t value, std::string_view nativeName = {});
void PushType(lua_State* L, const Type& type);
/// The script owns `size` bytes, which `construct` fills from `source` and `destruct`, if any, ends.
void PushOwned(lua_State* L, const PlainType& type, size_t size, const void* source,
               void (*construct)(void*, const void*), void (*destruct)(void*));
void PushShared(lua_State* L, const PlainType& type, std::shared_ptr<void> value);
/// Refers to something that outlives the script state.
void PushBorrowed(lua_State* L, const PlainType& type, void* value);
/// Refers to a part of the value at `ownerIndex`, and is stale when that is.
void PushPart(lua_State* L, const PlainType& type, void* part, int ownerIndex);

void PushList(lua_State* L, int size);
/// Lists count from 1. SetItem takes the value off the top and expects the list beneath it.
void PushItem(lua_State* L, int listIndex, int position);
void SetItem(lua_State* L, int position);
/// The same for an entry under a name.
void SetField(lua_State* L, std::string_view name);

}  // namespace Engine::ScriptStack
