/*
 * Carries a tree's creation speed and appearance settings from its record to the live component or
 * to a classic node, and runs the fade. ReadInPool copies the record, the awake finds the canvas
 * group and notes the time, and OnUpdate then raises the alpha until it is full. Only the FadeIn
 * choice registers for updates, and the component takes itself off the runners when the fade ends
 * or the node is destroyed.
 */
#include "scene_components/actors/render/rgui_async_create_policy.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "foundation/time/srp_time.h"
#include "platform/canvas/canvas_group.h"

namespace Quorvel {
namespace {

// The names stand in the order of the enum values, because the inspector uses the value as an
// index: FadeIn is 2 and picks the third name. A new enum value needs its name at the same place
// here.
#define SPEED_NAMES \
  { "Normal", "SpeedX2", "SpeedX3" }
#define APPEAR_NAMES \
  { "Normal", "AlphaHide", "FadeIn" }
constexpr std::string_view kSpeedNames[] = SPEED_NAMES;
constexpr std::string_view kAppearNames[] = APPEAR_NAMES;

}  // namespace

void AsyncCreatePolicyItem::Describe(RecordFields& f) {
  // The enums are declared over int32_t, but the record describes them with uint8_t, so their
  // values must fit in one byte.
  f.Enum<uint8_t>("createSpeedType", createSpeedType, SPEED_NAMES);
  f.Enum<uint8_t>("appearType", appearType, APPEAR_NAMES);
  f.Field("fadeInTime", fadeInTime);
}

void AsyncCreatePolicyItem::ToClassic(ClassicNode& node) const {
  auto& policy = node.Add<AsyncCreatePolicy>();
  policy.createSpeedType = createSpeedType;
  policy.apperType = appearType;
  // A time of zero or less becomes the default, just as in ReadInPool, so both forms of the
  // component get the same positive time: 0 gives 0.5, and 2 stays 2.
  policy.fadeInTime = fadeInTime > 0 ? fadeInTime : RGUIAsyncCreatePolicy::kDefaultFadeInTime;
}

void AsyncCreatePolicy::Describe(Fields& f) {
  f.Enum("createSpeedType", createSpeedType, SPEED_NAMES);
  f.Enum("apperType", apperType, APPEAR_NAMES);
  f.Field("fadeInTime", fadeInTime);
}

void RGUIAsyncCreatePolicy::ReadInPool(int index) {
  RGUICom::ReadInPool(index);
  const auto& item = Record<AsyncCreatePolicyItem>(index);
  createSpeedType = item.createSpeedType;
  apperType = item.appearType;
  // OnUpdate divides by this time, so it has to be positive before a fade starts.
  fadeInTime = item.fadeInTime > 0 ? item.fadeInTime : kDefaultFadeInTime;
}

void RGUIAsyncCreatePolicy::OnAwakeInNodeTree() {
  RGUICom::OnAwakeInNodeTree();
  canvasGroup =
      node && node->entity ? Cast<CanvasGroup>(node->entity->GetOrAddComonentAndCom(ComType::CanvasGroup)) : nullptr;
  appearTime = SRPTime::GetFrameTime();
  switch (apperType) {
    case ApperaType::FadeIn:
      // The tree is made transparent here already, so it does not show at full alpha before the
      // first update.
      if (canvasGroup) canvasGroup->SetAlpha(0);
      RGUIRunners::AddUpdate(this);
      break;
    case ApperaType::AlphaHide:
      // No update is registered, so nothing in this class raises the alpha again.
      if (canvasGroup) canvasGroup->SetAlpha(0);
      break;
    case ApperaType::Normal: break;
  }
}

void RGUIAsyncCreatePolicy::OnUpdate() {
  RGUICom::OnUpdate();
  // Without a canvas group there is nothing to fade, so the component leaves the runners at its
  // first update.
  if (!canvasGroup) return RGUIRunners::RemoveUpdate(this);
  // The alpha is the share of the fade time that has passed since the awake. With an awake at 10.0
  // and a fade of 0.5, frame time 10.2 gives 0.4 and 10.5 gives 1, which ends the updates. Slow
  // frames make bigger steps but do not lengthen the fade.
  canvasGroup->SetAlpha((SRPTime::GetFrameTime() - appearTime) / fadeInTime);
  if (canvasGroup->Alpha() >= 1) RGUIRunners::RemoveUpdate(this);
}

void RGUIAsyncCreatePolicy::OnDestroyInNodeTree() {
  RGUICom::OnDestroyInNodeTree();
  // This also covers a node destroyed in the middle of its fade. After a finished fade it is a
  // repeated removal.
  if (apperType == ApperaType::FadeIn) RGUIRunners::RemoveUpdate(this);
}

void RGUIAsyncCreatePolicy::Release() {
  RGUICom::Release();
  createSpeedType = CreateSpeedType::Normal;
  apperType = ApperaType::Normal;
  fadeInTime = 0;
  canvasGroup = nullptr;
  appearTime = 0;
}

void RGUIAsyncCreatePolicy::GetInspectorInfo(CreateSpeedType& speed, ApperaType& appear, float& time) const {
  speed = createSpeedType;
  appear = apperType;
  time = fadeInTime;
}

void RGUIAsyncCreatePolicy::GetInspectorInfo(InspectorRows& rows) const {
  rows.Enum("createSpeedType", kSpeedNames[static_cast<int>(createSpeedType)]);
  rows.Enum("apperType", kAppearNames[static_cast<int>(apperType)]);
  rows.Float("fadeInTime", fadeInTime);
}

}  // namespace Quorvel
