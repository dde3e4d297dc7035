#pragma once

#include <initializer_list>
#include <span>

#include "platform/objects/callbacks/listeners.h"
#include "platform/script/script_callable.h"

namespace Engine {

class ScriptRegistry;
struct ScriptTable;

/// The untyped half of the two builders below: one table that the scripts see.
class ScriptMembers {
 protected:
  ScriptMembers(ScriptRegistry& registry, ScriptTable& table) : registry_(&registry), table_(&table) {}

  /// Each of these replaces a member of the same name.
  void AddFunction(std::string_view name, std::initializer_list<ScriptCallable> overloads);
  void AddProperty(std::string_view name, const ScriptCallable& get, const ScriptCallable& set);
  void AddStaticProperty(std::string_view name, const ScriptCallable& get, const ScriptCallable& set);
  void AddOperator(std::string_view metamethod, std::initializer_list<ScriptCallable> overloads);
  /// Takes the value off the top of the stack.
  void AddConstant(std::string_view name);
  void AddDelegate(std::string_view name);
  void SetCollected(bool collected);

  ScriptTable& OpenModule(std::string_view path);
  ScriptTable& OpenClass(std::string_view name, const Type& type);
  ScriptTable& OpenClass(std::string_view name, ScriptStack::PlainType& type);
  void AddEnum(std::string_view name, ScriptStack::PlainType& type,
               std::span<const std::pair<std::string_view, int32_t>> values);
  lua_State* Lua() const;

  ScriptRegistry* registry_;
  ScriptTable* table_;
};

/// What modules and classes both have: members that need no instance.
///
/// A function is a pointer to a function or member function, or a lambda without captures. Several are overloads, and
/// the first that accepts the arguments is called. Parameters and results cross as script_convert.h says: use
/// std::optional for an argument that may be left out, and a tuple for several results. An exception becomes a script
/// error with its message.
template <class Builder, class Self>
class ScriptStatics : public ScriptMembers {
 public:
  template <class... Functions>
  Builder& Function(std::string_view name, Functions... overloads) {
    AddFunction(name, {Detail::MakeCallable<Self>(overloads)...});
    return Built();
  }

  /// A function that reads the stack itself, such as one that takes any number of arguments.
  Builder& RawFunction(std::string_view name, ScriptCallable function) {
    function.arity = std::numeric_limits<int>::max();
    AddFunction(name, {function});
    return Built();
  }

  template <class Get>
  Builder& StaticProperty(std::string_view name, Get get) {
    AddStaticProperty(name, Detail::MakeCallable<Self>(get), {});
    return Built();
  }
  template <class Get, class Set>
  Builder& StaticProperty(std::string_view name, Get get, Set set) {
    AddStaticProperty(name, Detail::MakeCallable<Self>(get), Detail::MakeCallable<Self>(set));
    return Built();
  }

  /// A static variable that the scripts read and write.
  template <class V>
  Builder& Variable(std::string_view name, V* variable) {
    const auto get = [](lua_State* L, const ScriptCallable& self) { return PushToScript(L, *self.TargetAs<V*>()), 1; };
    const auto set = [](lua_State* L, const ScriptCallable& self) {
      return *self.TargetAs<V*>() = ScriptConvert<V>::Get(L, 1), 0;
    };
    AddStaticProperty(name, ScriptCallable::Holding(variable, 0, get), ScriptCallable::Holding(variable, 1, set));
    return Built();
  }

  template <class V>
  Builder& Constant(std::string_view name, const V& value) {
    PushToScript(Lua(), value);
    AddConstant(name);
    return Built();
  }

  /// Constructors of callbacks: `Name(f)` gives f, and `Name(f, self)` a function that passes `self` first.
  Builder& Delegates(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) AddDelegate(name);
    return Built();
  }

