#pragma once

#include <type_traits>
#include <utility>

#include "hosts/seams/host_value.h"

// Lets typed functions answer to the untyped calls of either seam.
namespace Quorvel {

/// `T` is bool, int or a string.
template <class T>
std::remove_cvref_t<T> FromHost(const HostValue& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value.AsBool();
  } else if constexpr (std::is_same_v<T, int>) {
    return value.AsInt();
  } else {
    return value.AsString();
  }
}

/// Does nothing for an empty function. Through a copy, since the function may assign the slot that it lies in.
template <class... Params>
void CallWithHostArgs(std::function<void(Params...)> function, [[maybe_unused]] HostArgs args) {
  if (!function) return;
  [&]<size_t... kIndex>(std::index_sequence<kIndex...>) { function(FromHost<Params>(ArgAt(args, kIndex))...); }
  (std::index_sequence_for<Params...>());
}

inline HostValue ToHost(HostValue value) { return value; }

template <class... Params>
HostValue ToHost(const std::function<void(Params...)>& function) {
  return HostCallback([function](HostArgs args) { CallWithHostArgs(function, args); });
}

}  // namespace Quorvel
