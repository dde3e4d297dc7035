#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/objects/object.h"
#include "scenes/culling/culling_sweep.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Quorvel {

class GameObjectAttach;

/// Enables the effect anchors under "Main/Effects" of a classic scene while they are near a centre, a few a frame.
/// Only a scene that runs from bundles culls its effects; one on its own shows them as they are.
class SceneCullingEffects {
 public:
  static constexpr std::string_view kGroup = "Effects";

  SceneCullingEffects();

  /// Disables every anchor at first. Those beyond the authored classes stay so.
  void Initialize(SceneObject& rootGo, std::span<const CullingDisType> cullingDisTypes);
  /// The effects stay as they are; a scene shown again starts its passes anew.
  void End();
  bool IsInitialized() const { return isInitialized_; }
  /// Logs a count of classes that does not fit the scene.
  void CheckWarming(std::string_view engineSceneBundleName) const;
  void Update();

  void SetCenterPoint(Transform* centerPoint) { centerPoint_ = centerPoint; }
  void SetCullingDistanceFactor(float factor) { sweep_.cullingDistanceFactor = factor; }

  /// Every anchor of the group, inactive ones too.
  static void GetAllEffects(SceneObject& rootGo, std::vector<GameObjectAttach*>& effects);
  /// The class that an effect's size gives it, for a scene that runs without the authored classes.
  static CullingDisType CalcCullDistanceInEditor(const SceneObject& object, float size);

 private:
  CullingSweep sweep_;
  std::vector<CullingDisType> cullingDisTypes_;
  std::vector<Ref<GameObjectAttach>> effectList_;
  Ref<Transform> centerPoint_;
  size_t cullingEffectCount_ = 0;
  bool isInitialized_ = false;
};

}  // namespace Quorvel
