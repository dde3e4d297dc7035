#pragma once

#include <limits>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io/bytes.h"
#include "platform/script/script_stack.h"
#include "platform/script/script_value.h"

namespace Engine {

template <class T>
concept EngineObject = std::is_base_of_v<Object, T>;

/// How a C++ type crosses to and from the scripts. `Is` chooses between overloads, `Get` reads an argument or raises a
/// script error, and `Push` leaves one value on the stack. Specialise it to teach the binding another type.
///
/// This primary form is for registered classes that are no Object. An argument refers to the script's value in place;
/// a result is a copy that the script owns.
template <class T>
struct ScriptConvert {
  static_assert(std::is_class_v<T>, "This type cannot cross to the scripts");

  static bool Is(lua_State* L, int index) { return ScriptStack::IsPlain(L, index, ScriptStack::plainType<T>); }
  static T& Get(lua_State* L, int index) {
    return *static_cast<T*>(ScriptStack::CheckPlain(L, index, ScriptStack::plainType<T>));
  }
  static void Push(lua_State* L, const T& value) {
    static_assert(alignof(T) <= alignof(double));
    void (*destruct)(void*) = nullptr;
    if constexpr (!std::is_trivially_destructible_v<T>) destruct = [](void* at) { static_cast<T*>(at)->~T(); };
    const auto construct = [](void* at, const void* from) { new (at) T(*static_cast<const T*>(from)); };
    ScriptStack::PushOwned(L, ScriptStack::plainType<T>, sizeof(T), &value, construct, destruct);
  }
};

template <class T>
using ScriptConvertOf = ScriptConvert<std::remove_cvref_t<std::decay_t<const T>>>;

template <class T>
void PushToScript(lua_State* L, const T& value) {
  ScriptConvertOf<T>::Push(L, value);
}

template <>
struct ScriptConvert<bool> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsBool(L, index); }
  static bool Get(lua_State* L, int index) { return ScriptStack::CheckBool(L, index); }
  static void Push(lua_State* L, bool value) { ScriptStack::PushBool(L, value); }
};

template <class T>
requires std::is_arithmetic_v<T>
struct ScriptConvert<T> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsNumber(L, index); }
  static T Get(lua_State* L, int index) {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(ScriptStack::CheckNumber(L, index));
    } else {
      // The low bits of a 64-bit limit are cleared so that it does not round up, out of range, as a double.
      constexpr T kMost = sizeof(T) == 8 ? std::numeric_limits<T>::max() / 4096 * 4096 : std::numeric_limits<T>::max();
      return static_cast<T>(ScriptStack::CheckInteger(L, index, std::numeric_limits<T>::min(), kMost));
    }
  }
  static void Push(lua_State* L, T value) { ScriptStack::PushNumber(L, static_cast<double>(value)); }
};

/// The unqualified name of a type, as the compiler spells it.
template <class T>
constexpr std::string_view NativeTypeName() {
  const std::string_view function = __PRETTY_FUNCTION__;
  const size_t start = function.find("T = ") + 4;
  const std::string_view name = function.substr(start, function.find_first_of(";]", start) - start);
  return name.substr(name.rfind("::") == name.npos ? 0 : name.rfind("::") + 2);
}

/// An enumeration that is not registered crosses as a number.
template <class T>
requires std::is_enum_v<T>
struct ScriptConvert<T> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsEnum(L, index, ScriptStack::plainType<T>); }
  static T Get(lua_State* L, int index) {
    return static_cast<T>(ScriptStack::CheckEnum(L, index, ScriptStack::plainType<T>));
  }
  static void Push(lua_State* L, T value) {
    ScriptStack::PushEnum(L, ScriptStack::plainType<T>, static_cast<int32_t>(value), NativeTypeName<T>());
  }
};

/// Texts are byte strings: they may hold zeros.
template <>
struct ScriptConvert<std::string_view> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsText(L, index); }
  static std::string_view Get(lua_State* L, int index) { return ScriptStack::CheckText(L, index); }
  static void Push(lua_State* L, std::string_view value) { ScriptStack::PushText(L, value); }
};
template <>
struct ScriptConvert<const char*> : ScriptConvert<std::string_view> {};
template <>
struct ScriptConvert<std::string> : ScriptConvert<std::string_view> {
  static std::string Get(lua_State* L, int index) { return std::string(ScriptStack::CheckText(L, index)); }
};
template <>
struct ScriptConvert<ByteSpan> : ScriptConvert<std::string_view> {
  static ByteSpan Get(lua_State* L, int index) { return AsBytes(ScriptStack::CheckText(L, index)); }
  static void Push(lua_State* L, ByteSpan value) { ScriptStack::PushText(L, AsText(value)); }
};
template <>
struct ScriptConvert<Bytes> : ScriptConvert<ByteSpan> {
  static Bytes Get(lua_State* L, int index) { return ToBytes(ScriptStack::CheckText(L, index)); }
};

template <>
struct ScriptConvert<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { ScriptStack::PushNil(L); }
};

