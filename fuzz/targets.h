#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/io/bytes.h"

namespace Quorvel::Fuzz {

/// Feeds one input to a reader of outside bytes. It may refuse the input, but must not crash, hang or throw.
using Runner = std::function<void(Engine::ByteSpan input)>;

struct Target {
  /// Also its folder in fuzz/corpus, which holds its seeds and every input that once broke it.
  std::string_view name;
  /// Brings up what the reader needs, for as long as the runner lives.
  Runner (*start)();
};

std::span<const Target> Targets();

}  // namespace Quorvel::Fuzz
