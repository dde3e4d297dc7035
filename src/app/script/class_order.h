#pragma once

#include <span>
#include <string_view>

#include "platform/objects/object.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// One class, static class or enumeration of the client's fixed registration order.
struct ClassOrderEntry {
  std::string_view path;     ///< Where the bindings enter it, from the global module.
  bool enumeration = false;  ///< Takes its fixed code in this order.
  std::string_view missing;  ///< Why this client has no such class; empty when it has one.
};

/// The client's own classes in the order the scripts see them registered: their entries, and so the codes of
/// enumerations that share a short name, follow this list whatever the order of the layers that bind them.
std::span<const ClassOrderEntry> ClassOrder();

/// Makes an entry for each class of the list that the client has, in order, for the bindings to fill.
void ReserveClassOrder(ScriptModule& globals);

}  // namespace Quorvel
