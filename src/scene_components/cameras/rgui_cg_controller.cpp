/*
 * Runs a cutscene through play_: linking finds the director and the buttons, each update looks for
 * the end, and destruction ends a play still under way. ReadInPool copies the links out of the
 * pooled record, so it has to come before OnLinkInNodeTree, which resolves them. Actors put on a
 * track are kept in newActorList_ until Clear shows them again or Release drops them.
 */
#include "scene_components/cameras/rgui_cg_controller.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/animation/animator.h"
#include "scene_components/cameras/cg_controller.h"
#include "ui/controls/pointer/rgui_button.h"
#include "widgets/controls/button.h"

namespace Quorvel {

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
}

RGUICGController::RGUICGController() {
  // Clear is handed to play_ as a hook, so the actors and buttons kept here are tidied by the play
  // and not by a call in this file.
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
    // The button may outlive this controller, so the listener holds a Ref and tests it before each
    // use.
    skip->AddClickListener([self = Ref<RGUICGController>(this)] {
      if (self) self->Skip();
    });
  }
  // Emptied first, so that linking again does not append a second set of buttons.
  operaBtns_.clear();
  for (const LinkId link : operaBtnLinkIds_) {
    if (const RGUINode* linked = Linked(link)) operaBtns_.emplace_back(linked->GetCom<RGUIButton>(ComType::Button));
  }
}

void RGUICGController::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUICGController::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUICGController::OnUpdate() {
  if (play_.DetectEnd()) play_.End();
}

// A play that is under way ends with its object, so that whoever waits for its end hears of it.
void RGUICGController::OnDestroyInNodeTree() { play_.EndIfUnderway(); }

void RGUICGController::SetOperaBtnCallback(int btnIndex, std::function<void(int)> callback) {
  // Covers a negative index, one past the end, and every index once Clear or Release has emptied
  // the list.
  if (btnIndex < 0 || btnIndex >= std::ssize(operaBtns_)) return;
  RGUIButton* button = operaBtns_[btnIndex].Get();
  if (!button) return;
  button->AddClickListener([btnIndex, callback = std::move(callback)] {
    if (callback) callback(btnIndex);
  });
}

bool RGUICGController::AddActor(SceneObject* newActor, std::string_view trackName) {
  PlayableDirector* director = play_.director.Get();
  if (!newActor || !RGUINodeTree::GetNodeInGo(newActor) || !director || !director->PlayableAsset()) return false;
  // An entity actor gets its Animator before PutActor is called with it.
  if (auto* entity = newActor->GetComponent<RGUIEntity>()) entity->GetOrAddComonentAndCom(ComType::Animator);
  if (!play_.PutActor(*newActor, trackName)) return false;
  // Listed only after PutActor has taken the actor, so Clear never activates one that was refused.
  newActorList_.emplace_back(newActor);
  return true;
}

void RGUICGController::Clear() {
  bool hadRuntimeActor = false;
  for (const Ref<SceneObject>& held : newActorList_) {
    SceneObject* actor = held.Get();
    // An actor destroyed during the play leaves an empty Ref, which is passed over.
    if (!actor) continue;
    actor->SetActive(true);
    if (RGUINodeTree::GetNodeInGo(actor)) hadRuntimeActor = true;
  }
  // The buttons are dropped only if a living actor belonged to a node; after that
  // SetOperaBtnCallback does nothing until they are linked again.
  if (hadRuntimeActor) operaBtns_.clear();
  newActorList_.clear();
}

void RGUICGController::Release() {
  play_.Reset();
  skipBtn_ = nullptr;
  operaBtns_.clear();
  newActorList_.clear();
  operaBtnLinkIds_.clear();
  roleEffctIds_.clear();
  skinBtnLinkId_ = 0;
}

void RGUICGController::GetInspectorInfo(InspectorRows& rows) const {
  const RGUIButton* skip = skipBtn_.Get();
  rows.Object("skinBtn", skip ? skip->GetGameObject() : nullptr);
  for (const Ref<RGUIButton>& button : operaBtns_) rows.Object("operaBtn", button ? button->GetGameObject() : nullptr);
}

}  // namespace Quorvel
