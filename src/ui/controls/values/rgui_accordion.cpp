#include "ui/controls/values/rgui_accordion.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "ui/controls/classic_controls.h"
#include "ui/layout/rgui_layout_element.h"
#include "ui/layout/rgui_layout_groups.h"
#include "ui/scrolling/rgui_scroll_rect.h"
#include "velmora/ui/accordion_element.h"
#include "widgets/layout/classic_layout.h"

namespace Quorvel {
namespace {

constexpr int kVertical = 1;

template <class T>
T* ActiveAbove(const RGUINode& node, ComType kind) {
  return Cast<T>(node.GetComInParentNodes(kind, /*includeSelf=*/false, /*includeInactive=*/false));
}

}  // namespace

void AccordionItem::Describe(RecordFields& f) {
  f.OpenEnum("transitionType", transitionType, {"Instant", "Tween"});
  f.Field("transitionDuration", transitionDuration);
}

void AccordionElementItem::Describe(RecordFields& f) {
  f.Field("interactable", toggle.interactable);
  f.Field("isOn", toggle.isOn);
  f.Link("graphic", toggle.graphic);
  f.Link("group", toggle.group);
  f.Link("content", content);
  f.Links("actives", toggle.actives);
  f.Links("deactives", toggle.deactives);
}

void AccordionItem::ToClassic(ClassicNode& node) const { node.Add<Velmora::Accordion>().settings = *this; }

void AccordionElementItem::ToClassic(ClassicNode& node) const {
  auto& element = AddClassicControl<Velmora::AccordionElement>(node, toggle.interactable);
  toggle.ApplyTo(element, node);
  node.WithLinked<LayoutElement>(content, [&element](LayoutElement& linked) { element.content = &linked; });
}

void RGUIAccordionElement::Release() {
  ResetSection();
  contentLinkID_ = kNoLink;
  content_ = nullptr;
  contentLayout_ = nullptr;
  accordion_ = nullptr;
  scrollRect_ = nullptr;
  Super::Release();
}

void RGUIAccordionElement::ReadInPool(int index) {
  const auto& item = Record<AccordionElementItem>(index);
  Read(item.toggle);
  contentLinkID_ = item.content;
}

void RGUIAccordionElement::OnLinkInNodeTree() {
  Super::OnLinkInNodeTree();
  content_ = Linked<RGUILayoutElement>(contentLinkID_, ComType::LayoutElement);
}

void RGUIAccordionElement::OnAwakeInNodeTree() {
  if (content_) contentLayout_ = content_->GetCom<RGUIDirectionLayoutGroup>(ComType::DirectionLayoutGroup);
  accordion_ = ActiveAbove<RGUIAccordion>(*node, ComType::Accordion);
  scrollRect_ = ActiveAbove<RGUIScrollRect>(*node, ComType::ScrollRect);
  SetUpSection(*this, contentLayout_ ? contentLayout_->spacing : 0);
}

void RGUIAccordionElement::OnEnableInNodeTree() {
  Super::OnEnableInNodeTree();
  RGUIRunners::AddUpdate(this);
}

void RGUIAccordionElement::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  Super::OnDisableInNodeTree();
}

SceneObject* RGUIAccordionElement::ContentObject() const { return content_ ? content_->GetGameObject() : nullptr; }

float RGUIAccordionElement::GetHeight() const { return content_->preferredSize.y; }

void RGUIAccordionElement::SetHeight(float height) {
  if (content_) content_->SetPreferredHeight(height);
}

void RGUIAccordionElement::SetContentSpacing(float spacing) {
  if (!contentLayout_) return;
  contentLayout_->spacing = spacing;
  contentLayout_->OnCalcLayout();
}

float RGUIAccordionElement::PreferredHeightOf(SceneObject& object) const {
  const RGUINode* measured = RGUINodeTree::GetNodeInGo(&object);
  return measured ? measured->comBlock->GetBlockLayoutElementSize(kVertical).preferred : 0;
}

std::optional<AccordionLogic::ScrollView> RGUIAccordionElement::GetScrollView() const {
  if (!scrollRect_ || !scrollRect_->m_Content || !scrollRect_->m_Viewport) return std::nullopt;
  const auto* layout = scrollRect_->GetCom<RGUIDirectionLayoutGroup>(ComType::DirectionLayoutGroup);
  return ScrollView{.content = &scrollRect_->m_Content->GetObject(),
                    .viewHeight = scrollRect_->m_Viewport->Size().y,
                    .spacing = layout ? layout->spacing : 0,
                    .position = scrollRect_->GetNormalizedPosition(kVertical)};
}

void RGUIAccordionElement::SetScrollPosition(float position) {
  scrollRect_->SetNormalizedPosition(position, kVertical);
}

void RGUIAccordion::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kTransitions[] = {"Instant", "Tween"};
  rows.Float("transitionDuration", settings.transitionDuration);
  rows.Enum("transitionType", EnumName(kTransitions, static_cast<int>(settings.transitionType)));
}

void RGUIAccordionElement::ExtraNodeRows(InspectorRows& rows) const {
  // A content whose node has gone shows as null, like every other node row.
  const RGUILayoutElement* content = content_.Get();
  rows.Node("contentNode", content ? content->GetNode() : nullptr);
}

}  // namespace Quorvel
