#include "ui/controls/values/rgui_dropdown.h"

#include "entity/components/canvas_components.h"
#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/components/rgui_entity.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/sprite.h"
#include "platform/input/events/event_system.h"
#include "ui/controls/classic_controls.h"
#include "ui/controls/pointer/rgui_button.h"
#include "ui/controls/values/node_lists.h"
#include "ui/controls/values/rgui_toggle.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/controls/dropdown.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

template <class T>
T* FirstBelow(const RGUINode* root, ComType kind, bool includeInactive) {
  if (!root) return nullptr;
  return Cast<T>(root->GetComInChildrenNodes(kind, /*includeSelf=*/true, includeInactive, /*isRecursion=*/true));
}

}  // namespace

void DropDownRecord::Describe(RecordFields& f) {
  f.Field("interactable", interactable);
  f.Link("template", templateNode);
  f.Link("captionText", captionText);
  f.Link("captionImage", captionImage);
  f.Link("itemText", itemText);
  f.Link("itemImage", itemImage);
  f.Field("value", value);
  f.Field("alphaFadeSpeed", alphaFadeSpeed);
  f.Array<int16_t>("options", options, [&f](std::string_view& text) { f.StringId({}, text); });
}

void DropDownRecord::ToClassic(ClassicNode& node) const {
  auto& dropdown = AddClassicControl<Dropdown>(node, interactable);
  ApplyTo(dropdown);
  dropdown.Set(value);
  LinkClassic(node, templateNode, dropdown.templateRect);
  LinkClassic(node, captionText, dropdown.captionText);
  LinkClassic(node, captionImage, dropdown.captionImage);
  LinkClassic(node, itemText, dropdown.itemText);
  LinkClassic(node, itemImage, dropdown.itemImage);
}

void DropDownRecord::ApplyTo(DropdownLogic& dropdown) const {
  dropdown.alphaFadeSpeed = alphaFadeSpeed;
  for (std::string_view text : options) dropdown.options.push_back({std::string(text)});
}

void RGUIDropdown::Release() {
  ResetDropdown();
  record_ = nullptr;
  captionTextComp_ = itemTextComp_ = nullptr;
  captionImageComp_ = itemImageComp_ = nullptr;
  Super::Release();
}

void RGUIDropdown::Read(const DropDownRecord& record) {
  record_ = &record;
  interactable = record.interactable;
  record.ApplyTo(*this);
  // Stored as it stands, with no callback: the caption shows it once the node awakes.
  selectedValue_ = record.value;
}

RGUIText* RGUIDropdown::LinkedText(LinkId link) const {
  const RGUINode* linked = Linked(link);
  return linked ? Cast<RGUIText>(linked->comBlock->TryGetTextCom()) : nullptr;
}

void RGUIDropdown::OnLinkInNodeTree() {
  if (!record_) return;
  templateRect = LinkedRect(record_->templateNode);
  captionTextComp_ = LinkedText(record_->captionText);
  captionImageComp_ = Linked<RGUIImage>(record_->captionImage, ComType::Image);
  itemTextComp_ = LinkedText(record_->itemText);
  itemImageComp_ = Linked<RGUIImage>(record_->itemImage, ComType::Image);
}

void RGUIDropdown::OnAwakeInNodeTree() {
  if (templateRect) templateRect->GetObject().SetActive(false);
  RefreshShownValue();
}

void RGUIDropdown::OnEnableInNodeTree() {
  if (captionImageComp_) captionImageComp_->SetIsEnabled(captionImageComp_->GetSprite() != nullptr);
}

void RGUIDropdown::ShowCaption(const OptionData& option) {
  if (captionTextComp_) captionTextComp_->SetText(option.text);
  if (!captionImageComp_) return;
  captionImageComp_->SetSprite(option.image.Get());
  captionImageComp_->SetIsEnabled(bool(option.image));
}

SceneObject* RGUIDropdown::FindItem(SceneObject& root, bool includeInactive) const {
  const auto* toggle = FirstBelow<RGUIToggle>(RGUINodeTree::GetNodeInGo(&root), ComType::Toggle, includeInactive);
  return toggle ? toggle->GetGameObject() : nullptr;
}

std::array<SceneObject*, 2> RGUIDropdown::ItemParts() const {
  return {itemTextComp_ ? itemTextComp_->GetGameObject() : nullptr,
          itemImageComp_ ? itemImageComp_->GetGameObject() : nullptr};
}

void RGUIDropdown::AddRaycaster(RGUINode& to) const {
  const SceneObject* holder = ParentOf(templateRect->GetObject());
  const auto* canvas = holder ? holder->GetComponentInParent<Canvas>() : nullptr;
  const RGUINode* canvasNode = canvas ? RGUINodeTree::GetNodeInGo(&canvas->GetObject()) : nullptr;
  if (!canvas || (canvasNode && canvasNode->GetCom(ComType::GraphicRaycaster)))
    to.GetOrAddCom(ComType::GraphicRaycaster);
}

SceneObject* RGUIDropdown::CreateDropdownList(SceneObject& listTemplate) {
  // The copy must be born with its canvas: nodes do not take to one that is added above them later.
  if (const RGUINode* templateNode = RGUINodeTree::GetNodeInGo(&listTemplate))
    templateNode->entity->GetOrAddComonentAndCom(ComType::Canvas);
  RGUINode* list = RGUIGameObjects::InstantiateNodeWithoutTreeInfo(&listTemplate, listTemplate.GetTransform().Parent());
  if (!list) return nullptr;
  list->entity->GetOrAddComonentAndCom(ComType::Canvas);
  AddRaycaster(*list);
  list->entity->GetOrAddComonentAndCom(ComType::CanvasGroup);
  return list->GetGameObject();
}

