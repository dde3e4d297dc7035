#pragma once

#include "loading/download/load_priority.h"

namespace Quorvel {

/// An actor's animation controller as object creation sees it: told the priority at which the object was wanted, so
/// that its clips load no later than the object needs them.
class IAnimControllerAttach {
 public:
  virtual void SetLoadPriority(LoadPriority loadPriority) = 0;

 protected:
  ~IAnimControllerAttach() = default;
};

}  // namespace Quorvel