  /// Each value is one script object, with `ToInt()`; the table also has `IntToEnum(number)`.
  template <class E>
  Builder& Enum(std::string_view name, std::initializer_list<std::pair<std::string_view, E>> values) {
    return EnumFrom<E>(name, values);
  }
  /// The same from any range of names and values.
  template <class E, class Range>
  Builder& EnumFrom(std::string_view name, const Range& values) {
    std::vector<std::pair<std::string_view, int32_t>> numbered;
    for (const auto& [key, value] : values) numbered.emplace_back(key, static_cast<int32_t>(value));
    AddEnum(name, ScriptStack::plainType<E>, numbered);
    return Built();
  }
  /// For an enumeration whose values are 0, 1, 2...
  template <class E>
  Builder& Enum(std::string_view name, std::initializer_list<const char*> names) {
    std::vector<std::pair<std::string_view, int32_t>> numbered;
    for (const char* key : names) numbered.emplace_back(key, static_cast<int32_t>(numbered.size()));
    AddEnum(name, ScriptStack::plainType<E>, numbered);
    return Built();
  }

 protected:
  using ScriptMembers::ScriptMembers;

 private:
  Builder& Built() { return static_cast<Builder&>(*this); }
};

/// Declares the members of one class. Instances also answer to the members of its bases.
template <class T>
class ScriptClass : public ScriptStatics<ScriptClass<T>, T> {
 public:
  ScriptClass(ScriptRegistry& registry, ScriptTable& table) : ScriptStatics<ScriptClass, T>(registry, table) {}

  /// Called with a colon. A lambda takes the instance first.
  template <class... Functions>
  ScriptClass& Method(std::string_view name, Functions... overloads) {
    return this->Function(name, overloads...);
  }

  /// `Class.New(...)`, which `Class(...)` also calls.
  template <class... Functions>
  ScriptClass& Constructor(Functions... overloads) {
    return this->Function("New", overloads...);
  }

  template <class Get>
  ScriptClass& Property(std::string_view name, Get get) {
    this->AddProperty(name, Detail::MakeAccessor<T>(get), {});
    return *this;
  }
  template <class Get, class Set>
  ScriptClass& Property(std::string_view name, Get get, Set set) {
    this->AddProperty(name, Detail::MakeAccessor<T>(get), Detail::MakeAccessor<T>(set));
    return *this;
  }

  template <class Set>
  ScriptClass& WriteOnlyProperty(std::string_view name, Set set) {
    this->AddProperty(name, {}, Detail::MakeAccessor<T>(set));
    return *this;
  }

  /// A data member that the scripts read and write, as a copy.
  template <class V, class Owner>
  ScriptClass& Field(std::string_view name, V Owner::*field) {
    const auto get = [](lua_State* L, const ScriptCallable& self) { return PushToScript(L, At<V, Owner>(L, self)), 1; };
    const auto set = [](lua_State* L, const ScriptCallable& self) {
      return At<V, Owner>(L, self) = ScriptConvert<V>::Get(L, 2), 0;
    };
    this->AddProperty(name, ScriptCallable::Holding(field, 1, get), ScriptCallable::Holding(field, 2, set));
    return *this;
  }

  /// A part of the instance, of a registered class, that the scripts change in place: a listener list, a padding.
  /// `access` is a data member, or a member function or lambda that gives a reference.
  template <class Access>
  ScriptClass& Part(std::string_view name, Access access) {
    const auto get = [](lua_State* L, const ScriptCallable& self) {
      auto& part = std::invoke(self.TargetAs<Access>(), ScriptConvert<T>::Get(L, 1));
      ScriptStack::PushPart(L, ScriptStack::plainType<std::remove_reference_t<decltype(part)>>, &part, 1);
      return 1;
    };
    ScriptCallable assign;
    using V = std::remove_reference_t<std::invoke_result_t<Access, T&>>;
    if constexpr (std::is_trivially_copyable_v<V>) {  // Plain data may also be replaced whole.
      assign = ScriptCallable::Holding(access, 2, [](lua_State* L, const ScriptCallable& self) {
        return std::invoke(self.TargetAs<Access>(), ScriptConvert<T>::Get(L, 1)) = ScriptConvert<V>::Get(L, 2), 0;
      });
    }
    this->AddProperty(name, ScriptCallable::Holding(access, 1, get), assign);
    return *this;
  }

  /// A metamethod such as "__add", "__eq" or "__tostring".
  template <class... Functions>
  ScriptClass& Operator(std::string_view metamethod, Functions... overloads) {
    this->AddOperator(metamethod, {Detail::MakeCallable<T>(overloads)...});
    return *this;
  }

