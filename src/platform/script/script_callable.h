#pragma once

#include <cstring>
#include <functional>

#include "platform/script/script_function.h"

namespace Engine {

/// A native function with its type erased, ready for the scripts to call. The function itself is data, so the compiler
/// makes one adapter for each signature, not one for each of the thousands of bound members.
struct ScriptCallable {
  int (*invoke)(lua_State*, const ScriptCallable&) = nullptr;  ///< Gives the number of results.
  bool (*accepts)(lua_State*) = nullptr;
  int arity = 0;
  unsigned char target[2 * sizeof(void*)] = {};
  /// A property's accessor of an Object class may also be called with its instance, the first argument, already
  /// found: an instance that reads and writes its fields then checks itself once, not once in each metamethod.
  int (*invokeOn)(lua_State*, const ScriptCallable&, Object&) = nullptr;
  const Type* receiverType = nullptr;

  template <class Target>
  static ScriptCallable Holding(Target target, int arity, int (*invoke)(lua_State*, const ScriptCallable&)) {
    static_assert(std::is_trivially_copyable_v<Target> && sizeof(Target) <= sizeof(ScriptCallable::target));
    ScriptCallable callable{invoke, nullptr, arity};
    std::memcpy(callable.target, &target, sizeof(Target));
    return callable;
  }

  template <class Target>
  Target TargetAs() const {
    Target value;
    std::memcpy(&value, target, sizeof(Target));
    return value;
  }
};

namespace Detail {

template <class Target, class R, class Indices, class... Args>
struct Adapter;

template <class Target, class R, size_t... I, class... Args>
struct Adapter<Target, R, std::index_sequence<I...>, Args...> {
  static int Invoke(lua_State* L, const ScriptCallable& callable) {
    const auto target = callable.TargetAs<Target>();
    if constexpr (std::is_void_v<R>) {
      std::invoke(target, ScriptConvertOf<Args>::Get(L, I + 1)...);
      return 0;
    } else {
      using Results = ScriptResults<std::remove_cvref_t<R>>;
      Results::Push(L, std::invoke(target, ScriptConvertOf<Args>::Get(L, I + 1)...));
      return Results::kCount;
    }
  }

  static bool Accepts([[maybe_unused]] lua_State* L) { return (ScriptConvertOf<Args>::Is(L, I + 1) && ...); }
};

/// The call of a member of Self with the instance at hand and the other arguments from index 2 on.
template <class Target, class R, class Self, class Indices, class... Args>
struct ReceiverAdapter;

template <class Target, class R, class Self, size_t... I, class... Args>
struct ReceiverAdapter<Target, R, Self, std::index_sequence<I...>, Args...> {
  static int InvokeOn(lua_State* L, const ScriptCallable& callable, Object& self) {
    const auto target = callable.TargetAs<Target>();
    auto& receiver = static_cast<Self&>(self);
    if constexpr (std::is_void_v<R>) {
      std::invoke(target, receiver, ScriptConvertOf<Args>::Get(L, I + 2)...);
      return 0;
    } else {
      using Results = ScriptResults<std::remove_cvref_t<R>>;
      Results::Push(L, std::invoke(target, receiver, ScriptConvertOf<Args>::Get(L, I + 2)...));
      return Results::kCount;
    }
  }
};

template <class R, class... Args, class Target>
ScriptCallable Adapt(Target target) {
  using Made = Adapter<Target, R, std::index_sequence_for<Args...>, Args...>;
  ScriptCallable callable = ScriptCallable::Holding(target, sizeof...(Args), &Made::Invoke);
  callable.accepts = &Made::Accepts;
  return callable;
}

/// A member that Self inherits is called on Self, since its base may be unknown to the scripts.
template <class Self, class Owner>
using Receiver = std::conditional_t<EngineObject<Owner>, Owner, Self>&;

template <class Self, class R, class... Args>
ScriptCallable MakeCallable(R (*function)(Args...)) {
  return Adapt<R, Args...>(function);
}
template <class Self, class R, class Owner, class... Args>
ScriptCallable MakeCallable(R (Owner::*method)(Args...)) {
  return Adapt<R, Receiver<Self, Owner>, Args...>(method);
}
template <class Self, class R, class Owner, class... Args>
ScriptCallable MakeCallable(R (Owner::*method)(Args...) const) {
  return Adapt<R, Receiver<Self, Owner>, Args...>(method);
}
template <class Self, class Lambda>
requires std::is_class_v<Lambda> ScriptCallable MakeCallable(Lambda lambda) { return MakeCallable<Self>(+lambda); }

/// A property's getter or setter: as MakeCallable, and callable on an instance already found where it takes an Object.
template <class R, class First, class... Args, class Target>
ScriptCallable AdaptAccessor(Target target) {
  ScriptCallable callable = Adapt<R, First, Args...>(target);
  if constexpr (std::is_lvalue_reference_v<First> && EngineObject<std::remove_cvref_t<First>>) {
    using Self = std::remove_reference_t<First>;
    callable.invokeOn = &ReceiverAdapter<Target, R, Self, std::index_sequence_for<Args...>, Args...>::InvokeOn;
    callable.receiverType = &Self::kType;
  }
  return callable;
}

template <class Self, class Accessor>
ScriptCallable MakeAccessor(Accessor accessor) {
  return MakeCallable<Self>(accessor);
}
template <class Self, class R, class First, class... Args>
ScriptCallable MakeAccessor(R (*function)(First, Args...)) {
  return AdaptAccessor<R, First, Args...>(function);
}
template <class Self, class R, class Owner, class... Args>
ScriptCallable MakeAccessor(R (Owner::*method)(Args...)) {
  return AdaptAccessor<R, Receiver<Self, Owner>, Args...>(method);
}
template <class Self, class R, class Owner, class... Args>
ScriptCallable MakeAccessor(R (Owner::*method)(Args...) const) {
  return AdaptAccessor<R, Receiver<Self, Owner>, Args...>(method);
}
template <class Self, class Lambda>
requires std::is_class_v<Lambda> ScriptCallable MakeAccessor(Lambda lambda) { return MakeAccessor<Self>(+lambda); }

}  // namespace Detail
}  // namespace Engine
