#include "widgets/controls/joystick.h"

#include "foundation/tables/bridge.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/scenes.h"
#include "platform/canvas/canvas.h"
#include "platform/objects/scene_object.h"

namespace Engine {

using Quorvel::WebGLBridge;

void UIJoystick::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("radius", settings.radius);
  f.Field("visibleRoot", visibleRoot);
  f.Field("thumb", thumb);
  f.Field("bg", bg);
  f.Enum("mode", settings.mode, {"Fixed", "Dynamic", "LocalDynamic"});
  f.Field("eventInterval", settings.eventInterval);
  f.Field("rotateBG", settings.isRotateBg);
  f.Field("isAutoFade", settings.isAutoFade);
  f.Field("dynamicRange", settings.dynamicRange);
  f.Field("dynamicRangeY", settings.dynamicRangeY);
  f.Field("leftBorder", settings.leftBorder);
  f.Field("downBorder", settings.downBorder);
}

void UIJoystick::OnCreate() {
  canvas_ = GetObject().GetComponentInParent<Canvas>(true);
  Transform& own = GetTransform();
  if (!thumb) {
    if (Transform* found = own.Find("thumb")) thumb = found->AsRect();
  }
  if (!bg) bg = own.Find("bg");
  SetUpStick(WebGLBridge::isWeiXin || WebGLBridge::isMobileWeb);
  WebGLBridge::On_TouchStart.Add([this](int finger, Vector2 position) { TouchStart(finger, position); }, this);
  WebGLBridge::On_TouchDown.Add([this](int finger, Vector2 position) { TouchDown(finger, position); }, this);
  WebGLBridge::On_TouchUp.Add([this](int finger, Vector2) { TouchUp(finger); }, this);
  WebGLBridge::On_TouchCancel.Add([this](int, Vector2) { TouchCancel(); }, this);
  Scenes::OnActiveChanged().Add([this](SceneId, SceneId) { OnChangeScene(); }, this);
}

void UIJoystick::OnDestroy() {
  for (auto* touches : {&WebGLBridge::On_TouchStart, &WebGLBridge::On_TouchDown, &WebGLBridge::On_TouchUp,
                        &WebGLBridge::On_TouchCancel})
    touches->RemoveOwner(this);
  Scenes::OnActiveChanged().RemoveOwner(this);
  ClearStick();
}

void UIJoystick::OnUpdate() { UpdateStick(WebGLBridge::GetTouchCount && WebGLBridge::GetTouchCount() > 0); }

Camera* UIJoystick::StickCamera() const { return canvas_ ? canvas_->EventCamera() : nullptr; }

}  // namespace Engine