void RGUIDropdown::DestroyDropdownList(SceneObject& list) { RGUIGameObjects::Destroy(&list); }

RGUIDropdown::Item RGUIDropdown::CreateItem(SceneObject& itemTemplate, const OptionData& option) {
  RGUINode* node = RGUIGameObjects::InstantiateNode(&itemTemplate, itemTemplate.GetTransform().Parent());
  if (!node) return {};
  auto& item = *node->GetOrAddCom<RGUIDropdownItem>(ComType::DropDownItem);
  item.SetText(FirstBelow<RGUIText>(node, ComType::Text, true));
  item.SetToggle(FirstBelow<RGUIToggle>(node, ComType::Toggle, true));
  node->SetGoActive(true);
  if (RGUIText* text = item.GetText()) text->SetText(option.text);
  return {node->GetGameObject(), item.GetToggle()};
}

void RGUIDropdown::DestroyItem(SceneObject& item) { RGUIGameObjects::DestroyImmediate(&item); }

SceneObject* RGUIDropdown::CreateBlocker(Canvas& rootCanvas) {
  RGUINode* blocker = RGUIGameObjects::CreateCanvasNode("Block", &rootCanvas.GetTransform(), false);
  if (!blocker) return nullptr;
  blocker->GetGameObject()->SetLayer(rootCanvas.GetObject().Layer());
  AddRaycaster(*blocker);
  auto& image = *blocker->GetOrAddCom<RGUIImage>(ComType::Image);
  image.SetRaycastTarget(true);
  image.SetColor(Color::Clear());
  blocker->GetOrAddCom<RGUIButton>(ComType::Button)->AddClickListener([self = Ref(this)] {
    if (self) self->Hide();
  });
  return blocker->GetGameObject();
}

void RGUIDropdown::DestroyBlocker(SceneObject& blocker) { RGUIGameObjects::Destroy(&blocker); }

void RGUIDropdown::OverrideOrder(Canvas& canvas, int order) {
  // Through the mirror, which would otherwise put its own values back.
  auto& mirror = *RGUINodeTree::GetNodeInGo(&canvas.GetObject())->GetOrAddCom<RGUICanvas>(ComType::Canvas);
  mirror.SetOverrideSorting(true);
  mirror.SetSortingOrder(order);
}

void DropDownExRecord::Describe(RecordFields& f) {
  DropDownRecord::Describe(f);
  f.Links<int16_t>("actives", actives);
  f.Links<int16_t>("inactives", inactives);
}

void RGUIDropdownEx::Release() {
  Super::Release();
  exRecord_ = nullptr;
  activeNodes_.clear();
  inactiveNodes_.clear();
  listShowStatus_ = false;
}

void RGUIDropdownEx::ReadInPool(int index) {
  exRecord_ = &Record<DropDownExRecord>(index);
  Read(*exRecord_);
}

void RGUIDropdownEx::OnLinkInNodeTree() {
  Super::OnLinkInNodeTree();
  if (!exRecord_) return;
  activeNodes_ = node->GetLinkEntityNodes(exRecord_->actives);
  inactiveNodes_ = node->GetLinkEntityNodes(exRecord_->inactives);
}

void RGUIDropdownEx::SetShowStatus(bool isShown) {
  if (std::exchange(listShowStatus_, isShown) == isShown) return;
  SetAllActive(activeNodes_, isShown);
  SetAllActive(inactiveNodes_, !isShown);
}

SceneObject* RGUIDropdownEx::CreateDropdownList(SceneObject& listTemplate) {
  SceneObject* list = Super::CreateDropdownList(listTemplate);
  SetShowStatus(list != nullptr);
  return list;
}

void RGUIDropdownEx::DestroyDropdownList(SceneObject& list) {
  SetShowStatus(false);
  Super::DestroyDropdownList(list);
}

void RGUIDropdownItem::Release() {
  Super::Release();
  text = nullptr;
  image = nullptr;
  toggle = nullptr;
}

void RGUIDropdownItem::SetText(RGUIText* value) { text = value; }
RGUIText* RGUIDropdownItem::GetText() const { return text.Get(); }
RGUIImage* RGUIDropdownItem::GetImage() const { return image.Get(); }
void RGUIDropdownItem::SetToggle(RGUIToggle* value) { toggle = value; }
RGUIToggle* RGUIDropdownItem::GetToggle() const { return toggle.Get(); }

void RGUIDropdownItem::OnPointerEnter(PointerEvent&) {
  if (EventSystem* system = EventSystem::Current()) system->SetSelectedObject(GetGameObject());
}

void RGUIDropdownItem::OnCancel(BaseEvent&) {
  RGUICom* owner = node->GetComInParentNodes(ComType::DropDown, /*includeSelf=*/true, /*includeInactive=*/false);
  if (auto* dropdown = Cast<RGUIDropdown>(owner)) dropdown->Hide();
}

void RGUIDropdown::GetInspectorInfo(InspectorRows& rows) const {
  std::vector<std::string> texts;
  for (const OptionData& option : options) texts.push_back(option.text);
  rows.Int("selected", GetValue());
  rows.Popup(GetValue(), texts);
}

void RGUIDropdownEx::GetInspectorInfo(InspectorRows& rows) const {
  RGUIDropdown::GetInspectorInfo(rows);
  rows.Int("activeGameObjects", static_cast<int>(activeNodes_.size()));
  for (const Ref<RGUINode>& one : activeNodes_) rows.Node("", one.Get());
  rows.Int("inactiveGameObjects", static_cast<int>(inactiveNodes_.size()));
  for (const Ref<RGUINode>& one : inactiveNodes_) rows.Node("", one.Get());
}

}  // namespace Quorvel
