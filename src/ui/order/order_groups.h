#pragma once

#include <vector>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/facet.h"
#include "platform/objects/scene_object.h"

namespace Engine {
class Canvas;
}

namespace Quorvel {

class RGUINode;

/// A part of a window that sorts by itself: a nested canvas, an effect or a model.
class IOverrideOrder {
 public:
  /// The object whose place in the hierarchy is the member's. Null once that is gone.
  virtual SceneObject* GetTarget() = 0;
  /// Takes sorting orders from `order` on, none above `maxOrder` unless it has a fixed one, and says how many.
  virtual int SetOverrideOrder(int order, int orderInterval, int maxOrder) = 0;
  /// An effect names the nearest canvas above it: all effects of one name under one canvas then share an order.
  virtual Canvas* GetSharedOrderCanvas() { return nullptr; }

 protected:
  ~IOverrideOrder() = default;
};

/// How a nested canvas uses the orders that it is offered.
struct CanvasOrderRule {
  struct Choice {
    int sortingOrder;
    int usedCount;
  };

  Choice Choose(int order, int maxOrder) const;

  /// How many orders it reserves. Its canvas takes the highest.
  int32_t incOrder = 1;
  int32_t orderOffset = 0;
  /// Above 0, the canvas's order wherever it stands.
  int32_t forceOrder = 0;
  bool isSupportClip = false;
};

/// Hands out sorting orders, in hierarchy order, from a band just above the order of each window's canvas. A group is
/// renumbered in the next update after its members or its canvas's order have changed. Both kinds of window use this.
class OrderGroups {
 public:
  using Member = Facet<IOverrideOrder>;

  /// Calls Update once a frame from now on.
  void Start();
  /// Forgets the groups, but not the interval.
  void Stop();
  void Update();

  /// With `node`, a group made here lasts only while that node stays in the life it has now: entity windows name
  /// their canvas scaler's node, whose canvas object may outlive it in the pool. Classic windows pass none.
  void Add(Canvas& groupCanvas, Member member, RGUINode* node = nullptr);
  void Remove(Ref<Canvas> groupCanvas, Member member);
  void SetDirty(Ref<Canvas> groupCanvas);

  /// The width of each band. A value below 1 is ignored.
  int Interval() const { return interval_; }
  void SetInterval(int interval);

  /// Of several members on one object only one gets an order: the last to join, or with this the first.
  bool prefersFirstMember = false;

 private:
  struct Group {
    Ref<Canvas> groupCanvas;
    int groupOverrideOrder = 0;
    std::vector<Member> orderSet;
    bool isDirty = true;
    Ref<RGUINode> node;
    int nodeId = 0;
    bool checksNode = false;

    bool IsValid() const;
  };

  /// A member and its place: the sibling indices from the group's canvas down, as a range of `paths_`.
  struct Placed {
    Member member;
    size_t begin;
    size_t end;
  };

  struct SharedOrder {
    Ref<SceneObject> effect;
    Ref<Canvas> canvas;
    int order;
  };

  Group* Find(Ref<Canvas> groupCanvas);
  void Place(Member member, const Transform& root);
  void SortOrderSet(const Group& group);
  void RefreshOrder(Canvas& groupCanvas);

  std::vector<Group> groups_;
  int interval_ = 60;
  ListenerId updateHandler_{};

  // Scratch space of one refresh.
  std::vector<Placed> placed_;
  std::vector<int> paths_;
  std::vector<SharedOrder> sharedOrders_;
};

}  // namespace Quorvel
