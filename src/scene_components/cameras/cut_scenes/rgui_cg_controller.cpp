/*
 * Runs a cut-scene for a node: it links a timeline director and buttons, lets live actors replace
 * what tracks drive, and undoes that when the play ends. Link ids go from the pool record through
 * ReadInPool to OnLinkInNodeTree, which turns them into references. While the component is
 * enabled, OnUpdate polls the shared play_ for the end, and End calls Clear before the end
 * callback. AddActor records each actor it places in newActorList_, the list from which Clear
 * works. AddActor therefore needs a linked director with a timeline, and so has to come after
 * linking.
 */
#include "scene_components/cameras/cut_scenes/rgui_cg_controller.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/animation/animator.h"
#include "scene_components/cameras/cut_scenes/cg_controller.h"
#include "scene_components/cameras/followers/attach_transform.h"
#include "scene_components/cameras/followers/rgui_attach_transform.h"
#include "ui/controls/pointer/rgui_button.h"
#include "velmora/core/extensions.h"
#include "widgets/controls/button.h"

namespace Quorvel {
namespace {

// Null both for an object without a node and for a node without a follower, so callers need one
// check only.
RGUIAttachTransform* FollowerOf(const SceneObject& object) {
  const RGUINode* node = RGUINodeTree::GetNodeInGo(&object);
  return node ? node->GetCom<RGUIAttachTransform>(ComType::AttachTransform) : nullptr;
}

}  // namespace

void CGControllerItem::Describe(RecordFields& f) {
  f.Link<uint16_t>("skinBtn", skinBtnLinkId);
  f.Links<uint8_t, uint16_t>("operaBtns", operaBtnLinkIds);
  f.Links<uint8_t, uint16_t>("roleEffcts", roleEffctIds);
}

void CGControllerItem::ToClassic(ClassicNode& node) const {
  auto& controller = node.Add<CGController>();
  node.WithLinked<Button>(skinBtnLinkId, [&controller](Button& button) { controller.skinBtn = &button; });
  for (const LinkId link : operaBtnLinkIds) {
    node.WithLinked<Button>(link, [&controller](Button& button) { controller.operaBtns.emplace_back(&button); });
  }
  for (const LinkId link : roleEffctIds) {
    node.WithLinked<AttachTransform>(
        link, [&controller](AttachTransform& effect) { controller.roleEffcts.emplace_back(&effect); });
  }
}

RGUICGController::RGUICGController() {
  // Set once for the component's lifetime: Reset keeps this function, so a controller that was
  // released and read in again still undoes its plays.
  play_.clear = [this] { Clear(); };
}

void RGUICGController::ReadInPool(int index) {
  const auto& item = Record<CGControllerItem>(index);
  skinBtnLinkId_ = item.skinBtnLinkId;
  operaBtnLinkIds_ = item.operaBtnLinkIds;
  roleEffctIds_ = item.roleEffctIds;
}

void RGUICGController::OnLinkInNodeTree() {
  play_.director = Cast<PlayableDirector>(node->GetComponentInChildren(ComType::PlayableDirector, false));
  skipBtn_ = Linked<RGUIButton>(skinBtnLinkId_, ComType::Button);
  if (RGUIButton* skip = skipBtn_.Get()) {
    // The listener holds a Ref and tests it at the click, because the button may outlive this
    // controller.
    skip->AddClickListener([self = Ref<RGUICGController>(this)] {
      if (self) self->Skip();
    });
  }
  // Emptied first, so that linking again does not append the same buttons twice.
  operaBtns_.clear();
  for (const LinkId link : operaBtnLinkIds_) {
    // A link without a node adds no slot, so later buttons move up: with links A, missing, C,
    // button C has index 1. A node without a button does add an empty slot, which
    // SetOperaBtnCallback passes over.
    if (const RGUINode* linked = Linked(link)) operaBtns_.emplace_back(linked->GetCom<RGUIButton>(ComType::Button));
  }
  roleEffcts_.clear();
  for (const LinkId link : roleEffctIds_) {
    const RGUINode* linked = Linked(link);
    roleEffcts_.emplace_back(linked ? linked->GetCom<RGUIAttachTransform>(ComType::AttachTransform) : nullptr);
  }
}

// The end of a play is noticed by polling only between this registration and its removal in
// OnDisableInNodeTree.
void RGUICGController::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUICGController::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUICGController::OnUpdate() {
  // DetectEnd reports an end in one frame only, so End has to follow at once or the callback would
  // be missed.
  if (play_.DetectEnd()) play_.End();
}

// A play that is under way ends with its object, so that whoever waits for its end hears of it.
void RGUICGController::OnDestroyInNodeTree() { play_.EndIfUnderway(); }

void RGUICGController::SetOperaBtnCallback(int btnIndex, std::function<void(int)> callback) {
  // The index counts slots in operaBtns_, not link ids. Negative indices, and indices at or past
  // the size, are ignored.
  if (btnIndex < 0 || btnIndex >= std::ssize(operaBtns_)) return;
  RGUIButton* button = operaBtns_[btnIndex].Get();
  if (!button) return;
  // The listener carries its own index, so one callback can serve several buttons: a click on slot
  // 2 calls callback(2). An empty callback is accepted and does nothing.
  button->AddClickListener([btnIndex, callback = std::move(callback)] {
    if (callback) callback(btnIndex);
  });
}

bool RGUICGController::AddActor(SceneObject* newActor, std::string_view trackName) {
  PlayableDirector* director = play_.director.Get();
  // All preconditions are tested before the first change, so a refusal here leaves even the
  // animator alone.
  if (!newActor || !RGUINodeTree::GetNodeInGo(newActor) || !director || !director->PlayableAsset()) return false;
  // Done before PutActor, so that the actor has its animator when the track is bound to it.
  if (auto* entity = newActor->GetComponent<RGUIEntity>()) entity->GetOrAddComonentAndCom(ComType::Animator);
  const auto handOver = [newActor](SceneObject& oldActor) { HandOverFollower(oldActor, *newActor); };
  if (!play_.PutActor(*newActor, trackName, handOver)) return false;
  // Transforms, not nodes: an object attached under a bone has no node of the actor's tree.
  RetargetRoleEffects(
      roleEffcts_, [newActor](std::string_view name) { return Velmora::FindByName(newActor->GetTransform(), name); });
  // Reached only after a successful swap. Clear sets the flag back to true, which it can do only
  // for actors entered in the list below.
  CutScenePlay::SetLODGroupEnabeld(*newActor, false);
  newActorList_.emplace_back(newActor);
  return true;
}

void RGUICGController::HandOverFollower(SceneObject& oldActor, SceneObject& newActor) {
  // The same actor again, on a second play, finds its own follower, which the first play's end switched off.
  const RGUIAttachTransform* old = FollowerOf(oldActor);
  if (!old) return;
  if (RGUIAttachTransform* own = FollowerOf(newActor)) {
    // An actor with a follower of its own keeps that follower's target, offset and rotation; only
    // its enabled state changes.
    own->SetIsEnabled(true);
    return;
  }
  RGUINode* node = RGUINodeTree::GetNodeInGo(&newActor);
  auto* copy = node ? node->GetOrAddCom<RGUIAttachTransform>(ComType::AttachTransform) : nullptr;
  if (!copy) return;
  // Target, offset and rotation are copied together, since the offset and rotation are relative to
  // the target's frame. The old object's follower is only read, never altered.
  copy->SetTarget(old->Target());
  copy->SetOffset(old->Offset());
  copy->SetRotation(old->Rotation());
}

void RGUICGController::Clear() {
  bool hadRuntimeActor = false;
  for (const Ref<SceneObject>& held : newActorList_) {
    SceneObject* actor = held.Get();
    if (!actor) continue;
    // PutActor deactivates the object that a track drove, and that may be an actor added earlier.
    // If A and then B are put on the same track, A is switched off, both are in the list, and A
    // comes back here.
    actor->SetActive(true);
    // Reactivation applies to any actor still alive; the follower and level-of-detail steps need a
    // node.
    if (!RGUINodeTree::GetNodeInGo(actor)) continue;
    if (RGUIAttachTransform* follower = FollowerOf(*actor)) follower->SetIsEnabled(false);
    CutScenePlay::SetLODGroupEnabeld(*actor, true);
    hadRuntimeActor = true;
  }
  // The option buttons are dropped only after a play with at least one live actor that still has a
  // node. From then on SetOperaBtnCallback finds no slot until OnLinkInNodeTree fills the list
  // again.
  if (hadRuntimeActor) operaBtns_.clear();
  newActorList_.clear();
}

void RGUICGController::Release() {
  // Drops the end callback without running it, unlike OnDestroyInNodeTree, which ends a play that
  // is under way.
  play_.Reset();
  skipBtn_ = nullptr;
  operaBtns_.clear();
  roleEffcts_.clear();
  newActorList_.clear();
  operaBtnLinkIds_.clear();
  roleEffctIds_.clear();
  skinBtnLinkId_ = 0;
}

void RGUICGController::GetInspectorInfo(InspectorRows& rows) const {
  const RGUIButton* skip = skipBtn_.Get();
  rows.Object("skinBtn", skip ? skip->GetGameObject() : nullptr);
  rows.Text("operaBtns", std::to_string(operaBtns_.size()));
  rows.Indent(1);
  for (const Ref<RGUIButton>& button : operaBtns_) rows.Object(button ? button->GetGameObject() : nullptr);
  rows.Indent(-1);
  rows.Text("roleEffcts", std::to_string(roleEffcts_.size()));
  rows.Indent(1);
  for (const Ref<RGUIAttachTransform>& effect : roleEffcts_) rows.Object(effect ? effect->GetGameObject() : nullptr);
  rows.Indent(-1);
}

}  // namespace Quorvel
