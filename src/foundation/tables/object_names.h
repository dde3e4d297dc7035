#pragma once

#include <string>
#include <string_view>

#include "foundation/containers/singleton.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Hands out object names without making a string. Objects keep their names ready to use, so there is no cache here
/// that a renamed or recycled object could leave stale.
class ObjectNames : public Singleton<ObjectNames> {
 public:
  const std::string& GetObjectName(const Object& object) const { return object.Name(); }
  void SetObjectName(Object& object, std::string_view name) const { object.SetName(name); }
};

}  // namespace Quorvel
