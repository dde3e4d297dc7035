/*
 * Moves one actor through None, WaitOptimize, Optimizing and Optimized. CheckNeedOptimize starts
 * the wait, Update ends it and joins the set of ChangeSkinBones, and that set later calls
 * OptimizeTransformHierarchy, which does the folding. Each step tests the state it starts from, so
 * a call at the wrong time does nothing.
 */
#include "pools/skins/change_skin_bone.h"

#include <algorithm>

#include "foundation/time/srp_time.h"
#include "platform/animation/hierarchy_optimizer.h"
#include "pools/skins/change_skin_bones.h"

namespace Quorvel {

ChangeSkinBone::ChangeSkinBone(SceneObject& gameObject, std::vector<std::string> exposedTransforms)
    : gameObject_(&gameObject), exposedTransforms_(std::move(exposedTransforms)) {}

// The set holds plain pointers, so one left behind would dangle.
ChangeSkinBone::~ChangeSkinBone() { ChangeSkinBones::RemoveChangeSkin(this); }

int ChangeSkinBone::GetSkinResId(SkinType skinType) const {
  const auto index = static_cast<size_t>(skinType);
  return index < resIds_.size() ? resIds_[index] : 0;
}

void ChangeSkinBone::OnChangeSkinStart(SkinType skinType, int resId) {
  const auto index = static_cast<size_t>(skinType);
  if (index >= resIds_.size()) return;
  // Compared before the slot is overwritten; setting the same resource again keeps the bones
  // folded.
  if (resIds_[index] != resId) DeoptimizeTransformHierarchy();
  resIds_[index] = resId;
}

void ChangeSkinBone::CheckNeedOptimize() {
  if (state_ != State::None) return;
  if (!std::all_of(resIds_.begin(), resIds_.end(), [](int32_t id) { return id >= 1; })) return;
  state_ = State::WaitOptimize;
  // Started at frame time 12.0, the wait ends in the first frame whose time is above 13.0.
  nextOptimzeTime_ = SRPTime::GetFrameTime() + 1.0f;
}

void ChangeSkinBone::DeoptimizeTransformHierarchy() {
  if (state_ != State::Optimized) return;
  state_ = State::None;
  if (SceneObject* object = gameObject_.Get()) Engine::HierarchyOptimizer::Deoptimize(object->GetTransform());
}

void ChangeSkinBone::OptimizeTransformHierarchy() {
  if (state_ != State::Optimizing) return;
  SceneObject* object = gameObject_.Get();
  if (!object) {
    state_ = State::None;
    return;
  }
  // Our folding moves no transform, so effects below the actor need not step aside for it.
  state_ = State::Optimized;
  Engine::HierarchyOptimizer::Optimize(object->GetTransform(), exposedTransforms_);
}

void ChangeSkinBone::Update() {
  if (state_ != State::WaitOptimize || SRPTime::GetFrameTime() <= nextOptimzeTime_) return;
  // Set before joining, since OptimizeTransformHierarchy turns away an actor in another state.
  state_ = State::Optimizing;
  ChangeSkinBones::AddChangeSkin(this);
}

void ChangeSkinBone::LeaveSet() {
  if (state_ != State::Optimizing) return;
  state_ = State::None;
  ChangeSkinBones::RemoveChangeSkin(this);
}

}  // namespace Quorvel
