/*
 * Gathers the renderers below a window's node, with the object attachments that still load, and
 * keeps them ordered and clipped with the window. Enabling runs Reset, which joins an order group
 * and takes in renderers and attachments; OnUpdate then takes in what has loaded and drops what
 * moved to another model, while OnRender follows parent changes and the clip rectangle.
 * SetReOrderRender only marks the group dirty; the orders themselves arrive through
 * SetOverrideOrder. Clear undoes Reset on disable and destroy.
 */
#include "scene_components/models/rgui_ui3d_model.h"

#include "entity/components/canvas_components.h"
#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/attachments/rgui_game_object_attach.h"
#include "scene_components/effects/rgui_srp_effect.h"

namespace Quorvel {
namespace {

constexpr float kCheckInterval = 0.1f;

RGUIUI3DModel* NearestModel(const RGUINode& node, bool includeInactive) {
  return Cast<RGUIUI3DModel>(node.GetComInParentNodes(ComType::UI3DModel, true, includeInactive));
}

/// The effect on the node or an active node below it.
RGUISRPEffect* EffectAt(const RGUINode& node) {
  return Cast<RGUISRPEffect>(node.GetComInChildrenNodes(ComType::SRPEffect, true, false, true));
}

}  // namespace

RGUICanvasScaler* RGUIUI3DModel::GetCanvasScalerInParent() {
  return node ? Cast<RGUICanvasScaler>(node->GetComInParentNodes(ComType::CanvasScaler, true, true)) : nullptr;
}

// Without renderers the model uses no orders, so it reports 0 and leaves the UIClearZDepth canvas
// as it is.
int RGUIUI3DModel::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder) {
  if (core_.RendererCount() == 0) return 0;
  const int incOrder = core_.SetOverrideOrder(order, maxOrder);
  RefreshClearZDepthOrder();
  return incOrder;
}

void RGUIUI3DModel::RefreshClearZDepthOrder() {
  // The node pointer is raw, so the id that ResetRootCanvas saved with it has to match before the
  // node is read.
  if (!groupCanvasNode_ || !groupCanvasNode_->IsNodeValid(groupCanvasNodeId_)) return;
  SceneObject* group = groupCanvasNode_->GetGameObject();
  Transform* child = group ? group->GetTransform().Find("UIClearZDepth") : nullptr;
  RGUINode* childNode = child ? RGUINodeTree::GetNodeInGo(&child->GetObject()) : nullptr;
  // Only a node directly below the group canvas counts.
  if (!childNode || childNode->parent != groupCanvasNode_) return;
  child->GetObject().SetActive(true);
  // Through the mirror, which would otherwise put its own values back.
  auto* canvas = childNode->GetCom<RGUICanvas>(ComType::Canvas);
  if (!canvas || !groupCanvasNode_->canvas) return;
  clearZDepthCanvas_ = canvas->GetComponent();
  canvas->SetOverrideSorting(true);
  // Puts the canvas on the last order of the group's band: a group canvas at 200 with an interval
  // of 100 gives 200 + 100 - 1 = 299, just below 300.
  canvas->SetSortingOrder(groupCanvasNode_->canvas->SortingOrder() +
                          RGUIOverrideOrderGroupMgr::Instance().GroupCanvasOrderInterval() - 1);
}

// Hides the attachments below the node and lists them as still loading. The flag makes OnUpdate
// show them again once no renderer of the model is forced off.
void RGUIUI3DModel::TakeInAttachments(RGUINode& from) {
  isNeedCalcGoAttachRenderering_ = true;
  scratch_.clear();
  from.GetComsInChildrenNodes(ComType::GameObjectAttach, scratch_, true, true, true);
  for (RGUICom* com : scratch_) {
    auto* attach = Cast<RGUIGameObjecAttach>(com);
    if (!attach) continue;
    attach->SetIsForceRenderingOff(true);
    // Taking in the same object again must not list an attachment twice, or OnUpdate would handle
    // its arrival twice.
    if (std::ranges::find(gameObjectAttaches_, Ref(attach)) == gameObjectAttaches_.end())
      gameObjectAttaches_.push_back(attach);
  }
}

void RGUIUI3DModel::OnAddGameobject(SceneObject* object) {
  if (!object) return;
  // Only what the runtime built is taken in: that is all that OnRemoveGameObject can find again to give back.
  RGUINode* objectNode = RGUINodeTree::GetNodeInGo(object);
  if (objectNode) {
    core_.TakeInRenderers(*object);
    TakeInAttachments(*objectNode);
  }
  // Requested for a plain object too, before the return below.
  SetReOrderRender();
  if (!objectNode) return;
  // An actor in a window animates even while no camera of the scene sees it.
  if (auto* controller = objectNode->GetCom<RGUIActorAnimController>(ComType::ActorAnimController))
    controller->SetIsInUI(true);
  // OnRemoveGameObject resumes this for an object that is taken out again.
  if (auto* effect = objectNode->GetCom<RGUISRPEffect>(ComType::SRPEffect)) effect->DisableOptimizeInUI();
}