  /// The static property "Instance", from `T::Instance()`.
  ScriptClass& Singleton() {
    return this->StaticProperty("Instance", [] {
      if constexpr (EngineObject<T>) {
        return Address(T::Instance());
      } else {
        return Borrowed<T>{Address(T::Instance())};
      }
    });
  }

  /// For small values that are made in great numbers and never shared: spares each of them a finaliser.
  ScriptClass& NeverShared() {
    static_assert(std::is_trivially_destructible_v<T>);
    this->SetCollected(false);
    return *this;
  }

 private:
  static T* Address(T* instance) { return instance; }
  static T* Address(T& instance) { return &instance; }

  template <class V, class Owner>
  static V& At(lua_State* L, const ScriptCallable& callable) {
    return ScriptConvert<T>::Get(L, 1).*callable.TargetAs<V Owner::*>();
  }
};

/// A namespace of the script interface. A static class is a module with functions.
///
///     void BindFade(ScriptModule& m) {
///       m.Class<Fade>("Fade").Method("Play", &Fade::Play).Property("alpha", &Fade::Alpha, &Fade::SetAlpha);
///       m.Module("FadeSettings").Variable("seconds", &FadeSettings::seconds);
///     }
/// What scripts hold of a list that its owner alone raises and clears: they may subscribe to it and unsubscribe.
template <class... Args>
struct Subscription {
  Listeners<Args...>* list = nullptr;
};

class ScriptModule : public ScriptStatics<ScriptModule, void> {
 public:
  ScriptModule(ScriptRegistry& registry, ScriptTable& table) : ScriptStatics(registry, table) {}

  /// Opens a nested module, such as "Quorvel.WebGL". It may share its name, and then its table, with a class.
  ScriptModule Module(std::string_view path) { return {*registry_, OpenModule(path)}; }

  /// Makes the entry under this path now, still empty, for a class, static class or enumeration that a binding fills
  /// later: entries then come in the order of these calls, whatever the order of the bindings. An enumeration also
  /// takes its fixed code now, ahead of any other of the same short name.
  ScriptModule& Reserve(std::string_view path, bool enumeration = false);

  /// Registering a class again adds to it, and it may come before its base. An Object's base is known; that of any
  /// other class is named here.
  template <class T, class Base = void>
  ScriptClass<T> Class(std::string_view name) {
    if constexpr (EngineObject<T>) {
      static_assert(std::is_same_v<decltype(&T::GetType), const Type& (T::*)() const>, "T lacks its ENGINE_OBJECT");
      return {*registry_, OpenClass(name, T::kType)};
    } else {
      ScriptStack::PlainType& type = ScriptStack::plainType<T>;
      if constexpr (!std::is_void_v<Base>) {
        type.base = &ScriptStack::plainType<Base>;
        type.toBase = [](void* derived) -> void* { return static_cast<Base*>(static_cast<T*>(derived)); };
      }
      return {*registry_, OpenClass(name, type)};
    }
  }

  /// Registers Listeners<Args...>, with AddListener, RemoveListener, RemoveAllListeners and Invoke, for use with Part.
  template <class... Args>
  ScriptModule& ListenerList(std::string_view name) {
    using List = Listeners<Args...>;
    WithSubscribing(Class<List>(name), [](List& list) -> List& { return list; })
        .Method("RemoveAllListeners", &List::Clear)
        .Method("Invoke", &List::Invoke);
    return *this;
  }

  /// Registers Subscription<Args...>, with AddListener and RemoveListener only.
  template <class... Args>
  ScriptModule& SubscriptionList(std::string_view name) {
    using Held = Subscription<Args...>;
    WithSubscribing(Class<Held>(name), [](Held& held) -> Listeners<Args...>& { return *held.list; });
    return *this;
  }

 private:
  /// AddListener and RemoveListener on the list that `ListOf`, a lambda without captures, finds in a T.
  template <class T, class ListOf>
  static ScriptClass<T> WithSubscribing(ScriptClass<T> type, ListOf) {
    type.Method("AddListener",
                [](T& holder, const ScriptFunction& f) { f ? ListOf{}(holder).Add(f, f.Identity()) : 0; })
        .Method("RemoveListener",
                [](T& holder, const ScriptFunction& f) { f&& ListOf{}(holder).RemoveOwner(f.Identity()); });
    return type;
  }
};

}  // namespace Engine
