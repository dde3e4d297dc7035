#pragma once

#include <memory>
#include <vector>

#include "platform/canvas/text/text_generator.h"

namespace Engine {

/// Text layouts that wait to be used again, with the room of their last layout. Main thread only.
class TextGeneratorPool {
 public:
  static std::unique_ptr<TextGenerator> Get();
  /// Invalidated and kept. Null is harmless.
  static void Release(std::unique_ptr<TextGenerator> generator);
  static int Count() { return static_cast<int>(Idle().size()); }

 private:
  static std::vector<std::unique_ptr<TextGenerator>>& Idle();
};

}  // namespace Engine
