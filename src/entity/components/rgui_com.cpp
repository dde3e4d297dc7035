/*
 * Runs a component's life from reading its record to its return to the pool. Two flags remember
 * which hooks have run, so Awake and SettleRunning may be called repeatedly and call a hook only
 * when it is due.
 */
#include "entity/components/rgui_com.h"

#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node_tree.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"

namespace Quorvel {

Renderer* RGUICom::GetRenderer() const { return Cast<Renderer>(GetComponent()); }

const std::string& RGUICom::Name() const { return node ? node->Name() : Object::Name(); }

void RGUICom::SetIsEnabled(bool value, bool triggerEnable) {
  if (value == isEnabled_) return;
  isEnabled_ = value;
  if (!IsNodeActive()) return;

  RGUINode& owner = *node;
  if (triggerEnable) {
    SettleRunning();
  } else {
    // The state is kept in step without a hook, so a later SettleRunning does not make up for the
    // one skipped here.
    isRunning_ = value && owner.activeState == ActiveState::Enable;
  }
  if (!owner.entity) return;
  owner.SetFlag(RGUINodeFlag::ActiveStateChange);
  RGUINodeTree::SetDirty(&owner);
}

void RGUICom::OnReadInPool(const RGUIData& data, int index) {
  rguiData = &data;
  Guarded([&] { index < 0 ? NoneReadInPool() : ReadInPool(index); });
}

void RGUICom::OnReleaseInPool() {
  // Comes before the resets, because the hook may still use the node and the record.
  Guarded([this] { Release(); });
  comType = ComType::Max;
  rguiData = nullptr;
  node = nullptr;
  isEnabled_ = true;
  isAwake_ = isRunning_ = false;
  wantedRuns_ = 0;
  Recycle();
}

const IRGUIComDataPool* RGUICom::RecordPool() const { return rguiData ? rguiData->GetPool(comType) : nullptr; }

void RGUICom::Awake() {
  // Marked before the hook runs, so a nested call does not run it again.
  if (!std::exchange(isAwake_, true)) Guarded([this] { OnAwakeInNodeTree(); });
}

void RGUICom::SettleRunning() {
  const auto shouldRun = [this] { return isEnabled_ && node && node->activeState == ActiveState::Enable; };
  if (shouldRun()) Awake();
  // Asked a second time because the awake hook may have switched the component or its node off.
  if (shouldRun() == isRunning_) return;
  isRunning_ = !isRunning_;
  Guarded([this] { isRunning_ ? OnEnableInNodeTree() : OnDisableInNodeTree(); });
}

}  // namespace Quorvel
