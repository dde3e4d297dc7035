#pragma once

#include <cstdint>

namespace Engine {

/// Counts the calls of operator new that this thread makes from the counter's creation on, the object heap's too.
class AllocationCounter {
 public:
  int64_t Count() const { return Total() - start_; }

 private:
  static int64_t Total();

  int64_t start_ = Total();
};

}  // namespace Engine
