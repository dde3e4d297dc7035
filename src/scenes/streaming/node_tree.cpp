/*
 * Turns the records of a map into scene objects, and on release parks most of them in pools for
 * the next map. Each record goes through AddNode, which places an object and registers its link
 * id; once all nodes exist, UpdateParentAndChilds joins them into the authored tree. That tree
 * lives in the TreeNode pointers alone, while the objects lie flat under the root, so whatever is
 * meant for a branch must walk childs. Release has to come between two calls of Initialize,
 * because the lists and link tables are only appended to.
 */
#include "scenes/streaming/node_tree.h"

#include "loading/tables/string_pool.h"

namespace Quorvel {
namespace {

using TreeNode = RSceneNodeTree::TreeNode;

/// Skips what was destroyed along with its root.
SceneObject* TakeFrom(std::vector<Ref<SceneObject>>& pool) {
  // The pop is the loop's step, so it also runs after the round that found a live object: what is
  // returned has left the pool and cannot be given to two nodes. Null means that nothing alive was
  // left.
  SceneObject* object = nullptr;
  for (; !object && !pool.empty(); pool.pop_back()) object = pool.back().Get();
  return object;
}

void Park(const TreeNode& node, std::vector<Ref<SceneObject>>& pool) {
  // An object destroyed while the map was up is not pooled.
  if (!node.gameObject) return;
  node.gameObject->SetActive(false);
  pool.push_back(node.gameObject);
}

template <class Node>
void ParkAll(std::vector<Node>& nodes, std::vector<Ref<SceneObject>>& pool) {
  for (const Node& node : nodes) Park(node, pool);
  nodes.clear();
}

// Climbs from the node to its topmost parent; a node counts as within itself. The climb ends
// because UpdateParentAndChilds never lets a loop form.
bool IsWithin(const TreeNode* node, const TreeNode* ancestor) {
  while (node && node != ancestor) node = node->parent;
  return node != nullptr;
}

Velmora::MinimapProjection ProjectionOf(const RSceneNodeTree::CameraNode& node) {
  const Transform& transform = node.camera->GetTransform();
  // A snap angle of 0 means none: the camera's own yaw is used. A snap of 90 gives 90 whatever the
  // camera's yaw; a snap of 0 with the camera at 30 gives 30.
  const float yaw = node.minimapSnapEulerAnglesY != 0 ? node.minimapSnapEulerAnglesY : transform.EulerAngles().y;
  return {transform.Position(), node.camera->orthographicSize, node.minimapRatio, yaw};
}

}  // namespace

template <class Node>
Node& RSceneNodeTree::AddNode(std::vector<Node>& nodes, Pool& pool, std::string_view kind, const RSceneData& data,
                              const RSceneData::TransformItem& record) {
  SceneObject* object = TakeFrom(pool);
  if (!object) {
    // The number is the length of the list when the object was made, so a first new renderer is
    // "renderer_0". A pooled object keeps its old name, so names can repeat and do not tell a
    // node's present index.
    object = New<SceneObject>(fmt::format("{}_{}", kind, nodes.size()));
    // Done for new objects only; a pooled one stays under the parent it already has.
    object->GetTransform().SetParent(root_.Get(), false);
  }
  // The list must not reallocate here, since linkNodeDic_ and parentLinkIds_ hold the addresses of
  // earlier nodes. Any new caller has to reserve room for all its records first.
  Node& node = nodes.emplace_back();
  node.gameObject = object;
  UpdateNodeTransform(node, data, record);
  // Activated only once transform, tag and layer are set, so that hooks run on an object already
  // in place. The settings of its kind follow after the return, in the caller.
  object->SetActive(true);
  return node;
}

void RSceneNodeTree::Initialize(Transform* root, const RSceneData& data) {
  root_ = root;
  CreateRenderers(data);
  effectNodes_.reserve(data.effects.size());
  for (const auto& record : data.effects) AddNode(effectNodes_, effectNodePools_, "effect", data, record.transform);
  CreateCameras(data);
  CreateLights(data);
  CreateReflectionProbes(data);
  // Empties are not pooled: this list stays empty, so each one gets a new object, which Release
  // destroys.
  Pool noPool;
  emptys_.reserve(data.emptys.size());
  for (const auto& record : data.emptys) AddNode(emptys_, noPool, "empty", data, record);
  // Comes last because a parent may be of another kind than its child, or be made after it.
  UpdateParentAndChilds();
}

void RSceneNodeTree::CreateRenderers(const RSceneData& data) {
  rendererNodes_.reserve(data.renderers.size());
  for (const RSceneData::RendererItem& record : data.renderers) {
    // Two pools, so that an object that already carries a MeshCollider is not reused for a record
    // without one.
    Pool& pool = record.useCollider ? rendererColliderNodePools_ : rendererNodePools_;
    RendererNode& node = AddNode(rendererNodes_, pool, "renderer", data, record.transform);
    node.meshFilter = node.gameObject->GetOrAddComponent<MeshFilter>();
    node.meshRenderer = node.gameObject->GetOrAddComponent<MeshRenderer>();
    if (record.useCollider) node.meshCollider = node.gameObject->GetOrAddComponent<MeshCollider>();

    MeshRenderer& renderer = *node.meshRenderer;
    renderer.lightmapIndex = record.lightmapIndex;
    renderer.lightmapScaleOffset = data.Float4(record.lightmapScaleOffsetId);
    renderer.reflectionProbeUsage = record.reflectionProbeUsage;
    renderer.renderingLayerMask = record.renderingLayerMask;
  }
}

void RSceneNodeTree::CreateCameras(const RSceneData& data) {
  cameraNodes_.reserve(data.cameras.size());
  for (const RSceneData::CameraItem& record : data.cameras) {
    CameraNode& node = AddNode(cameraNodes_, cameraNodePools_, "camera", data, record.transform);
    SceneObject& object = *node.gameObject;
    node.camera = object.GetOrAddComponent<Camera>();
    // Height over width: a texture 512 high and 1024 wide gives 0.5. The cast comes before the
    // division, which would otherwise drop the fraction.
    node.minimapRatio =
        static_cast<float>(record.minimapTextureHeight) / static_cast<float>(record.minimapTextureWidth);
    node.minimapSnapEulerAnglesY = record.minimapSnapEulerAnglesY;

    Camera& camera = *node.camera;
    camera.SetEnabled(record.enabled);
    camera.orthographic = record.orthographic;
    camera.orthographicSize = record.orthographicSize;
    camera.clearFlags = record.clearFlags;
    camera.backgroundColor = data.ColorAt(record.colorId);
    camera.cullingMask = record.cullingMask;
    camera.fieldOfView = record.fieldOfView;
    camera.nearClipPlane = record.nearClipPlane;
    camera.farClipPlane = record.farClipPlane;
    camera.depth = record.depth;

    if (!record.isMinimapCamera) {
      // A pooled object may have been the minimap camera of the last map. The component is removed
      // at once, and the node's minimapCamera stays null, which is how GetMinimapCameraNode passes
      // it over.
      DestroyImmediate(object.GetComponent<Velmora::MinimapCamera>());
      continue;
    }
    node.minimapCamera = object.GetOrAddComponent<Velmora::MinimapCamera>();
    node.minimapCamera->MapTextureWidth = record.minimapTextureWidth;
    node.minimapCamera->MapTextureHeight = record.minimapTextureHeight;
    node.minimapCamera->SnapEulerAnglesY = record.minimapSnapEulerAnglesY;
    // Called after the three fields are written, so that it works with the new values.
    node.minimapCamera->Refresh();
  }
}

void RSceneNodeTree::CreateLights(const RSceneData& data) {
  lightNodes_.reserve(data.lights.size());
  for (const RSceneData::LightItem& record : data.lights) {
    LightNode& node = AddNode(lightNodes_, lightNodePools_, "light", data, record.transform);
    node.light = node.gameObject->GetOrAddComponent<Light>();
    Light& light = *node.light;
    light.type = record.type;
    light.color = data.ColorAt(record.colorId);
    light.intensity = record.intensity;
    light.cullingMask = record.cullingMask;
    light.renderingLayerMask = static_cast<uint32_t>(record.renderingLayerMask);
  }
}

void RSceneNodeTree::CreateReflectionProbes(const RSceneData& data) {
  reflectionProbeNodes_.reserve(data.reflectionProbes.size());
  for (const RSceneData::ReflectionProbeItem& record : data.reflectionProbes) {
    ReflectionProbeNode& node =
        AddNode(reflectionProbeNodes_, reflectionProbeNodePools_, "reflectionprobe", data, record.transform);
    node.reflectionProbe = node.gameObject->GetOrAddComponent<ReflectionProbe>();
    ReflectionProbe& probe = *node.reflectionProbe;
    probe.mode = ReflectionProbeMode::Custom;
    // A pooled probe can still hold the texture of the map before.
    probe.customBakedTexture = nullptr;
    probe.importance = record.importance;
    probe.intensity = record.intensity;
    probe.blendDistance = record.blendDistance;
    probe.size = data.Float3(record.sizeId);
    probe.center = data.Float3(record.centerId);
  }
}

void RSceneNodeTree::UpdateNodeTransform(TreeNode& node, const RSceneData& data,
                                         const RSceneData::TransformItem& record) {
  SceneObject& object = *node.gameObject;
  Transform& transform = object.GetTransform();
  transform.SetLocalPosition(data.Float3(record.positionId));
  // The four floats are taken over bit for bit, so their stored order must be that of Quaternion's
  // members.
  transform.SetLocalRotation(std::bit_cast<Quaternion>(data.Float4(record.rotationId)));
  transform.SetLocalScale(data.Float3(record.scaleId));
  object.SetTag(StringPool::GetString(record.tagStrId));
  object.SetLayer(record.layer);
  // The first record with a link id wins, and only it gets an entry for its parent. If two records
  // carry id 7, the second still has its object, but no lookup finds it and it joins no parent.
  if (linkNodeDic_.try_emplace(record.linkId, &node).second) parentLinkIds_.emplace_back(&node, record.parentLinkId);
}

// Say link 1 names 2 as its parent and link 2 names 1. Node 1 is put under node 2; then node 2 is
// refused, because its parent-to-be already lies within it, and stays a root. A node that names
// itself is refused in the same way, and an unknown parent id leaves a root too.
void RSceneNodeTree::UpdateParentAndChilds() {
  for (const auto& [node, parentLinkId] : parentLinkIds_) {
    const auto parent = linkNodeDic_.find(parentLinkId);
    // The link that would close a loop is left out.
    if (parent == linkNodeDic_.end() || IsWithin(parent->second, node)) continue;
    node->parent = parent->second;
    node->parent->childs.push_back(node);
  }
}

void RSceneNodeTree::Release() {
  root_ = nullptr;
  // Both tables point into the node lists, so they are emptied before those are.
  linkNodeDic_.clear();
  parentLinkIds_.clear();
  for (const RendererNode& node : rendererNodes_) {
    // Each component is checked, since it may have been destroyed along with its object. Dropping
    // mesh and material keeps a parked object from holding on to the old map's assets, or showing
    // them when it is taken again.
    if (node.meshRenderer) node.meshRenderer->SetSharedMaterial(nullptr);
    if (node.meshFilter) node.meshFilter->sharedMesh = nullptr;
    if (node.meshCollider) node.meshCollider->sharedMesh = nullptr;
    // The same split as in CreateRenderers, told here by the collider itself because the records
    // are no longer at hand.
    Park(node, node.meshCollider ? rendererColliderNodePools_ : rendererNodePools_);
  }
  rendererNodes_.clear();
  ParkAll(effectNodes_, effectNodePools_);
  ParkAll(cameraNodes_, cameraNodePools_);
  ParkAll(lightNodes_, lightNodePools_);
  ParkAll(reflectionProbeNodes_, reflectionProbeNodePools_);
  for (const TreeNode& node : emptys_) Destroy(node.gameObject);
  emptys_.clear();
}

const TreeNode* RSceneNodeTree::GetLinkNode(int32_t linkId) const {
  const auto found = linkNodeDic_.find(linkId);
  return found == linkNodeDic_.end() ? nullptr : found->second;
}

// The whole branch is switched object by object: in the engine they are siblings under the root,
// so switching the node's own object would not reach its descendants.
void RSceneNodeTree::SetNodeIsActive(const TreeNode* node, bool isActive) {
  if (!node) return;
  // Gathered first and without recursion: the hooks may change the map, and the data sets the depth.
  std::vector<Ref<SceneObject>> objects;
  // A stack gives parents before children. The children are pushed in reverse so that the first is
  // popped first: for children a and b, b goes in, then a, and all of a's branch is done before b.
  for (std::vector<const TreeNode*> open{node}; !open.empty();) {
    const TreeNode* next = open.back();
    open.pop_back();
    objects.push_back(next->gameObject);
    open.insert(open.end(), next->childs.rbegin(), next->childs.rend());
  }
  // From here on no TreeNode is touched. Each reference is tested on its turn, because an earlier
  // hook may have destroyed that object.
  for (const Ref<SceneObject> object : objects) {
    if (object) object->SetActive(isActive);
  }
}

const RSceneNodeTree::CameraNode* RSceneNodeTree::GetMinimapCameraNode() const {
  // The first record with both components alive counts, so a camera destroyed since the map was
  // built is passed over.
  for (const CameraNode& node : cameraNodes_) {
    if (node.minimapCamera && node.camera) return &node;
  }
  return nullptr;
}

Velmora::MinimapCamera* RSceneNodeTree::GetMinimapCamera() const {
  const CameraNode* node = GetMinimapCameraNode();
  return node ? node->minimapCamera.Get() : nullptr;
}

Vector2 RSceneNodeTree::TransformWorldToMinimapUV(Vector3 position) const {
  const CameraNode* node = GetMinimapCameraNode();
  return node ? ProjectionOf(*node).WorldToUV(position) : Vector2{};
}

Vector3 RSceneNodeTree::TransformMinimapUVToWorld(Vector2 uv) const {
  const CameraNode* node = GetMinimapCameraNode();
  return node ? ProjectionOf(*node).UVToWorld(uv) : Vector3{};
}

}  // namespace Quorvel
