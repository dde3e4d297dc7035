#pragma once

#include <map>
#include <vector>

#include "foundation/containers/singleton.h"
#include "platform/graphics/pipeline/command_list.h"
#include "platform/objects/scene_object.h"
#include "render/modules/modules_setting.h"

namespace Quorvel {

struct PipelineContext;

/// The copies of one static mesh.
struct InstancingDrawItem {
  void Describe(Fields& f);

  Ref<Mesh> mesh;
  Ref<Material> material;
  /// The copies are mirrored.
  bool oddNegativeScaling = false;
  std::vector<Matrix4x4> matrices;
  /// Negative for none; otherwise there is one scale and offset for each copy.
  int32_t lightmapIndex = -1;
  std::vector<Vector4> lightmapScaleOffsets;
};

/// One group of copies, and the values that it is drawn with.
class GPUInstancing {
 public:
  explicit GPUInstancing(InstancingDrawItem item) : item_(std::move(item)) {}

  /// At the first call, takes the scene's lightmap and light.
  void TryUpdate();
  void DrawForwardPass(CommandList& commands) const;

 private:
  InstancingDrawItem item_;
  MaterialPropertyBlock propertyBlock_;
  bool isDirty_ = true;
};

/// Draws groups of repeated scenery for the main camera, in the order added. They are not culled and cast no shadows.
class GPUInstances : public Singleton<GPUInstances> {
 public:
  /// Gives a key that is never used again.
  int AddInstancing(InstancingDrawItem item);
  void RemoveInstancing(int key) { instancingInfoDic_.erase(key); }

  void Draw(PipelineContext& context);

 private:
  std::map<int, GPUInstancing> instancingInfoDic_;
  int incKey_ = 0;
};

/// Has a scene's groups drawn while it is enabled.
class SRPScene : public Component {
  ENGINE_OBJECT(SRPScene, Component);

 public:
  const std::vector<InstancingDrawItem>& Instances() const { return instances_; }
  void SetInstances(std::vector<InstancingDrawItem> instances);

  void Describe(Fields& f) override;

  int32_t assetMask = AssetMaskFlag::Scene;
  /// What the groups were made from, for authoring tools.
  Ref<SceneObject> instancingObjectsBake;

 private:
  void OnEnable() override { CreateInstancing(); }
  void OnDisable() override { DelInstancing(); }
  void CreateInstancing();
  void DelInstancing();

  std::vector<InstancingDrawItem> instances_;
  std::vector<int> instatncingKeys_;
};

}  // namespace Quorvel
