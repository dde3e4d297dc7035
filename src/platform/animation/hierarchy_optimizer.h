#pragma once

#include <span>
#include <string>

namespace Engine {

class Transform;

/// Folds the bones of an animated object away, leaving only named ones exposed, and brings them back. Our animator
/// still writes every bone, so what folding changes is what others see: a folded bone is no attach point, and
/// look-ups by name must ask IsFolded. Main thread only.
class HierarchyOptimizer {
 public:
  /// Folds every bone of the skinned renderers below `root` (inactive ones too) that is not named in `exposed`.
  /// False, changing nothing, when `root` is folded already.
  static bool Optimize(Transform& root, std::span<const std::string> exposed);
  /// Brings back every bone that Optimize folded. False when `root` was not folded.
  static bool Deoptimize(Transform& root);
  static bool IsOptimized(const Transform& root);
  static bool IsFolded(const Transform& bone);
  /// Roots folded and still alive, for the pool counts.
  static int OptimizedCount();
};

}  // namespace Engine
