#pragma once

#include <span>

#include "platform/objects/object.h"

namespace Engine {

/// The components and assets that archives may hold, by class name. Those of objects/ and assets/ are there already.
class StoredTypes {
 public:
  /// Adding a type again is harmless.
  static void Add(const Type& type);
  template <class... Ts>
  static void Add() {
    (Add(Ts::kType), ...);
  }

  static const Type* Find(std::string_view name);
};

}  // namespace Engine
