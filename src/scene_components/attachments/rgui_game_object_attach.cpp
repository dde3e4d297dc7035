/*
 * Fills a component from a pooled record and supplies the timing for the attach core it inherits.
 * The core asks for a load through ScheduleLoad, which stores a deadline in frame time; OnUpdate
 * polls that deadline and hands control back through LoadStep. Updates arrive between enable and
 * disable, so a deadline can't fire while the component is disabled.
 */
#include "scene_components/attachments/rgui_game_object_attach.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "foundation/time/srp_time.h"
#include "loading/tables/string_pool.h"

namespace Quorvel {

void GameObjAttachItem::Describe(RecordFields& f) {
  f.GlobalStringId("bundleName", bundleNameStrId);
  f.GlobalStringId("assetName", assetNameStrId);
  f.Field("delayTime", delayTime);
}

void RGUIGameObjecAttach::ReadInPool(int index) {
  const auto& item = Record<GameObjAttachItem>(index);
  // Ids below 1 mean no name. If either is missing, both names stay as they were, but the delay is
  // still copied.
  if (item.bundleNameStrId >= 1 && item.assetNameStrId >= 1) {
    bundleName = StringPool::GetString(item.bundleNameStrId);
    assetName = StringPool::GetString(item.assetNameStrId);
  }
  delayTime = item.delayTime;
}

void RGUIGameObjecAttach::SetNames(std::string_view bundle, std::string_view asset) {
  bundleName = bundle;
  assetName = asset;
}

void RGUIGameObjecAttach::ScheduleLoad(float delay) { timeStamp_ = SRPTime::GetFrameTime() + delay; }

void RGUIGameObjecAttach::OnEnableInNodeTree() {
  OnAttachEnable();
  RGUIRunners::AddUpdate(this);
}

void RGUIGameObjecAttach::OnUpdate() {
  // Zero means nothing is scheduled. With a delay of 0.5 set at frame time 10, the step runs in
  // the first update at 10.5 or later.
  if (timeStamp_ <= 0 || SRPTime::GetFrameTime() < timeStamp_) return;
  // Cleared before the step, so that a deadline set from within LoadStep is not wiped afterwards.
  timeStamp_ = 0;
  LoadStep(nullptr);
}

void RGUIGameObjecAttach::OnDisableInNodeTree() {
  OnAttachDisable();
  RGUIRunners::RemoveUpdate(this);
}

void RGUIGameObjecAttach::OnDestroyInNodeTree() { ReleaseGo(true); }

void RGUIGameObjecAttach::GetInspectorInfo(InspectorRows& rows) const {
  rows.Text("abName", bundleName);
  rows.Text("assetName", assetName);
  rows.Float("delay", delayTime);
}

void RGUIGameObjecAttach::Release() {
  ResetAttachCore();
  bundleName.clear();
  assetName.clear();
  timeStamp_ = 0;
}

}  // namespace Quorvel
