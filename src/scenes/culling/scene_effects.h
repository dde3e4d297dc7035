#pragma once

#include <string>
#include <vector>

#include "platform/objects/object.h"
#include "scenes/culling/culling_sweep.h"

namespace Engine {
class Transform;
}

namespace Quorvel {

struct RSceneData;
class RSceneNodeTree;

/// Creates a map's effects as they come into range of a centre, and releases them as they leave.
class RSceneEffects {
 public:
  RSceneEffects();

  void Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree);
  void Update();
  void Release();

  void SetCenterPosition(Vector3 position) { sweep_.centerPosition = position; }
  void SetCullingDistanceFactor(float factor) { sweep_.cullingDistanceFactor = factor; }

 private:
  struct EffectItem {
    void SetActive(bool active);

    Ref<Transform> transform;
    CullingDisType cullingDisType;
    Vector3 position;
    std::string abName;
    std::string assetName;
    bool isActive = false;
    int goItemId = 0;
  };

  CullingSweep sweep_;
  std::vector<EffectItem> effectList_;
};

}  // namespace Quorvel
