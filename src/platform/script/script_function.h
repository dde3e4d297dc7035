#pragma once

#include <functional>
#include <stdexcept>

#include "platform/io/result.h"
#include "platform/script/script_convert.h"

namespace Engine {

/// A script's error on its way up through native code. The text ends with the script's traceback.
class ScriptException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The typed ends of a call, which run under the same protection as the call itself.
struct ScriptMarshal {
  int argumentCount;
  int resultCount;
  const void* arguments;
  void* results;
  void (*push)(lua_State*, const void* arguments);
  void (*read)(lua_State*, int first, void* results);
};

/// A script function that native code may call. Every call is protected. Calling an empty or inert one does nothing.
/// It is safe for the call to destroy the ScriptFunction that it was made through.
class ScriptFunction : public ScriptValue {
 public:
  using ScriptValue::ScriptValue;

  /// A failure goes to the state's error policy, which logs it or throws a ScriptException, and gives R{}.
  /// R may be a tuple, for several results.
  template <class R = void, class... Args>
  R Call(const Args&... args) const {
    if constexpr (std::is_void_v<R>) {
      (void)Invoke<std::monostate>(OnFailure::Report, args...);
    } else {
      return Invoke<R>(OnFailure::Report, args...).ValueOr(R{});
    }
  }

  template <class... Args>
  void operator()(const Args&... args) const {
    Call(args...);
  }

  /// Hands a failure, with its traceback, to the caller instead.
  template <class R = std::monostate, class... Args>
  Result<R> TryCall(const Args&... args) const {
    return Invoke<R>(OnFailure::Return, args...);
  }

 private:
  enum class OnFailure { Report, Return };

  template <class R, class... Args>
  Result<R> Invoke(OnFailure onFailure, const Args&... args) const {
    using Arguments = std::tuple<const Args&...>;
    const Arguments arguments(args...);
    R results{};
    ScriptMarshal marshal{sizeof...(Args), 0, &arguments, &results};
    marshal.push = [](lua_State* L, const void* from) {
      std::apply([&](const auto&... value) { (PushToScript(L, value), ...); }, *static_cast<const Arguments*>(from));
    };
    if constexpr (!std::is_same_v<R, std::monostate>) {
      marshal.resultCount = ScriptResults<R>::kCount;
      marshal.read = [](lua_State* L, int first, void* to) { *static_cast<R*>(to) = ScriptResults<R>::Get(L, first); };
    }
    if (Result<> called = Run(marshal, onFailure); !called) return Failure{called.Error()};
    return results;
  }

  Result<> Run(const ScriptMarshal& marshal, OnFailure onFailure) const;
};

/// Nil gives an empty function.
template <>
struct ScriptConvert<ScriptFunction> : ScriptConvert<ScriptValue> {
  static bool Is(lua_State* L, int index) { return ScriptStack::IsNil(L, index) || ScriptStack::IsFunction(L, index); }
  static ScriptFunction Get(lua_State* L, int index) {
    if (!ScriptStack::IsNil(L, index)) ScriptStack::CheckFunction(L, index);
    return {L, index};
  }
};

/// A std::function parameter or property takes a script function. Read back, it is that function, or nil if native.
template <class R, class... Args>
struct ScriptConvert<std::function<R(Args...)>> : ScriptConvert<ScriptFunction> {
  struct Adapter {
    ScriptFunction function;
    R operator()(Args... args) const { return function.Call<R>(args...); }
  };

  static std::function<R(Args...)> Get(lua_State* L, int index) {
    ScriptFunction function = ScriptConvert<ScriptFunction>::Get(L, index);
    if (!function) return nullptr;
    return Adapter{std::move(function)};
  }
  static void Push(lua_State* L, const std::function<R(Args...)>& value) {
    const Adapter* adapter = value.template target<Adapter>();
    adapter ? adapter->function.Push(L) : ScriptStack::PushNil(L);
  }
};

}  // namespace Engine
