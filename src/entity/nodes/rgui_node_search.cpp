/*
 * Searches around a node: upwards along the parent links, downwards through WalkChildren, and, for
 * engine components, by passing the question to the game object. The visitor answers for each
 * valid child whether to enter it, skip what is below it or stop the walk; searches for one result
 * stop at the first match, while the collecting ones let the walk run out. Vectors passed in are
 * appended to, except by GetOrderlyNodeList and GetSkinnedMeshRenderersInChildren, which replace
 * their contents.
 */
#include "entity/components/rgui_com_block.h"
#include "entity/nodes/rgui_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "foundation/containers/object_pool.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/particles/particle_system.h"

namespace Quorvel {
namespace {

enum class Step { Enter, Skip, Stop };

/// Visits the valid descendants depth first, as far as `visit` says. Returns the one at which it stopped.
template <class Visit>
RGUINode* WalkChildren(const RGUINode& parent, const Visit& visit) {
  for (RGUINode* child = parent.firstChild; child; child = child->nextBrother) {
    // An invalid child hides its whole subtree, since the walk does not go below it either.
    if (child->IsInValid()) continue;
    const Step step = visit(*child);
    if (step == Step::Stop) return child;
    // A hit below ends this level too, so a node found deep down is handed up unchanged. Null
    // means that the branch is exhausted and the next brother follows.
    if (RGUINode* found = step == Step::Enter ? WalkChildren(*child, visit) : nullptr) return found;
  }
  return nullptr;
}

Step EnterIf(bool isRecursion) { return isRecursion ? Step::Enter : Step::Skip; }

RGUICom* ComOf(const RGUINode& node, ComType kind, bool includeInactive) {
  return includeInactive || node.IsActive() ? node.GetCom(kind) : nullptr;
}

}  // namespace

RGUICom* RGUINode::GetComInParentNodes(ComType kind, bool includeSelf, bool includeInactive) const {
  // An inactive node is passed over but does not end the climb: an active ancestor above it can
  // still answer.
  for (const RGUINode* node = includeSelf ? this : parent; node; node = node->parent) {
    if (RGUICom* com = ComOf(*node, kind, includeInactive)) return com;
  }
  return nullptr;
}

void RGUINode::GetComsInParentNodes(ComType kind, std::vector<RGUICom*>& coms, bool includeSelf,
                                    bool includeInactive) const {
  for (const RGUINode* node = includeSelf ? this : parent; node; node = node->parent) {
    if (RGUICom* com = ComOf(*node, kind, includeInactive)) coms.push_back(com);
  }
}

RGUICom* RGUINode::GetComInChildrenNodes(ComType kind, bool includeSelf, bool includeInactive, bool isRecursion) const {
  if (RGUICom* own = includeSelf ? ComOf(*this, kind, includeInactive) : nullptr) return own;
  const RGUINode* found = WalkChildren(*this, [&](const RGUINode& child) {
    // Without includeInactive an inactive child is skipped together with all below it, unlike in
    // GetComsInChildrenNodes, which still enters it.
    if (!includeInactive && !child.IsActive()) return Step::Skip;
    return child.GetCom(kind) ? Step::Stop : EnterIf(isRecursion);
  });
  return found ? found->GetCom(kind) : nullptr;
}

// Mind the order of the flags: isRecursion comes before includeInactive here and after it in
// GetComInChildrenNodes, and the compiler accepts a mix-up, as all are bool.
void RGUINode::GetComsInChildrenNodes(ComType kind, std::vector<RGUICom*>& coms, bool includeSelf, bool isRecursion,
                                      bool includeInactive) const {
  // This node's own component is taken even while the node is inactive; includeInactive governs
  // only the nodes below.
  if (RGUICom* own = includeSelf ? GetCom(kind) : nullptr) coms.push_back(own);
  WalkChildren(*this, [&](const RGUINode& child) {
    if (RGUICom* com = ComOf(child, kind, includeInactive)) coms.push_back(com);
    return EnterIf(isRecursion);
  });
}

Renderer* RGUINode::GetRenderer() const {
  const RGUICom* com = comBlock ? comBlock->TryGetRendererCom() : nullptr;
  return com ? com->GetRenderer() : nullptr;
}

void RGUINode::GetRenderersInChildrenNodes(std::vector<Renderer*>& renderers, bool includeSelf,
                                           bool includeInactive) const {
  const auto coms = ListPool<RGUICom*>::Get();
  if (includeSelf && comBlock) comBlock->TryGetRendererComs(*coms, true);
  WalkChildren(*this, [&](const RGUINode& child) {
    child.comBlock->TryGetRendererComs(*coms, includeInactive);
    return Step::Enter;
  });
  for (const RGUICom* com : *coms) {
    if (Renderer* renderer = com->GetRenderer()) renderers.push_back(renderer);
  }
}

// Lists direct children only, in the order of the engine's siblings rather than of the node links.
// Objects without a valid node leave no gap.
void RGUINode::GetOrderlyNodeList(std::vector<RGUINode*>& nodeList) const {
  nodeList.clear();
  for (const Transform* child = transform->FirstChild(); child; child = child->NextSibling()) {
    RGUINode* node = RGUINodeTree::GetNodeInGo(&child->GetObject());
    if (node && !node->IsInValid()) nodeList.push_back(node);
  }
}

// With isRecursion, depth goes before breadth: if the children are A and then X, and A has a child
// X of its own, a search for X returns the one under A.
RGUINode* RGUINode::FindChildNodeByName(std::string_view name, bool isRecursion) const {
  return WalkChildren(*this,
                      [&](const RGUINode& child) { return child.Name() == name ? Step::Stop : EnterIf(isRecursion); });
}

// Takes one step per call: for "a/b/c" the name is "a", and the child found goes on with "b/c".
// Each step settles for the first child of that name, so a second "a" that does hold "b" is not
// tried. A leading, doubled or trailing slash leaves an empty name and gives null.
RGUINode* RGUINode::FindChildNodeByPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  // No object goes by the empty name, not even one that was never given a name.
  if (name.empty()) return nullptr;
  RGUINode* child = FindChildNodeByName(name, false);
  return child && slash != path.npos ? child->FindChildNodeByPath(path.substr(slash + 1)) : child;
}

