/*
 * Hides override canvases through the alpha of their CanvasGroup while the main camera is off or
 * hiding is forced. A callback given to SrpGraphic adds the component to such canvases, and each
 * instance enters itself in a list through which the forced state reaches all of them.
 */
#include "pools/classic/main_camera_cull_ui.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/srp_graphic.h"

namespace Quorvel {
namespace {

// Holds plain pointers, valid because each instance enters in OnCreate and leaves in OnDestroy.
std::vector<MainCameraCullUI*> cullUISet;

void OnCreateOverrideCanvasCallback(Canvas& canvas) {
  SceneObject& object = canvas.GetObject();
  if (object.GetComponent<MainCameraCullUI>()) return;
  object.GetOrAddComponent<CanvasGroup>();
  object.AddComponent<MainCameraCullUI>();
}

}  // namespace

void MainCameraCullUI::SetAllForceRenderingOff(bool value) {
  if (std::exchange(forceRenderingOff_, value) != value) isDirty_ = true;
}

void MainCameraCullUI::OnCreate() { cullUISet.push_back(this); }

void MainCameraCullUI::OnDestroy() { std::erase(cullUISet, this); }

void MainCameraCullUI::OnUpdate() {
  // An unset hook counts as no main camera, so the canvases are hidden.
  const bool isCulling = !MainCamerCullUIs::isMainCameraEnable || !MainCamerCullUIs::isMainCameraEnable();
  // Alpha is written only on a change; between changes, other code may set it without being
  // overwritten.
  if (isCulling == isCulling_ && !isDirty_) return;
  isCulling_ = isCulling;
  isDirty_ = false;
  if (auto* group = GetObject().GetComponent<CanvasGroup>()) group->SetAlpha(isCulling_ || forceRenderingOff_ ? 0 : 1);
}

void MainCamerCullUIs::Initialize() { SrpGraphic::SetCreateOverrideCanvasCallback(OnCreateOverrideCanvasCallback); }

void MainCamerCullUIs::OnGameStop() { SrpGraphic::SetCreateOverrideCanvasCallback(nullptr); }

void MainCamerCullUIs::SetAllForceRenderingOff(bool value) {
  for (MainCameraCullUI* cullUI : cullUISet) cullUI->SetAllForceRenderingOff(value);
}

}  // namespace Quorvel