template <>
struct ScriptConvert<ScriptValue> {
  static bool Is(lua_State*, int) { return true; }
  static ScriptValue Get(lua_State* L, int index) { return {L, index}; }
  static void Push(lua_State* L, const ScriptValue& value) { value.Push(L); }
};

/// Scripts name a type by its class: `object:GetComponent(Engine.Camera)`.
template <>
struct ScriptConvert<Type> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsType(L, index); }
  static const Type& Get(lua_State* L, int index) { return ScriptStack::CheckType(L, index); }
  static void Push(lua_State* L, const Type& type) { ScriptStack::PushType(L, type); }
};

/// A reference parameter refuses nil; a pointer or a Ref takes it. All three refuse a destroyed object.
template <EngineObject T>
struct ScriptConvert<T> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsObject(L, index, T::kType); }
  static T& Get(lua_State* L, int index) { return *static_cast<T*>(ScriptStack::CheckObject(L, index, T::kType)); }
  static void Push(lua_State* L, const T& object) { ScriptStack::PushObject(L, &object); }
};

/// As a result, a pointer to something that is no Object is copied like the thing itself. See Borrowed.
template <class T>
struct ScriptConvert<T*> {
  using Target = ScriptConvert<std::remove_const_t<T>>;

  static bool Is(lua_State* L, int index) { return ScriptStack::IsNil(L, index) || Target::Is(L, index); }
  static T* Get(lua_State* L, int index) { return ScriptStack::IsNil(L, index) ? nullptr : &Target::Get(L, index); }
  static void Push(lua_State* L, T* value) { value ? Target::Push(L, *value) : ScriptStack::PushNil(L); }
};

template <class T>
struct ScriptConvert<Ref<T>> : ScriptConvert<T*> {
  static void Push(lua_State* L, Ref<T> value) { ScriptStack::PushObject(L, value.GetHandle().Resolve()); }
};

/// The script shares ownership. One target is always the same script value.
template <class T>
struct ScriptConvert<std::shared_ptr<T>> : ScriptConvert<T*> {
  static_assert(!EngineObject<T>, "Objects cross by handle");

  static std::shared_ptr<T> Get(lua_State* L, int index) {
    if (ScriptStack::IsNil(L, index)) return nullptr;
    return std::static_pointer_cast<T>(ScriptStack::CheckShared(L, index, ScriptStack::plainType<T>));
  }
  static void Push(lua_State* L, const std::shared_ptr<T>& value) {
    ScriptStack::PushShared(L, ScriptStack::plainType<T>, value);
  }
};

/// Hands the scripts something that is no Object without copying it. It must outlive the script state.
template <class T>
struct Borrowed {
  T* value;
};
template <class T>
struct ScriptConvert<Borrowed<T>> {
  static void Push(lua_State* L, Borrowed<T> borrowed) {
    ScriptStack::PushBorrowed(L, ScriptStack::plainType<T>, borrowed.value);
  }
};

/// An argument that may be left out, or a result that may be nil.
template <class T>
struct ScriptConvert<std::optional<T>> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsNil(L, index) || ScriptConvert<T>::Is(L, index); }
  static std::optional<T> Get(lua_State* L, int index) {
    if (ScriptStack::IsNil(L, index)) return std::nullopt;
    return ScriptConvert<T>::Get(L, index);
  }
  static void Push(lua_State* L, const std::optional<T>& value) {
    value ? PushToScript(L, *value) : ScriptStack::PushNil(L);
  }
};

/// A table that counts from 1, copied each way.
template <class T>
struct ScriptConvert<std::vector<T>> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsTable(L, index); }
  static std::vector<T> Get(lua_State* L, int index) {
    std::vector<T> values;
    for (int position = 1, size = ScriptStack::CheckList(L, index); position <= size; ++position) {
      ScriptStack::PushItem(L, index, position);
      values.push_back(ScriptConvert<T>::Get(L, ScriptStack::Top(L)));
      ScriptStack::Pop(L);
    }
    return values;
  }
  static void Push(lua_State* L, const std::vector<T>& values) {
    ScriptStack::PushList(L, static_cast<int>(values.size()));
    int position = 0;
    for (const T& value : values) {
      PushToScript(L, value);
      ScriptStack::SetItem(L, ++position);
    }
  }
};

/// A function's result as script values: none for void, and several for a tuple or a pair.
template <class R>
struct ScriptResults {
  static constexpr int kCount = 1;
  static void Push(lua_State* L, const R& value) { PushToScript(L, value); }
  static R Get(lua_State* L, int first) { return ScriptConvert<R>::Get(L, first); }
};
template <class... Ts>
struct ScriptResults<std::tuple<Ts...>> {
  static constexpr int kCount = sizeof...(Ts);
  static void Push(lua_State* L, const std::tuple<Ts...>& values) {
    std::apply([L](const auto&... value) { (PushToScript(L, value), ...); }, values);
  }
  static std::tuple<Ts...> Get(lua_State* L, int first) {
    const auto next = [&] { return first++; };
    return {ScriptConvert<Ts>::Get(L, next())...};
  }
};
template <class A, class B>
struct ScriptResults<std::pair<A, B>> : ScriptResults<std::tuple<A, B>> {};

}  // namespace Engine