// Null also if the kind has no engine type or the node has no entity.
Component* RGUINode::GetComponentInParent(ComType kind, bool includeInactive) const {
  const Type* type = RGUICore::GetEngineComponentType(kind);
  return type && entity ? GetGameObject()->GetComponentInParent(*type, includeInactive) : nullptr;
}

Component* RGUINode::GetComponentInChildren(ComType kind, bool includeInactive) const {
  const Type* type = RGUICore::GetEngineComponentType(kind);
  return type && entity ? GetGameObject()->GetComponentInChildren(*type, includeInactive) : nullptr;
}

std::vector<Component*> RGUINode::GetComponentsInChildren(ComType kind, bool includeInactive) const {
  std::vector<Component*> found;
  if (const Type* type = RGUICore::GetEngineComponentType(kind); type && entity) {
    GetGameObject()->VisitInChildren(*type, includeInactive, [&](Component& one) { found.push_back(&one); });
  }
  return found;
}

template <class T>
std::vector<T*> RGUINode::EngineComponentsInChildren(bool includeInactive) const {
  return entity ? GetGameObject()->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>();
}

std::vector<ParticleSystem*> RGUINode::GetParticleSystemsInChildren(bool includeInactive) const {
  return EngineComponentsInChildren<ParticleSystem>(includeInactive);
}

std::vector<Animator*> RGUINode::GetAnimatorsInChildren(bool includeInactive) const {
  return EngineComponentsInChildren<Animator>(includeInactive);
}

std::vector<Animation*> RGUINode::GetAnimationsInChildren(bool includeInactive) const {
  return EngineComponentsInChildren<Animation>(includeInactive);
}

void RGUINode::GetSkinnedMeshRenderersInChildren(std::vector<SkinnedMeshRenderer*>& components,
                                                 bool includeInactive) const {
  components = EngineComponentsInChildren<SkinnedMeshRenderer>(includeInactive);
}

}  // namespace Quorvel
