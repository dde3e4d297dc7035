#pragma once

#include <span>
#include <unordered_map>

#include "platform/graphics/scene/reflection_probe.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "scenes/streaming/scene_data.h"
#include "velmora/scene/minimap_camera.h"

namespace Quorvel {

/// The objects of a map: one for each record, all children of the root. They are kept, inactive, for the next map.
class RSceneNodeTree {
 public:
  /// `parent` and `childs` are those of the hierarchy that the map was authored in.
  struct TreeNode {
    Ref<SceneObject> gameObject;
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> childs;
  };
  struct RendererNode : TreeNode {
    Ref<MeshFilter> meshFilter;
    Ref<MeshRenderer> meshRenderer;
    Ref<MeshCollider> meshCollider;
  };
  struct CameraNode : TreeNode {
    Ref<Camera> camera;
    Ref<Velmora::MinimapCamera> minimapCamera;
    float minimapRatio = 1;
    float minimapSnapEulerAnglesY = 0;
  };
  struct LightNode : TreeNode {
    Ref<Light> light;
  };
  struct ReflectionProbeNode : TreeNode {
    Ref<ReflectionProbe> reflectionProbe;
  };

  /// The renderers are left without mesh and material.
  void Initialize(Transform* root, const RSceneData& sceneData);
  void Release();

  // In the order of their records.
  std::span<const RendererNode> GetRendererNodes() const { return rendererNodes_; }
  std::span<const TreeNode> GetEffectNodes() const { return effectNodes_; }
  std::span<const ReflectionProbeNode> GetRefelctionProbeNodes() const { return reflectionProbeNodes_; }

  /// Of several records with one link id, the first. Null if there is none.
  const TreeNode* GetLinkNode(int32_t linkId) const;
  /// With all its descendants. Ignores null.
  static void SetNodeIsActive(const TreeNode* node, bool isActive);

  Light* GetHeroLight() const { return lightNodes_.empty() ? nullptr : lightNodes_.front().light.Get(); }
  Velmora::MinimapCamera* GetMinimapCamera() const;
  /// These two follow the minimap camera as it is now, and give zero without one.
  Vector2 TransformWorldToMinimapUV(Vector3 position) const;
  Vector3 TransformMinimapUVToWorld(Vector2 uv) const;

 private:
  using Pool = std::vector<Ref<SceneObject>>;

  void CreateRenderers(const RSceneData& data);
  void CreateCameras(const RSceneData& data);
  void CreateLights(const RSceneData& data);
  void CreateReflectionProbes(const RSceneData& data);
  /// Appends a node with an active object, from the pool if it has one.
  template <class Node>
  Node& AddNode(std::vector<Node>& nodes, Pool& pool, std::string_view kind, const RSceneData& data,
                const RSceneData::TransformItem& record);
  void UpdateNodeTransform(TreeNode& node, const RSceneData& data, const RSceneData::TransformItem& record);
  void UpdateParentAndChilds();
  const CameraNode* GetMinimapCameraNode() const;

  Ref<Transform> root_;
  // Each is sized before it is filled, since the nodes point at each other.
  std::vector<RendererNode> rendererNodes_;
  std::vector<TreeNode> effectNodes_;
  std::vector<CameraNode> cameraNodes_;
  std::vector<LightNode> lightNodes_;
  std::vector<ReflectionProbeNode> reflectionProbeNodes_;
  std::vector<TreeNode> emptys_;
  Pool rendererNodePools_;
  Pool rendererColliderNodePools_;
  Pool effectNodePools_;
  Pool cameraNodePools_;
  Pool lightNodePools_;
  Pool reflectionProbeNodePools_;
  std::unordered_map<int32_t, TreeNode*> linkNodeDic_;
  /// In the order registered, which is that of each node's children.
  std::vector<std::pair<TreeNode*, int32_t>> parentLinkIds_;
};

}  // namespace Quorvel
