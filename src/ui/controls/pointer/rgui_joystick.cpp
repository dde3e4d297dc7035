/*
 * Connects the shared JoystickLogic to the entity runtime: a pooled record gives the settings and
 * the linked parts, the bridge gives the touches, and the runners give the updates. ReadInPool
 * must come before OnLinkInNodeTree, which resolves the links of the record kept there. Awaking
 * sets up the stick and subscribes it, and destruction takes back the subscriptions.
 */
#include "ui/controls/pointer/rgui_joystick.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/bridge.h"
#include "platform/assets/scenes.h"
#include "platform/canvas/canvas.h"
#include "widgets/controls/joystick.h"

namespace Quorvel {
namespace {

constexpr int kLateUpdatePriority = 1;

}  // namespace

void UIJoystickItem::Describe(RecordFields& f) {
  f.Link("visibleRoot", visibleRoot);
  f.Link("thumb", thumb);
  f.Link("bg", bg);
  f.OpenEnum("mode", settings.mode, {"Fixed", "Dynamic", "LocalDynamic"});
  f.Field("isRotateBg", settings.isRotateBg);
  f.Field("isAutoFade", settings.isAutoFade);
  f.Field("radius", settings.radius);
  f.Field("eventInterval", settings.eventInterval);
  f.Field("dynamicRange", settings.dynamicRange);
  f.Field("dynamicRangeY", settings.dynamicRangeY);
  f.Field("leftBorder", settings.leftBorder);
  f.Field("downBorder", settings.downBorder);
}

void UIJoystickItem::ToClassic(ClassicNode& node) const {
  auto& stick = node.Add<UIJoystick>();
  stick.settings = settings;
  node.WithLinkedObject(visibleRoot, [&stick](SceneObject& object) { stick.visibleRoot = object.GetRectTransform(); });
  node.WithLinkedObject(thumb, [&stick](SceneObject& object) { stick.thumb = object.GetRectTransform(); });
  node.WithLinkedObject(bg, [&stick](SceneObject& object) { stick.bg = &object.GetTransform(); });
}

void RGUIUIJoystick::Release() {
  // The stick is cleared along with the record pointer, as the next use may read another record.
  ClearStick();
  item_ = nullptr;
}

void RGUIUIJoystick::ReadInPool(int index) {
  // Kept by address, since its links can only be resolved later, in OnLinkInNodeTree; the settings
  // are taken over now.
  item_ = &Record<UIJoystickItem>(index);
  settings = item_->settings;
}

void RGUIUIJoystick::OnLinkInNodeTree() {
  if (!item_) return;
  // A link that resolves to nothing leaves its part as it was, without holding up the other two.
  if (const RGUINode* linked = Linked(item_->visibleRoot)) visibleRoot = linked->rectTransform;
  if (const RGUINode* linked = Linked(item_->thumb)) thumb = linked->rectTransform;
  if (const RGUINode* linked = Linked(item_->bg)) bg = linked->transform;
}

void RGUIUIJoystick::OnAwakeInNodeTree() {
  // The stick is set up before the subscriptions, so that the first touch already finds it ready.
  SetUpStick(WebGLBridge::isWeiXin || WebGLBridge::isMobileWeb);
  // The handlers hold a bare `this`, so they must not outlive the component. Passing `this` as the
  // owner too is what lets RemoveOwner find them on destruction.
  WebGLBridge::On_TouchStart.Add([this](int finger, Vector2 position) { TouchStart(finger, position); }, this);
  WebGLBridge::On_TouchDown.Add([this](int finger, Vector2 position) { TouchDown(finger, position); }, this);
  WebGLBridge::On_TouchUp.Add([this](int finger, Vector2) { TouchUp(finger); }, this);
  // The finger is ignored: TouchCancel runs whichever touch was cancelled.
  WebGLBridge::On_TouchCancel.Add([this](int, Vector2) { TouchCancel(); }, this);
  Scenes::OnActiveChanged().Add([this](SceneId, SceneId) { OnChangeScene(); }, this);
}

void RGUIUIJoystick::OnEnableInNodeTree() {
  // Updates are joined at each enabling but touches only on awaking, which is why touches still
  // arrive while the node is disabled.
  RGUIRunners::AddUpdate(this);
  RGUIRunners::AddLateUpdate(this, kLateUpdatePriority);
  RememberRestPlace();
}

void RGUIUIJoystick::OnDestroyInNodeTree() {
  // Destruction may come while the component is enabled, so the runners are left here as well.
  RGUIRunners::RemoveUpdate(this);
  RGUIRunners::RemoveLateUpdate(this);
  for (auto* touches : {&WebGLBridge::On_TouchStart, &WebGLBridge::On_TouchDown, &WebGLBridge::On_TouchUp,
                        &WebGLBridge::On_TouchCancel})
    touches->RemoveOwner(this);
  Scenes::OnActiveChanged().RemoveOwner(this);
}

// With GetTouchCount unset, the stick is told that no touch is down.
void RGUIUIJoystick::OnUpdate() { UpdateStick(WebGLBridge::GetTouchCount && WebGLBridge::GetTouchCount() > 0); }

Camera* RGUIUIJoystick::StickCamera() const { return node && node->canvas ? node->canvas->EventCamera() : nullptr; }

void RGUIUIJoystick::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kModes[] = {"Fixed", "Dynamic", "LocalDynamic"};
  rows.Float("radius", settings.radius);
  // The mode's number picks the name, so kModes must keep the order of the enum, as must the list
  // in Describe: number 1 shows as "Dynamic".
  rows.Enum("mode", EnumName(kModes, static_cast<int>(settings.mode)));
  rows.Float("eventInterval", settings.eventInterval);
  rows.Toggle("rotateBg", settings.isRotateBg);
  rows.Toggle("isAutoFade", settings.isAutoFade);
  rows.Float("dynamicRange", settings.dynamicRange);
  rows.Float("dynamicRangeY", settings.dynamicRangeY);
  rows.Float("leftBorder", settings.leftBorder);
  rows.Float("downBorder", settings.downBorder);
}

}  // namespace Quorvel
