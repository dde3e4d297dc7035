/*
 * Keeps one list of folded roots, each with the bones hidden below it. Optimize adds a record and
 * Deoptimize drops it; neither alters a transform, so folding exists only in the answers of
 * IsOptimized and IsFolded. The records are a snapshot: bones or renderers added later are not
 * folded until the root is brought back and folded again.
 */
#include "platform/animation/hierarchy_optimizer.h"

#include <algorithm>
#include <vector>

#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/objects/scene_object.h"

namespace Engine {

namespace {

struct Folded {
  Ref<Transform> root;
  std::vector<Ref<Transform>> bones;
};

std::vector<Folded>& Roots() {
  static std::vector<Folded> roots;
  return roots;
}

// Nothing removes a record when its root is destroyed, so this sweep runs before a record is added
// and before records are counted.
void ForgetDead() {
  std::erase_if(Roots(), [](const Folded& folded) { return !folded.root; });
}

bool Has(const Folded& folded, const Transform& bone) {
  return std::any_of(folded.bones.begin(), folded.bones.end(),
                     [&](const Ref<Transform>& b) { return b.Get() == &bone; });
}

}  // namespace

bool HierarchyOptimizer::Optimize(Transform& root, std::span<const std::string> exposed) {
  ForgetDead();
  if (IsOptimized(root)) return false;
  Folded folded{&root, {}};
  for (SkinnedMeshRenderer* renderer : root.GetObject().GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    for (const Ref<Transform>& bone : renderer->Bones()) {
      // Skips empty slots, the root itself, and bones that a renderer borrows from outside this
      // root's tree.
      if (!bone || bone.Get() == &root || !bone->IsChildOf(root)) continue;
      const std::string& name = bone->GetObject().Name();
      if (std::find(exposed.begin(), exposed.end(), name) != exposed.end()) continue;
      // Several renderers may share a skeleton, so a bone can turn up more than once but is kept
      // once.
      if (!Has(folded, *bone)) folded.bones.push_back(bone);
    }
  }
  Roots().push_back(std::move(folded));
  return true;
}

bool HierarchyOptimizer::Deoptimize(Transform& root) {
  auto& roots = Roots();
  auto found = std::find_if(roots.begin(), roots.end(), [&](const Folded& f) { return f.root.Get() == &root; });
  if (found == roots.end()) return false;
  roots.erase(found);
  return true;
}

bool HierarchyOptimizer::IsOptimized(const Transform& root) {
  return std::any_of(Roots().begin(), Roots().end(), [&](const Folded& f) { return f.root.Get() == &root; });
}

bool HierarchyOptimizer::IsFolded(const Transform& bone) {
  // A record may outlast its root until the next sweep, so a dead root is passed over here.
  return std::any_of(Roots().begin(), Roots().end(), [&](const Folded& f) { return f.root && Has(f, bone); });
}

int HierarchyOptimizer::OptimizedCount() {
  ForgetDead();
  return static_cast<int>(Roots().size());
}

}  // namespace Engine
