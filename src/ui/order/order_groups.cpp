/*
 * Numbers the members of each window's group inside the band above its canvas. Add, Remove and
 * SetDirty only mark a group; Update, once a frame, also marks those whose canvas order has
 * changed, then lets SortOrderSet fill placed_ in hierarchy order and RefreshOrder offer orders
 * along that list. All groups share the scratch vectors, so these two steps have to follow each
 * other for the same group.
 */
#include "ui/order/order_groups.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "entity/nodes/rgui_node.h"
#include "platform/canvas/canvas.h"
#include "velmora/core/scheduler.h"

namespace Quorvel {
namespace {

constexpr size_t kMaxDepth = 500;

/// Orders come from content and scripts, so sums of them are made wide and then brought back.
int Saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Lets the held listener go. The scripts may have cleared the scheduler, and this listener with it.
void DropListener(ListenerId& handle) {
  if (!handle) return;
  try {
    // The handle is emptied before the call, so it is clear even when the scheduler throws.
    Velmora::Scheduler::RemoveFrameListener(std::exchange(handle, {}));
  } catch (const std::logic_error&) {
  }
}

}  // namespace

CanvasOrderRule::Choice CanvasOrderRule::Choose(int order, int maxOrder) const {
  // With incOrder 3, an offer of 101 and a maxOrder of 159, the canvas takes 103 and uses 3;
  // offered 158, it takes 159 and uses 2. The offset and a forced order change the canvas's order,
  // not the count.
  const int64_t top = std::min<int64_t>(maxOrder, int64_t{order} + incOrder - 1);
  return {forceOrder > 0 ? forceOrder : Saturate(top + orderOffset), Saturate(top - order + 1)};
}

void OrderGroups::Start() {
  DropListener(updateHandler_);
  updateHandler_ = Velmora::Scheduler::AddFrameListener([this] { Update(); });
}

void OrderGroups::Stop() {
  groups_.clear();
  DropListener(updateHandler_);
}

void OrderGroups::SetInterval(int interval) {
  if (interval > 0) interval_ = interval;
}

OrderGroups::Group* OrderGroups::Find(Ref<Canvas> groupCanvas) {
  const auto found = std::ranges::find(groups_, groupCanvas, &Group::groupCanvas);
  return found == groups_.end() ? nullptr : &*found;
}

// A pooled node can be alive but in a new life: a group made under id 7 ends once that node
// carries 12.
bool OrderGroups::Group::IsValid() const { return groupCanvas && (!checksNode || (node && node->nodeId == nodeId)); }

void OrderGroups::Add(Canvas& groupCanvas, Member member, RGUINode* node) {
  Group* group = Find(&groupCanvas);
  if (!group) {
    group = &groups_.emplace_back(Group{&groupCanvas, groupCanvas.SortingOrder()});
    group->checksNode = node != nullptr;
    group->node = node;
    group->nodeId = node ? node->nodeId : 0;
  }
  // Joining again adds no second entry and keeps the member's earlier rank, but still causes a
  // renumbering.
  if (std::ranges::count(group->orderSet, member) == 0) group->orderSet.push_back(member);
  group->isDirty = true;
}

void OrderGroups::Remove(Ref<Canvas> groupCanvas, Member member) {
  Group* group = Find(groupCanvas);
  if (!group) return;
  group->isDirty = true;
  std::erase(group->orderSet, member);
  if (group->orderSet.empty()) groups_.erase(groups_.begin() + (group - groups_.data()));
}

void OrderGroups::SetDirty(Ref<Canvas> groupCanvas) {
  if (Group* group = Find(groupCanvas)) group->isDirty = true;
}

void OrderGroups::Update() {
  for (Group& group : groups_) {
    const int order = group.groupCanvas ? group.groupCanvas->SortingOrder() : group.groupOverrideOrder;
    group.isDirty |= std::exchange(group.groupOverrideOrder, order) != order;
  }
  // By index: a canvas that starts to sort by itself runs hooks, which may join and leave groups.
  for (size_t i = 0; i < groups_.size(); ++i) {
    Group& group = groups_[i];
    // The first group found invalid goes; the others wait for the next frame.
    if (!group.IsValid()) {
      groups_.erase(groups_.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
    // Cleared before the work, so that a change made by a hook during the renumbering stays marked
    // for the next frame.
    if (!std::exchange(group.isDirty, false)) continue;
    SortOrderSet(group);
    RefreshOrder(*group.groupCanvas);
  }
}

void OrderGroups::Place(Member member, const Transform& root) {
  const SceneObject* target = member ? member->GetTarget() : nullptr;
  const size_t begin = paths_.size();
  const Transform* at = target ? &target->GetTransform() : nullptr;
  for (; at && at != &root && paths_.size() - begin < kMaxDepth; at = at->Parent())
    paths_.push_back(at->SiblingIndex());
  // The walk goes upwards: the first child of the canvas's third child yields 0, 2, turned here
  // into 2, 0.
  std::reverse(paths_.begin() + static_cast<ptrdiff_t>(begin), paths_.end());
  // A member outside the canvas, on the canvas itself or more than 500 levels below it gets no
  // place and so no order, but stays in the group.
  if (at == &root && paths_.size() > begin) placed_.push_back({member, begin, paths_.size()});
}

// Only the members' own ancestors are looked at, however large the window is.
void OrderGroups::SortOrderSet(const Group& group) {
  placed_.clear();
  paths_.clear();
  for (const Member& member : group.orderSet) Place(member, group.groupCanvas->GetTransform());

  const auto compare = [paths = paths_.data()](const Placed& a, const Placed& b) {
    return std::lexicographical_compare_three_way(paths + a.begin, paths + a.end, paths + b.begin, paths + b.end);
  };
  std::ranges::sort(placed_, [&](const Placed& a, const Placed& b) {
    // A parent sorts before its children: {2}, then {2, 0}, then {3}. Equal paths mean one object,
    // and `begin` then tells who joined earlier; the preferred member is put in front, where
    // unique keeps it.
    if (const auto order = compare(a, b); order != 0) return order < 0;
    return prefersFirstMember ? a.begin < b.begin : a.begin > b.begin;
  });
  const auto repeats = std::ranges::unique(placed_, [&](const auto& a, const auto& b) { return compare(a, b) == 0; });
  placed_.erase(repeats.begin(), repeats.end());
}

void OrderGroups::RefreshOrder(Canvas& groupCanvas) {
  sharedOrders_.clear();
  groupCanvas.SetOverrideSorting(true);
  const int64_t base = groupCanvas.SortingOrder();
  const int maxOrder = Saturate(base + interval_ - 1);
  int64_t next = base + 1;
  for (size_t i = 0; i < placed_.size(); ++i) {
    const Member member = placed_[i].member;
    // Asked again here, because hooks run by an earlier member may have destroyed this one's
    // object.
    SceneObject* target = member ? member->GetTarget() : nullptr;
    if (!target) continue;
    Canvas* sharedUnder = member->GetSharedOrderCanvas();
    const auto shared = std::ranges::find_if(sharedOrders_, [&](const SharedOrder& each) {
      return sharedUnder && each.canvas == sharedUnder && each.effect && each.effect->Name() == target->Name();
    });
    if (shared != sharedOrders_.end()) {
      member->SetOverrideOrder(shared->order, interval_, maxOrder);
    } else {
      if (sharedUnder) sharedOrders_.push_back({target, sharedUnder, Saturate(next)});
      // With a base of 100, the first member is offered 101; if it uses 3 orders, `next` becomes
      // 105 and 104 stays free. An effect that shares an order does not come here and moves
      // nothing on.
      next += int64_t{member->SetOverrideOrder(Saturate(next), interval_, maxOrder)} + 1;
    }
    // In a full band the remaining members are all offered the last order, 159 for a base of 100
    // and an interval of 60, rather than orders beyond it.
    next = std::min<int64_t>(next, maxOrder);
  }
}

}  // namespace Quorvel
