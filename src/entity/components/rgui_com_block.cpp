/*
 * Holds and drives the components of one node. Stored blocks and requests at run time both end in
 * AddNew, which lists the component and updates the summaries kept beside the list: kind bits,
 * remembered components, layout count and hook flags. The life-cycle, layout and render steps walk
 * the list in order, and several of them return early when a summary shows that there is nothing
 * to do. Release gives the components back and clears the summaries, so that the block can be used
 * again.
 */
#include "entity/components/rgui_com_block.h"

#include <algorithm>
#include <array>
#include <climits>

#include "entity/components/rgui_entity.h"
#include "entity/data/com_kinds.h"
#include "entity/data/rgui_data.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_pools.h"
#include "foundation/log/logs.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/objects/log.h"
#include "widgets/layout/layout_frame.h"

namespace Quorvel {
namespace {

void ReportUnregistered(ComType kind, std::string_view user) {
  // The kind's own line, with who asked for it: this client builds no class for some kinds.
  WebGLLogs::LogError(
      WebGLLogType::Error_One,
      fmt::format("[RGUIPools] GetCreateComAction失败！未提供对应的实例化方法： {}, {}", NameOf(kind), user));
}

// Separate bits, so that one kind can have several roles: one in both the graphic and the text set
// gets 8 | 16 = 24.
enum Role : uint8_t { kRenderer = 1, kLayoutGroup = 2, kSelectable = 4, kGraphic = 8, kText = 16 };

/// The sets of RGUICore that each kind belongs to, which a block remembers a component by.
constexpr std::array<uint8_t, kComTypeCount> kRoles = [] {
  std::array<uint8_t, kComTypeCount> roles{};
  for (size_t index = 0; index < kComTypeCount; ++index) {
    const auto kind = static_cast<ComType>(index);
    uint8_t& role = roles[index];
    if (IsMirrorKind(kind)) {
      // A mirror kind can only get the renderer role; the sets below are not asked about it.
      if (std::ranges::count(RGUICore::rendererTypes, kind)) role |= kRenderer;
      continue;
    }
    if (RGUICore::layoutGroupTypes.Has(kind)) role |= kLayoutGroup;
    if (RGUICore::selectableTypes.Has(kind)) role |= kSelectable;
    if (RGUICore::graphicTypes.Has(kind)) role |= kGraphic;
    if (RGUICore::textTypes.Has(kind)) role |= kText;
  }
  return roles;
}();

}  // namespace

/// Does not reach components that are added on the way, and stops if a hook has the engine destroy the node.
template <class Visit>
void RGUIComBlock::ForEach(Visit&& visit) {
  if (!node) return;
  const RGUINode& owner = *node;
  // A different nodeId means that the node's life has ended, and the list with it.
  const int life = owner.nodeId;
  // Goes by index, because a hook that adds a component may move the vector's storage. The count
  // is taken once, which leaves the additions out.
  for (size_t i = 0, count = blockList_.size(); i < count && owner.nodeId == life; ++i) visit(*blockList_[i]);
}

void RGUIComBlock::ReadInPool(const RGUIData* data, int comblockId) {
  // The cast turns a negative id into a huge one, so one comparison rejects both ends.
  if (!data || static_cast<size_t>(comblockId) >= data->comBlockPool.size()) return NoneReadInPool();

  for (const ComBlockItem::ComItem& item : data->comBlockPool[comblockId].comItems) {
    // If a kind is listed twice, the first record wins.
    if (GetCom(item.poolType)) continue;
    if (RGUICom* com = AddNew(item.poolType)) {
      // Set before the record is read, because a component may ask IsEnabled while reading. No
      // awake or enable hook is called here; that is left to the later passes.
      com->isEnabled_ = item.isEnabled;
      com->OnReadInPool(*data, item.poolIndex);
    } else {
      ReportUnregistered(item.poolType, node->entity->AssetName());
    }
  }
}

void RGUIComBlock::NoneReadInPool() {
  const int group = node->entity->componentGroupId;
  if (group == 0) Log::Error("[RGUIEntity] NoneReadInPool BigBug!!!, componentGroupId为0,  {}", node->Name());
  // A kind that an earlier one has brought along, as MeshRenderer does MeshFilter, is found
  // present and not made twice.
  RGUICore::ForEachComType(group, [this](ComType kind) { GetOrAddCom(kind); });
}

// Only creates, lists and summarises. The caller must have checked that the kind is not present,
// and reads the record or runs the hooks afterwards.
RGUICom* RGUIComBlock::AddNew(ComType kind) {
  const ComKind* description = ComKinds::Find(kind);
  if (!description) return nullptr;
  RGUICom* com = RGUIPools::GetCom(kind, *description);
  com->comType = kind;
  com->node = node;
  blockList_.push_back(com);
  kinds_ |= KindBit(kind);
  if (description->takesLayout) ++layoutComs_;
  anyLinks_ |= description->links;
  anyLifeHooks_ |= description->hasLifeHooks;
  // Keeps the group in step with the mirrors held; CheckMirrors later compares the two.
  if (IsMirrorKind(kind)) node->entity->componentGroupId |= ComponentTypeMask(kind);

  const uint8_t roles = kRoles[IndexOf(kind)];
  if (roles == 0) return com;
  if (roles & kRenderer) remembered_.renderer = com;
  if (roles & kLayoutGroup) remembered_.layout = com;
  if (roles & kSelectable) remembered_.selectable = com;
  if (roles & kGraphic) remembered_.graphic = com;
  if (roles & kText) remembered_.text = com;
  return com;
}

// Brings in what the kind depends on before the component itself is listed. False stops the
// addition, whereas a missing RectTransform is only logged.
bool RGUIComBlock::AddRequirements(ComType kind) {
  // Tested first, so that an unregistered kind leaves nothing behind on the node.
  if (!ComKinds::Find(kind)) {
    ReportUnregistered(kind, node->Name());
    return false;
  }
  if (RGUICore::IsRequireCanvasRenderer(kind) && !node->canvasRenderer) GetOrAddCom(ComType::CanvasRenderer);
  if (RGUICore::IsRequireRectTransform(kind) && !node->rectTransform) {
    Log::Error("[RGUIComBlock] GetOrAddCom BigBug!!！请确保在Add到RectTransform下, {}", NameOf(kind));
  }
  if (kind == ComType::MeshRenderer) GetOrAddCom(ComType::MeshFilter);
  const Type* mirrored = RGUICore::GetEngineComponentType(kind);
  // A kind that mirrors nothing passes; any other needs its engine component on the scene object
  // before the mirror reads its defaults.
  return !mirrored || node->GetGameObject()->GetOrAddComponent(*mirrored);
}

RGUICom* RGUIComBlock::GetOrAddCom(ComType kind) {
  if (RGUICom* present = GetCom(kind)) return present;
  if (!AddRequirements(kind)) return nullptr;

  // Listed before its hooks run, so that two kinds which add each other do not do so for ever.
  const Ref<RGUICom> com = AddNew(kind);
  // Any hook may destroy the node and make the Ref stale, so it is tested again before each
  // further step.
  Guarded([&] { com->NoneReadInPool(); });
  // On a node that has not awoken yet, the awake hook is left to the tree's own pass.
  if (com && com->node->activeState >= ActiveState::Awake && !com->node->IsDestroy()) com->Awake();
  if (com) com->SettleRunning();
  return com.Get();
}

RGUICom* RGUIComBlock::GetCom(ComType kind) const {
  // A set bit is only a hint: kinds numbered 3 and 67 would share bit 3, so the list still has to
  // be searched.
  if ((kinds_ & KindBit(kind)) == 0) return nullptr;
  for (RGUICom* com : blockList_) {
    if (com->comType == kind) return com;
  }
  return nullptr;
}

void RGUIComBlock::TryGetRendererComs(std::vector<RGUICom*>& coms, bool includeInactive) const {
  if (!remembered_.renderer || !(includeInactive || node->IsActive())) return;
  // The results follow the order of rendererTypes, not the order of addition.
  for (ComType kind : RGUICore::rendererTypes) {
    if (RGUICom* com = GetCom(kind)) coms.push_back(com);
  }
}

void RGUIComBlock::Release() {
  if (RGUIEngine::IsDebug() && !blockList_.empty()) CheckMirrors();
  // The size is read anew each time, so a component that is added during a release is released as
  // well.
  for (size_t i = 0; i < blockList_.size(); ++i) {
    RGUICom* com = blockList_[i];
    RGUIPools::ReleaseCom(com->comType, *com);
    for (RGUICom** kept : {&remembered_.layout, &remembered_.selectable, &remembered_.renderer, &remembered_.graphic,
                           &remembered_.text}) {
      if (*kept == com) *kept = nullptr;
    }
  }
  blockList_.clear();
  kinds_ = 0;
  layoutComs_ = 0;
  anyLinks_ = anyLifeHooks_ = false;
  node = nullptr;
}

void RGUIComBlock::CheckMirrors() const {
  // A destroyed scene object has no components left to compare with.
  if (node->entity->IsDestroyed()) return;
  RGUICore::ForEachComType(node->entity->componentGroupId, [this](ComType kind) {
    const RGUICom* mirror = GetCom(kind);
    if (!mirror) {
      Log::Error("[RGUIComBlock] Release BigBug!!! {} has a {} without a mirror among its {} components", node->Name(),
                 NameOf(kind), blockList_.size());
    } else if (!mirror->GetComponent()) {
      Log::Error("[RGUIComBlock] Release BigBug!!! {} has a {} mirror without its component", node->Name(),
                 NameOf(kind));
    }
  });
}

void RGUIComBlock::OnLinkInNodeTree() {
  if (!anyLinks_) return;
  ForEach([](RGUICom& com) { Guarded([&] { com.OnLinkInNodeTree(); }); });
}

void RGUIComBlock::OnAwakeInNodeTree() {
  if (!anyLifeHooks_) return;
  ForEach([](RGUICom& com) { com.Awake(); });
}

void RGUIComBlock::OnActiveStateChanged() {
  if (!anyLifeHooks_) return;
  ForEach([](RGUICom& com) { com.SettleRunning(); });
}

void RGUIComBlock::OnDestroyInNodeTree() {
  if (!anyLifeHooks_) return;
  ForEach([](RGUICom& com) {
    // Clearing the flag first lets the hook run at most once for each awakening, and not at all
    // for a component that never awoke.
    if (std::exchange(com.isAwake_, false)) Guarded([&] { com.OnDestroyInNodeTree(); });
  });
}

void RGUIComBlock::OnRemoveScriptReference() {
  // Iterates the list directly, unlike ForEach, so RetakeComponent must not add components.
  for (RGUICom* com : blockList_) {
    com->Recycle();
    com->RetakeComponent();
  }
}

void RGUIComBlock::OnCalcLayout() {
  if (layoutComs_ == 0) return;
  ForEach([](RGUICom& com) {
    // Asks only for the component's own switch, while the control step below also wants the node
    // active.
    if (com.IsEnabled()) com.OnCalcLayout();
  });
}

void RGUIComBlock::OnControlLayout() {
  if (layoutComs_ == 0) return;
  // The fitter needs to go first only where a layout group is present. Without one it stays null
  // here, and a fitter takes its turn in list order.
  RGUICom* fitter = remembered_.layout ? GetCom(ComType::ContentSizeFitter) : nullptr;
  if (fitter && fitter->IsActiveAndEnabled()) fitter->OnControlLayout();
  ForEach([fitter](RGUICom& com) {
    // The fitter is left out so that it does not run twice in one pass.
    if (&com != fitter && com.IsActiveAndEnabled()) com.OnControlLayout();
  });
}

void RGUIComBlock::OnRender() {
  InheritClipRect();
  // Disabled components are called too, so a component to which that matters has to look at its
  // own switch.
  ForEach([](RGUICom& com) { com.OnRender(); });
}

void RGUIComBlock::InheritClipRect() {
  using enum RGUINodeFlag;
  const bool isDue = node->HasFlag(Awake | ParentTransformPathChange) ||
                     (node->HasFlag(ActiveStateChange) && node->activeState == ActiveState::Enable);
  const RGUINode* parent = node->parent;
  if (!isDue || !parent) return;
  // Rendering goes shallowest first, so a parent in the same pass has settled its rectangle before
  // it is copied.
  node->SetClipRect(parent->HasFlag(UseRectMas2DClipRect), parent->HasFlag(RectMas2DVaildRect), parent->clipRect);
}

bool RGUIComBlock::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
  // Stops at the first objection; a block without components lets the hit through. The components
  // asked must not add others, as the list is being iterated.
  return std::ranges::all_of(blockList_, [&](RGUICom* com) {
    return !com->IsEnabled() || com->IsRaycastLocationValid(screenPoint, eventCamera);
  });
}

LayoutRequest RGUIComBlock::GetBlockLayoutElementSize(int axis) {
  LayoutRequestMerger merger;
  ForEach([&](RGUICom& com) {
    if (com.IsEnabled()) merger.Offer(com.GetLayoutElementSize(axis), com.GetLayoutPriority());
  });
  return merger.Merged();
}

void RGUIComBlock::ModifyMesh(RGUIVertexStream& stream) {
  // The modifiers change the same stream one after another, so the order of addition shapes the
  // mesh.
  ForEach([&](RGUICom& com) {
    if (com.IsEnabled() && RGUICore::meshModiferTypes.Has(com.comType)) com.ModifyMesh(stream);
  });
}

bool RGUIComBlock::TryGenerateModifyMeshIdentifier(RGUIGraphicMeshIdentifier& identifier) {
  // With no enabled modifier this is true and the identifier stays as it was. On false it may
  // already hold the parts of earlier modifiers, so it must not be used then.
  return std::ranges::all_of(blockList_, [&](RGUICom* com) {
    return !com->IsEnabled() || !RGUICore::meshModiferTypes.Has(com->comType) ||
           com->TryGenerateModifyMeshIdentifier(identifier);
  });
}

}  // namespace Quorvel
