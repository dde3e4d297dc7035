/*
 * Runs a long list on entity nodes: the inherited scroller logic drives it, and the code here
 * supplies the nodes, padders and layout group it works with. On awaking, the scroller replaces
 * the scroll rect's content with its own container, and enabling hooks it to the scroll rect and
 * the update runners. A cell may come from an asynchronous job; it then polls that job before
 * canvases render and is filled once the job delivers. While asyncCreaterId is nonzero, refreshes
 * are dropped and the cell is held in place by its layout element alone.
 */
#include "ui/scrolling/rgui_recycling_scroller.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_runners.h"
#include "entity/runtime/rgui_game_objects.h"
#include "ui/layout/rgui_layout_element.h"
#include "ui/layout/rgui_layout_groups.h"
#include "ui/scrolling/rgui_scroll_rect.h"
#include "widgets/scrolling/recycling_scroller.h"
#include "widgets/scrolling/scroller_ease.h"

namespace Quorvel {
namespace {

// Axis 0 sets the width and any other value the height, and just the minimum is touched.
void SetMinLength(RGUILayoutElement& element, int axis, float length) {
  axis == 0 ? element.SetMinWidth(length) : element.SetMinHeight(length);
}

// The layout element is added here because SetPadderLength sizes the padder through nothing but
// its minimum length.
RGUILayoutElement* CreatePadder(std::string_view name, const RGUINode& container) {
  return RGUIGameObjects::CreateRectTransformNode(name, container.transform.Get(), false)
      ->GetOrAddCom<RGUILayoutElement>(ComType::LayoutElement);
}

}  // namespace

void RGUIRecyclingScrollerCellView::StartAsyncCreate(int id) {
  asyncCreaterId = id;
  // Lets the unfinished node take up room in the list, at the length that SetCellLength gives its
  // layout element.
  node->SetFlag(RGUINodeFlag::ForceLayoutElement);
  if (id > 0) RGUIRunners::AddPreRenderCanvasesUpdate(this);
}

// Both the destroy hook and Release come here. The exchange sets the id to 0, so a second call
// returns at once and the job is cancelled a single time.
void RGUIRecyclingScrollerCellView::CancelAsyncCreate() {
  if (asyncCreaterId == 0) return;
  RGUIRunners::RemovePreRenderCanvasesUpdate(this);
  RGUIGameObjects::TryCancelAsyncInstantiateGameObject(std::exchange(asyncCreaterId, 0), false);
}

void RGUIRecyclingScrollerCellView::OnPreWillRenderCanvases() {
  // A node that never awoke gets no destroy hook.
  if (node->IsDie()) return CancelAsyncCreate();

  // Asking for the job's result may end with this component gone, so the reference and the id are
  // taken beforehand and the reference is tested before a member is touched again.
  const Ref<RGUICom> self = this;
  const int id = asyncCreaterId;
  const auto [created, isError] = RGUIGameObjects::TryGetAsyncInstantiateGameObject(id);
  // Neither created nor failed means still building: the cell stays registered and asks again
  // before the next render.
  if (!self || (!created && !isError)) return;
  RGUIRunners::RemovePreRenderCanvasesUpdate(this);
  if (isError) {
    return Log::Error(
        "[RGUIRecyclingScrollerCellView] TryGetAsyncInstantiateGameObject BigBug!! 在OnDestroy中没有正确取消异步创建: "
        "{}",
        id);
  }
  // Must be 0 before RefreshCellView runs below, which does nothing while a job id is set.
  asyncCreaterId = 0;
  node->ClearFlag(RGUINodeFlag::ForceLayoutElement);
  ResumeLayoutElementData();
  active ? RefreshCellView() : node->SetGoActive(false);
}

// Finds the layout element's record through this node's component block and reads it late. Items
// with a negative pool index have nothing to read and are passed over.
void RGUIRecyclingScrollerCellView::ResumeLayoutElementData() {
  auto* element = GetOrAddCom<RGUILayoutElement>(ComType::LayoutElement);
  const RGUIData* data = node->entity->rguiData.get();
  if (!element || !data) return;
  for (const ComBlockItem::ComItem& item : data->comBlockPool[node->entity->comblockId].comItems) {
    if (item.poolType != ComType::LayoutElement || item.poolIndex < 0) continue;
    // The minimum size given by SetCellLength during the build has to outlive the read. A cell
    // told to be 80 high keeps 80, even if its record says 50.
    const Vector2 minSize = element->minSize;
    element->OnReadInPool(*data, item.poolIndex);
    element->minSize = minSize;
  }
}

// A refresh asked for during the build is dropped, not queued. Nothing is lost, as
// OnPreWillRenderCanvases calls this again when the job is done and the cell is still active.
void RGUIRecyclingScrollerCellView::RefreshCellView() {
  if (asyncCreaterId == 0 && !node->IsDie()) OnRefreshCellView();
}

void RGUIRecyclingScrollerCellView::SetCellLength(int axis, float length) {
  // Tied to the pending job, which also restores the flag for a cell that OnRecycle cleared it
  // from and that is used again before its job has finished.
  node->SetFlag(RGUINodeFlag::ForceLayoutElement, asyncCreaterId != 0);
  if (auto* element = GetOrAddCom<RGUILayoutElement>(ComType::LayoutElement)) SetMinLength(*element, axis, length);
}

// Unlike Release, this leaves the job running, so an unfinished cell goes on polling while it is
// recycled.
void RGUIRecyclingScrollerCellView::OnRecycle() {
  ScrollerCell::OnRecycle();
  // One that is recycled unfinished has no place to hold any more.
  node->ClearFlag(RGUINodeFlag::ForceLayoutElement);
}

// Cancelling comes first, so that the runner holds no reference to a released component and no job
// is left to finish for it.
void RGUIRecyclingScrollerCellView::Release() {
  CancelAsyncCreate();
  ScrollerCell::OnRecycle();
  cellIdentifier.clear();
}

void RecyclingScrollerItem::Describe(RecordFields& f) {
  // The direction and scrollbar names are repeated in the same order in GetInspectorInfo, so
  // change both places together.
  f.OpenEnum("scrollDirection", scrollDirection, {"Vertical", "Horizontal"});
  f.Field("loop", loop);
  f.OpenEnum("scrollbarVisibility", scrollbarVisibility, {"OnlyIfNeeded", "Always", "Never"});
  f.Field("snapping", snapping);
  f.Field("snapUseCellSpacing", snapUseCellSpacing);
  f.OpenEnum("snapTweenType", snapTweenType, kTweenTypeNames);
  f.OpenEnum("textAnchor", textAnchor, kChildAlignmentNames);
  f.Field("snapJumpToCenter", snapJumpToCenter);
  f.Field("isNeedCallSnap", isNeedCallSnap);
  f.Field("isValueChanging", isValueChanging);
  f.Field("spacing", spacing);
  f.Field("snapVelocityThreshold", snapVelocityThreshold);
  f.Field("snapWatchOffset", snapWatchOffset);
  f.Field("snapJumpToOffset", snapJumpToOffset);
  f.Field("snapCellCenterOffset", snapCellCenterOffset);
  f.Field("snapTweenTime", snapTweenTime);
  f.Field("pivot", pivot);
  f.Field("calcSnapTime", calcSnapTime);
  f.Field("limitCallSanpTime", limitCallSanpTime);
  DescribePooledPadding(f, padding);
}

void RecyclingScrollerItem::ToClassic(ClassicNode& node) const {
  // Assigning through ScrollerSettings copies the settings alone and leaves the rest of the new
  // classic component as Add made it.
  static_cast<ScrollerSettings&>(node.Add<RecyclingScroller>()) = *this;
}

void RGUIRecyclingScroller::Release() {
  ResetScroller();
  layoutGroup_ = nullptr;
  firstPadder_ = lastPadder_ = nullptr;
}

void RGUIRecyclingScroller::ReadInPool(int index) {
  // Copies the settings out of the record, so that later changes to this list do not reach the
  // shared data.
  static_cast<ScrollerSettings&>(*this) = Record<RecyclingScrollerItem>(index);
}

void RGUIRecyclingScroller::OnAwakeInNodeTree() {
  auto* scrollRect = GetCom<RGUIScrollRect>(ComType::ScrollRect);
  if (!scrollRect || !scrollRect->OwnRect())
    return Log::Error("[RGUIRecyclingScroller] {} needs a ScrollRect on its node", Name());
  // Destroyed immediately, so that the old content is gone before the container is created under
  // the same rect.
  if (scrollRect->m_Content) RGUIGameObjects::DestroyImmediate(&scrollRect->m_Content->GetObject());

  RGUINode& container = *RGUIGameObjects::CreateRectTransformNode("Container", scrollRect->OwnRect(), true);
  auto* group = container.GetOrAddCom<RGUIDirectionLayoutGroup>(ComType::DirectionLayoutGroup);
  layoutGroup_ = group;
  SetUpScroller(*scrollRect, group, *group);
  // The padders come after SetUpScroller. Until they exist, SetPadderLength finds null and
  // returns, so a length set earlier than this has no effect.
  firstPadder_ = CreatePadder("First Padder", container);
  lastPadder_ = CreatePadder("Last Padder", container);
}

// What is registered here is undone in OnDisableInNodeTree; keep the two in step.
void RGUIRecyclingScroller::OnEnableInNodeTree() {
  StartFollowingScroll();
  RGUIRunners::AddUpdate(this);
  RGUIRunners::AddLateUpdate(this, RGUIScrollRect::kLateUpdatePriority);
}

void RGUIRecyclingScroller::OnDisableInNodeTree() {
  StopFollowingScroll();
  RGUIRunners::RemoveUpdate(this);
  RGUIRunners::RemoveLateUpdate(this);
}

// Prefers an asynchronous job and instantiates at once when none is started. Returns null if no
// node could be made or a finished one carries no cell component.
ScrollerCell* RGUIRecyclingScroller::CreateCell(SceneObject& cellPrefab, RectTransform& container) {
  using Cell = RGUIRecyclingScrollerCellView;
  const auto job = RGUIGameObjects::AsyncInstantiateAndGetRootNode(cellPrefab, &container, LoadPriority::UIRenderSync);
  RGUINode* root = job ? job.rootNode : RGUIGameObjects::InstantiateNode(&cellPrefab, &container);
  if (!root) return nullptr;
  root->transform->SetLocalPosition({});
  root->transform->SetLocalRotation({});

  // Under a job the root may not have its components yet, so the cell is added now to hold the
  // place. A root that is already complete must bring its own.
  Cell* cell = job ? root->GetOrAddCom<Cell>(ComType::ListViewCell) : root->GetCom<Cell>(ComType::ListViewCell);
  if (job) cell->StartAsyncCreate(job.id);
  // What is no cell would never be recycled, and would pile up in the layout.
  if (!cell) RGUIGameObjects::Destroy(root->GetGameObject());
  return cell;
}

void RGUIRecyclingScroller::SetPadderLength(ListPositionEnum which, float length) {
  RGUILayoutElement* padder = (which == ListPositionEnum::First ? firstPadder_ : lastPadder_).Get();
  // Null before awaking, after Release, and when awaking stopped for want of a scroll rect.
  if (!padder) return;
  SetMinLength(*padder, Axis(), length);
  // A length of 0 switches the padder off, so that it takes no part in the layout, while 120 sets
  // the minimum and switches it on.
  padder->node->SetGoActive(length > 0);
}

void RGUIRecyclingScroller::MarkLayoutChanged() {
  if (layoutGroup_) layoutGroup_->UpdateLayoutGroup();
}

void RGUIRecyclingScroller::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kDirections[] = {"Vertical", "Horizontal"};
  constexpr std::string_view kVisibilities[] = {"OnlyIfNeeded", "Always", "Never"};
  // Static, so that the names are copied on the first call only.
  static const std::vector<std::string_view> tweenTypes(kTweenTypeNames);
  rows.Enum("scrollDirection", EnumName(kDirections, static_cast<int>(scrollDirection)));
  rows.Float("spacing", spacing);
  rows.Padding("padding", padding);
  rows.Toggle("loop", loop);
  rows.Enum("scrollbarVisibility", EnumName(kVisibilities, static_cast<int>(scrollbarVisibility)));
  rows.Toggle("snapping", snapping);
  rows.Float("snapVelocityThreshold", snapVelocityThreshold);
  rows.Float("snapWatchOffset", snapWatchOffset);
  rows.Float("snapJumpToOffset", snapJumpToOffset);
  rows.Float("snapCellCenterOffset", snapCellCenterOffset);
  rows.Toggle("snapUseCellSpacing", snapUseCellSpacing);
  rows.Enum("snapTweenType", EnumName(tweenTypes, static_cast<int>(snapTweenType)));
  rows.Float("snapTweenTime", snapTweenTime);
  rows.Float("pivot", pivot);
  rows.Enum("textAnchor", TextAnchorName(static_cast<TextAnchor>(textAnchor)));
  rows.Toggle("snapJumpToCenter", snapJumpToCenter);
  rows.Toggle("isNeedCallSnap", isNeedCallSnap);
  rows.Toggle("isValueChanging", isValueChanging);
  rows.Float("calcSnapTime", calcSnapTime);
  rows.Float("limitCallSanpTime", limitCallSanpTime);
}

}  // namespace Quorvel
