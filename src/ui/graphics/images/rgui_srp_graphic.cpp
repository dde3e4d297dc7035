#include "ui/graphics/images/rgui_srp_graphic.h"

#include <map>

#include "entity/components/canvas_components.h"
#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/texture.h"
#include "widgets/graphics/srp_graphic.h"

namespace Quorvel {
namespace {

std::map<int, Ref<Canvas>> overrideCanvasDic;
std::vector<Ref<RGUISrpGraphic>> idleProxies;

RGUINode* CreateCanvasNode(SceneObject& layer) {
  if (SceneObject* prefab = RGUISrpGraphics::CanvasPrefab.Get()) {
    return RGUIGameObjects::InstantiateNode(prefab, &layer.GetTransform());
  }
  RGUINode* bare = RGUIGameObjects::CreateCanvasNode({}, &layer.GetTransform(), false);
  bare->GetGameObject()->SetLayer(layer.Layer());
  return bare;
}

}  // namespace

void RGUISrpGraphic::SetSourceGraphic(RGUIGraphic* source) {
  sourceGraphic_ = source;
  isPlaced_ = false;
}

Mesh* RGUISrpGraphic::GetMesh() const { return node->canvasRenderer->GetMesh(); }

void RGUISrpGraphic::SetRenderMesh(Mesh* mesh) { node->canvasRenderer->SetMesh(mesh); }

void RGUISrpGraphic::SetRenderMaterial(Material* value, int index) {
  node->canvasRenderer->SetMaterialCount(1);
  node->canvasRenderer->SetMaterial(value, index);
}

void RGUISrpGraphic::SetRenderTexture(Texture* value) { node->canvasRenderer->SetTexture(value); }

void RGUISrpGraphic::SetRendererCull(bool isCull) { node->canvasRenderer->SetCull(isCull); }

void RGUISrpGraphic::SetRendereAlpha(float alpha) {
  alpha_ = alpha;
  if (sourceGraphic_) node->canvasRenderer->SetAlpha(sourceGraphic_->node->canvasRenderer->InheritedAlpha() * alpha);
}

void RGUISrpGraphic::OnEnableInNodeTree() { RGUIRunners::AddPostRenderCanvasesUpdate(this); }

void RGUISrpGraphic::OnDisableInNodeTree() { RGUIRunners::RemovePostRenderCanvasesUpdate(this); }

void RGUISrpGraphic::OnPostWillRenderCanvases() {
  if (!sourceGraphic_ || !sourceGraphic_->IsNodeActive()) return;
  // The canvas groups above the source tell nobody when they fade.
  SetRendereAlpha(alpha_);
  UpdateTransform(*sourceGraphic_->node);
}

void RGUISrpGraphic::UpdateTransform(const RGUINode& source) {
  if (!node->canvas || (!source.canvasRenderer->HasMoved() && isPlaced_)) return;
  isPlaced_ = true;
  FollowSource(*node->transform, *source.transform);
}

void RGUISrpGraphic::Release() {
  Super::Release();
  SetSourceGraphic(nullptr);
  alpha_ = 1;
}

RGUISrpGraphic* RGUISrpGraphics::CreateGraphic() {
  while (!idleProxies.empty()) {
    RGUISrpGraphic* proxy = idleProxies.back().Get();
    idleProxies.pop_back();
    if (!proxy || proxy->node->IsDie()) continue;
    proxy->SetIsEnabled(true);
    return proxy;
  }
  RGUINode* node = RGUIGameObjects::CreateRectTransformNode("SrpGraphic", nullptr, false);
  return node->GetOrAddCom<RGUISrpGraphic>(ComType::SrpGraphic);
}

void RGUISrpGraphics::ReleaseGraphic(RGUISrpGraphic& proxy) {
  if (proxy.node->IsDie()) return;
  proxy.SetIsEnabled(false);
  proxy.SetRendererCull(true);
  proxy.SetSourceGraphic(nullptr);
  if (idleProxies.size() < kMostIdleProxies) {
    idleProxies.push_back(&proxy);
  } else {
    RGUIGameObjects::Destroy(proxy.GetGameObject());
  }
}

Canvas* RGUISrpGraphics::GetOverrideCanvas(int order) {
  Ref<Canvas>& cached = overrideCanvasDic[order];
  const RGUINode* cachedNode = cached ? RGUINodeTree::GetNodeInGo(&cached->GetObject()) : nullptr;
  if (cachedNode && !cachedNode->IsDie()) return cached.Get();

  SceneObject* layer = SceneObject::Find("GameRoot/UILayer");
  RGUINode* node = layer ? CreateCanvasNode(*layer) : nullptr;
  cached = node ? node->GetGameObject()->GetComponent<Canvas>() : nullptr;
  if (!cached) return nullptr;
  node->MarkLogicRootTransform();
  SetUpOverrideCanvas(*cached, order);
  // Under another canvas, the mirror would put its own sorting back at its first update.
  if (auto* mirror = node->GetCom<RGUICanvas>(ComType::Canvas)) {
    mirror->SetOverrideSorting(true);
    mirror->SetSortingOrder(order);
  }
  return cached.Get();
}

void RGUISrpGraphics::OnSetIsInFullScreenView(bool isInFullScreenView) {
  for (const auto& [order, canvas] : overrideCanvasDic) {
    if (canvas) RGUINodeTree::SetIsOffLoigcInLogicRoot(&canvas->GetObject(), isInFullScreenView);
  }
}

void RGUISrpGraphics::OnGameStop() {
  for (const Ref<RGUISrpGraphic> proxy : std::exchange(idleProxies, {})) {
    if (proxy) RGUIGameObjects::Destroy(proxy->GetGameObject());
  }
  overrideCanvasDic.clear();
}

void RGUISrpGraphic::GetInspectorInfo(InspectorRows& rows) const {
  const RGUIGraphic* source = SourceGraphic();
  rows.Object("sourceGrphicObj", source ? source->GetGameObject() : nullptr);
  rows.Object("texture", GetMainTexture());
}

}  // namespace Quorvel
