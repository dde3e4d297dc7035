#pragma once

#include "foundation/containers/singleton.h"
#include "ui/order/order_groups.h"
#include "widgets/graphics/graphic.h"

namespace Quorvel {

/// The order groups of classic windows. It runs whether the entity runtime is on or off.
class OverrideOrderGroupMgr : public Singleton<OverrideOrderGroupMgr> {
 public:
  void OnGameStartup() { groups_.Start(); }
  void OnGameStop() { groups_.Stop(); }
  void Update() { groups_.Update(); }

  int GroupCanvasOrderInterval() const { return groups_.Interval(); }
  void SetGroupCanvasOrderInterval(int interval) { groups_.SetInterval(interval); }
  void SetIsUseNodeTreeOptimize(bool value) { groups_.prefersFirstMember = !value; }

  /// The group is that of the canvas beside the nearest canvas scaler. Gives that canvas, or null if there is none.
  Canvas* AddToGroup(OrderGroups::Member member);
  void RemoveFromGroup(Ref<Canvas> groupCanvas, OrderGroups::Member member) { groups_.Remove(groupCanvas, member); }
  void SetGroupCanvasDirty(Ref<Canvas> groupCanvas) { groups_.SetDirty(groupCanvas); }

 private:
  OrderGroups groups_;
};

/// Gives the canvas of its object an order in the window's band. That takes the graphics below it out of the reach of
/// rectangle masks above it, so with `isSupportClip` it passes the nearest one's clipping on to them.
class UIOverrideOrder final : public Behaviour, public IOverrideOrder, public IClippable {
  ENGINE_OBJECT(UIOverrideOrder, Behaviour);

 public:
  SceneObject* GetTarget() override { return IsDestroyed() ? nullptr : &GetObject(); }
  int SetOverrideOrder(int order, int orderInterval, int maxOrder) override;
  /// Joins the group of the window that it is in now.
  void ResetRootCanvas();

  void SetClipRect(const Rect& clipRect, bool validRect) override;
  void RecalculateClipping() override {}
  void Cull(const Rect&, bool) override {}

  void Describe(Fields& f) override;

  CanvasOrderRule rule;

 private:
  void OnStart() override { ResetRootCanvas(); }
  void OnEnable() override { TryAddClip(); }
  void OnDisable() override { UseMask(nullptr); }
  void OnParentChanged() override;
  void OnDestroy() override;

  void TryAddClip();
  void UseMask(RectMask2D* mask);

  Ref<Canvas> groupCanvas_;
  Ref<RectMask2D> lastMask_;
};

}  // namespace Quorvel
