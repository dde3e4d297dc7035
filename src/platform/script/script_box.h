#pragma once

#include <lua.hpp>

#include "platform/script/script_stack.h"

namespace Engine {

struct ScriptTable;

/// The head of every userdata that the binding makes. What the script owns, if anything, lies right behind it.
struct ScriptBox {
  enum class Kind : uint32_t { Object, Enum, Owned, Shared, Borrowed };
  static constexpr uint32_t kMagic = 0x786F6251;

  uint32_t magic = kMagic;
  Kind kind;
  /// The object; or, for a borrowed part, the object that it lives and dies with.
  Handle handle;
  const Type* objectType = nullptr;
  const ScriptStack::PlainType* plainType = nullptr;
  union {
    void* pointer = nullptr;
    int32_t enumValue;
  };
  void (*destruct)(void*) = nullptr;
  /// The class whose metatable the value has.
  ScriptTable* scriptClass = nullptr;

  void* Payload() { return this + 1; }
  std::string_view TypeName() const { return objectType ? objectType->name : plainType->name; }

  /// Null for any other value. Scripts cannot fill a userdata, so they cannot forge the mark.
  ///
  /// The box found last needs no second look until its memory is given back: a method call meets its instance once in
  /// the __index and again as the method's first argument, and a loop over one instance meets it every time. (No light
  /// userdata holds the address of a script's own memory.)
  static ScriptBox* At(lua_State* L, int index) {
    auto* box = static_cast<ScriptBox*>(lua_touserdata(L, index));
    if (box == lastFound) return box;
    if (!box || lua_objlen(L, index) < sizeof(ScriptBox) || box->magic != kMagic) return nullptr;
    return lastFound = box;
  }

  /// Told of every block of memory that a script state frees or moves.
  static void Forget(const void* block, size_t size) {
    if (reinterpret_cast<uintptr_t>(lastFound) - reinterpret_cast<uintptr_t>(block) < size) lastFound = nullptr;
  }

 private:
  // Script states live on the main thread only.
  static inline ScriptBox* lastFound = nullptr;
};

}  // namespace Engine
