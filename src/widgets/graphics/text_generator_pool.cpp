/*
 * Lends out idle text generators, the last returned first, and makes a new one only when none
 * waits.
 */
#include "widgets/graphics/text_generator_pool.h"

namespace Engine {

std::vector<std::unique_ptr<TextGenerator>>& TextGeneratorPool::Idle() {
  static std::vector<std::unique_ptr<TextGenerator>> idle;
  return idle;
}

std::unique_ptr<TextGenerator> TextGeneratorPool::Get() {
  auto& idle = Idle();
  if (idle.empty()) return std::make_unique<TextGenerator>();
  std::unique_ptr<TextGenerator> generator = std::move(idle.back());
  idle.pop_back();
  return generator;
}

void TextGeneratorPool::Release(std::unique_ptr<TextGenerator> generator) {
  if (!generator) return;
  // Done before it waits, so its next user does not meet the old layout as a valid one.
  generator->Invalidate();
  Idle().push_back(std::move(generator));
}

}  // namespace Engine
