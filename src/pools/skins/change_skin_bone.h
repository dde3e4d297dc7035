#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/objects/scene_object.h"

namespace Quorvel {

using Engine::Ref;
using Engine::SceneObject;

/// The three parts that an actor's look is made of; also the index of their resource ids.
enum class SkinType : int32_t { Body = 0, Face = 1, Hair = 2 };
inline constexpr int kSkinTypeCount = 3;

/// One actor's folding of its bone hierarchy, owned by its change-of-skin component. Once all three parts hold a real
/// resource (id 1 or more) for a second, the actor waits in the set of ChangeSkinBones, which folds one actor a frame;
/// a part that changes to another resource brings the bones back first. Main thread only.
class ChangeSkinBone {
 public:
  enum class State : int32_t { None = 0, WaitOptimize = 1, Optimizing = 2, Optimized = 3 };

  ChangeSkinBone(SceneObject& gameObject, std::vector<std::string> exposedTransforms);
  /// Leaves the set.
  ~ChangeSkinBone();
  ChangeSkinBone(const ChangeSkinBone&) = delete;
  ChangeSkinBone& operator=(const ChangeSkinBone&) = delete;

  /// 0 for an unknown type.
  int GetSkinResId(SkinType skinType) const;
  bool IsBoneBeOptimized() const { return state_ == State::Optimized; }
  State GetState() const { return state_; }
  float NextOptimizeTime() const { return nextOptimzeTime_; }
  SceneObject* GameObject() const { return gameObject_.Get(); }
  const std::vector<std::string>& ExposedTransforms() const { return exposedTransforms_; }

  /// Before a part changes: a new resource on a folded actor unfolds it. The slot takes `resId` in every case.
  void OnChangeSkinStart(SkinType skinType, int resId);
  void OnChangeSkinEnd(SkinType /*skinType*/) { CheckNeedOptimize(); }
  /// From None, with all three parts real: waits a second.
  void CheckNeedOptimize();
  /// Folded, back to None with every bone back.
  void DeoptimizeTransformHierarchy();
  /// Only while Optimizing: folds the bones, keeping the exposed ones.
  void OptimizeTransformHierarchy();

  void OnEnable() { CheckNeedOptimize(); }
  void OnDisable() { LeaveSet(); }
  void OnDestroy() { LeaveSet(); }
  /// The owner's frame: a waiting actor whose second has passed joins the set.
  void Update();

 private:
  void LeaveSet();

  Ref<SceneObject> gameObject_;
  std::vector<std::string> exposedTransforms_;
  State state_ = State::None;
  float nextOptimzeTime_ = 0;
  std::array<int32_t, kSkinTypeCount> resIds_{};
};

}  // namespace Quorvel
