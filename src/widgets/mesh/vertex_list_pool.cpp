/*
 * Lends out a single vertex list by moving it, so that its allocated room passes from one borrower
 * to the next.
 */
#include "widgets/mesh/vertex_list_pool.h"

#include <utility>

namespace Engine {

std::optional<std::vector<UIVertex>>& UIVertexListPool::Spare() {
  static std::optional<std::vector<UIVertex>> list;
  return list;
}

std::vector<UIVertex> UIVertexListPool::Get() {
  auto& spare = Spare();
  if (!spare) return {};
  std::vector<UIVertex> list = std::move(*spare);
  // A moved-from optional still has a value: without the reset HasList would stay true and the
  // next Release would drop its list.
  spare.reset();
  return list;
}

void UIVertexListPool::Release(std::vector<UIVertex> list) {
  if (auto& spare = Spare(); !spare) spare = std::move(list);
}

}  // namespace Engine