// Undoes OnAddGameobject for an object with a node: its renderers go back, its attachments leave
// the waiting list, and its actor and effect return to their behaviour outside a window.
void RGUIUI3DModel::OnRemoveGameObject(SceneObject* object) {
  RGUINode* objectNode = object ? RGUINodeTree::GetNodeInGo(object) : nullptr;
  if (!objectNode) return;
  core_.GiveBackRenderers(*object);
  scratch_.clear();
  objectNode->GetComsInChildrenNodes(ComType::GameObjectAttach, scratch_, true, true, true);
  // Matches against the attachments found below the object just now, so those of other objects
  // stay listed.
  std::erase_if(gameObjectAttaches_, [&](const Ref<RGUIGameObjecAttach>& attach) {
    return std::ranges::find(scratch_, static_cast<RGUICom*>(attach.Get())) != scratch_.end();
  });
  if (auto* controller = objectNode->GetCom<RGUIActorAnimController>(ComType::ActorAnimController))
    controller->SetIsInUI(false);
  if (auto* effect = objectNode->GetCom<RGUISRPEffect>(ComType::SRPEffect)) effect->ResumeOptimizeInUI();
}

// Leaves the old group before looking for the new scaler, since the node may have moved to another
// window. With no scaler above, the model stays in no group and both canvas references stay null.
void RGUIUI3DModel::ResetRootCanvas() {
  auto& groups = RGUIOverrideOrderGroupMgr::Instance();
  groups.RemoveFromGroup(this);
  groupCanvasNode_ = nullptr;
  rootCanvasTransform_ = nullptr;
  RGUICanvasScaler* scaler = GetCanvasScalerInParent();
  if (!scaler) return;
  groups.AddToGroup(this);
  groupCanvasNode_ = scaler->node->canvasNode;
  // Saved with the pointer, so that later uses can tell whether it still means the same node.
  groupCanvasNodeId_ = groupCanvasNode_ ? groupCanvasNode_->nodeId : 0;
  if (SceneObject* object = scaler->GetGameObject()) rootCanvasTransform_ = &object->GetTransform();
}

void RGUIUI3DModel::SetReOrderRender() { RGUIOverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(this); }

// Tells the core who owns each renderer by the nearest model found from its node. A renderer moved
// below another model's node is reported as Other, one with no model above it as None.
void RGUIUI3DModel::DropRenderersThatLeft() {
  core_.DropRenderersThatLeft(
      [this](const Renderer& renderer) {
        const RGUINode* rendererNode = RGUINodeTree::GetNodeInGo(&renderer.GetObject());
        if (!rendererNode) return UI3DModelCore::Owner::This;  // only renderers with a node are checked
        const RGUIUI3DModel* model = NearestModel(*rendererNode, true);
        if (!model) return UI3DModelCore::Owner::None;
        return model == this ? UI3DModelCore::Owner::This : UI3DModelCore::Owner::Other;
      },
      false);
}

// Drops an attachment only if it still exists, has a node, and the nearest model from that node is
// another one or none.
void RGUIUI3DModel::DropAttachmentsThatLeft() {
  std::erase_if(gameObjectAttaches_, [this](const Ref<RGUIGameObjecAttach>& attach) {
    const RGUIGameObjecAttach* present = attach.Get();
    return present && present->node && NearestModel(*present->node, false) != this;
  });
}

void RGUIUI3DModel::OnUpdate() {
  // Attached objects never show before the model itself does.
  if (isNeedCalcGoAttachRenderering_ && !gameObjectAttaches_.empty()) {
    // With no renderers nothing counts as hidden, so the attachments are shown at once.
    bool isAnyHidden = false;
    core_.ForEachRenderer([&](const Renderer& renderer) { isAnyHidden = isAnyHidden || renderer.forceRenderingOff; });
    if (!isAnyHidden) {
      // Showing happens once; TakeInAttachments sets the flag again when it hides more.
      isNeedCalcGoAttachRenderering_ = false;
      for (const Ref<RGUIGameObjecAttach>& attach : gameObjectAttaches_) {
        if (RGUIGameObjecAttach* present = attach.Get()) present->SetIsForceRenderingOff(false);
      }
    }
  }
  const float now = Time::GameTime();
  // The showing step above runs on each update, the checks below do not: with the last check at
  // 5.00, a call at 5.06 returns here.
  if (now - lastCheckChildTime_ < kCheckInterval) return;
  if (!gameObjectAttaches_.empty()) {
    lastCheckChildTime_ = now;
    bool anyArrived = false;
    // The index moves on only past an attachment that stays. Erasing entry 0 of three brings the
    // next one to 0, so advancing then would skip it.
    for (size_t i = 0; i < gameObjectAttaches_.size();) {
      RGUIGameObjecAttach* attach = gameObjectAttaches_[i].Get();
      if (!attach || !attach->IsLoadComplete()) {
        ++i;
        continue;
      }
      gameObjectAttaches_.erase(gameObjectAttaches_.begin() + static_cast<ptrdiff_t>(i));
      anyArrived = true;
      if (!attach->node) continue;
      if (RGUISRPEffect* effect = EffectAt(*attach->node)) effect->DisableOptimizeInUI();
      // The loaded content came after Reset or OnAddGameobject gathered renderers, so it has to be
      // gathered now.
      if (SceneObject* object = attach->GetGameObject()) core_.TakeInRenderers(*object);
    }
    // One request covers all that arrived in this check.
    if (anyArrived) SetReOrderRender();
  }
  DropRenderersThatLeft();
  DropAttachmentsThatLeft();
}

