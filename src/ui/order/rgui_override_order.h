#pragma once

#include <unordered_map>

#include "entity/components/rgui_com.h"
#include "foundation/containers/singleton.h"
#include "ui/order/order_groups.h"

namespace Quorvel {

class RGUICanvasScaler;

class IRGUIOverrideOrder : public IOverrideOrder {
 public:
  virtual RGUINode* GetRGUINode() = 0;
  /// The nearest, on the member's node or above it.
  virtual RGUICanvasScaler* GetCanvasScalerInParent() = 0;

 protected:
  ~IRGUIOverrideOrder() = default;
};

/// The order groups of entity windows. A member leaves its group before its component is destroyed.
class RGUIOverrideOrderGroupMgr : public Singleton<RGUIOverrideOrderGroupMgr> {
 public:
  using Member = Facet<IRGUIOverrideOrder>;

  void Initialize() { groups_.Start(); }
  void OnGameStop();
  void Update() { groups_.Update(); }

  int GroupCanvasOrderInterval() const { return groups_.Interval(); }
  void SetGroupCanvasOrderInterval(int interval) { groups_.SetInterval(interval); }

  /// The group is that of its canvas scaler's canvas. Without one the member gets no order.
  void AddToGroup(Member member);
  void RemoveFromGroup(Member member);
  void SetGroupCanvasDirty(Member member);

 private:
  OrderGroups groups_;
  std::unordered_map<Ref<Object>, Ref<Canvas>> overrideOrderDict_;
};

struct RGUIOverrideOrderItem : CanvasOrderRule {
  static constexpr std::string_view kPoolName = "RGUIOverrideOrderComDataPool";

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Gives its node's canvas an order in the window's band while it is enabled. `isSupportClip` does nothing here.
class RGUIOverrideOrder final : public RGUICom, public IRGUIOverrideOrder, public CanvasOrderRule {
  ENGINE_OBJECT(RGUIOverrideOrder, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  RGUIOverrideOrder() { Release(); }

  SceneObject* GetTarget() override { return GetGameObject(); }
  RGUINode* GetRGUINode() override { return node; }
  RGUICanvasScaler* GetCanvasScalerInParent() override;
  int SetOverrideOrder(int order, int orderInterval, int maxOrder) override;

  void Release() override { SetRule({.incOrder = 0}); }
  void ReadInPool(int index) override { SetRule(Record<RGUIOverrideOrderItem>(index)); }
  void OnEnableInNodeTree() override { RGUIOverrideOrderGroupMgr::Instance().AddToGroup(this); }
  void OnDisableInNodeTree() override { RGUIOverrideOrderGroupMgr::Instance().RemoveFromGroup(this); }
  void OnRender() override;

 private:
  void SetRule(const CanvasOrderRule& rule) { CanvasOrderRule::operator=(rule); }
};

}  // namespace Quorvel