void RGUIUI3DModel::OnRender() {
  if (!IsActiveAndEnabled()) return;
  // A changed parent path or active state can put the node under a different canvas, so root and
  // group are looked up again and a new order is requested.
  if (node->HasFlag(RGUINodeFlag::ParentTransformPathChange) || node->HasFlag(RGUINodeFlag::ActiveStateChange)) {
    ResetRootCanvas();
    SetReOrderRender();
  }
  // Repeated in each render pass that gets here, because the parent's clip rectangle may have
  // changed.
  if (core_.isSupportClip) TakeClipFromParent();
}

// Without a root canvas or a parent node the clip rectangle stays as it was.
void RGUIUI3DModel::TakeClipFromParent() {
  const Transform* root = rootCanvasTransform_.Get();
  if (!root || !core_.isSupportClip || !node->parent) return;
  const RGUINode& parent = *node->parent;
  const Camera* camera =
      groupCanvasNode_ && groupCanvasNode_->IsNodeValid(groupCanvasNodeId_) && groupCanvasNode_->canvas
          ? groupCanvasNode_->canvas->WorldCamera()
          : nullptr;
  // The parent's rectangle needs the canvas's camera to become a screen rectangle; with no mask or
  // no camera a zero rectangle is set in its place.
  const bool isClipped = parent.HasFlag(RGUINodeFlag::UseRectMas2DClipRect) && camera;
  core_.SetClipRect(isClipped ? UI3DModelCore::ScreenRect(parent.clipRect, *root, *camera) : Vector4{});
}

void RGUIUI3DModel::TryRemoveClip() {
  if (!core_.isSupportClip) return;
  core_.curClipRect = {};
  TakeClipFromParent();
}

// Starts from Clear, so that a repeated enable does not build on old lists. The group is joined
// and the renderers are in before the new order is requested.
void RGUIUI3DModel::Reset() {
  Clear();
  ResetRootCanvas();
  core_.TakeInRenderers(*GetGameObject());
  TakeInAttachments(*node);
  SetReOrderRender();
}

void RGUIUI3DModel::Clear() {
  // What has left goes first, so that the steps below do not give back renderers or resume effects
  // that now belong to another model.
  DropRenderersThatLeft();
  DropAttachmentsThatLeft();
  for (const Ref<RGUIGameObjecAttach>& attach : gameObjectAttaches_) {
    const RGUIGameObjecAttach* present = attach.Get();
    if (!present || !present->node) continue;
    if (RGUISRPEffect* effect = EffectAt(*present->node)) effect->ResumeOptimizeInUI();
  }
  gameObjectAttaches_.clear();
  core_.GiveBackAll();
  // Each enable joins a group again through ResetRootCanvas.
  RGUIOverrideOrderGroupMgr::Instance().RemoveFromGroup(this);
  groupCanvasNode_ = nullptr;
  rootCanvasTransform_ = nullptr;
  lastCheckChildTime_ = 0;
  core_.curClipRect = {};
}

void RGUIUI3DModel::OnAwakeInNodeTree() {
  // Without a rectangle or a canvas renderer the passes would leave the node out; the model needs its render pass.
  node->ClearFlag(RGUINodeFlag::IgnoreDirty);
  RGUINodeTree::SetDirty(node);
}

void RGUIUI3DModel::OnEnableInNodeTree() {
  // The lists are filled before the first update can run on them.
  Reset();
  RGUIRunners::AddUpdate(this);
}

void RGUIUI3DModel::OnDisableInNodeTree() {
  Clear();
  TryRemoveClip();
  RGUIRunners::RemoveUpdate(this);
}

void RGUIUI3DModel::OnDestroyInNodeTree() {
  Clear();
  TryRemoveClip();
  RGUIOverrideOrderGroupMgr::Instance().RemoveFromGroup(this);
}

// Puts the fields back to their starting values for the next use, including the clip option and
// the flag that has OnUpdate show attachments.
void RGUIUI3DModel::Release() {
  overrideSortingOrder = 0;
  core_.Clear();
  core_.isSupportClip = false;
  core_.curClipRect = {};
  rootCanvasTransform_ = nullptr;
  groupCanvasNode_ = nullptr;
  groupCanvasNodeId_ = 0;
  gameObjectAttaches_.clear();
  lastCheckChildTime_ = 0;
  clearZDepthCanvas_ = nullptr;
  isNeedCalcGoAttachRenderering_ = true;
}

void RGUIUI3DModel::GetInspectorInfo(InspectorRows& rows) const {
  rows.Int("overrideSortingOrder", overrideSortingOrder);
  rows.Toggle("isSupportClip", core_.isSupportClip);
}

}  // namespace Quorvel
