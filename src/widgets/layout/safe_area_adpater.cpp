/*
 * Moves a window inside the device's safe area and widens the scaler above it to match. Creation
 * stretches the rectangle, offers the scaler's resolution as the shared reference and applies an
 * area that is already kept; enabling asks the device again. The flag and the callback are static,
 * so one callback serves all adapters.
 */
#include "widgets/layout/safe_area_adpater.h"

#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/canvas/canvas_scaler.h"

namespace Engine {

using Quorvel::SafeAreaLayout;

SafeAreaAdpater* SafeAreaAdpater::Bind(SceneObject* go) {
  return go ? go->GetOrAddComponent<SafeAreaAdpater>() : nullptr;
}

void SafeAreaAdpater::SetSafeArea(Rect area, int width, int height) { pushed_ = {area, width, height}; }

void SafeAreaAdpater::SetSafeAreaChangeCallBack(std::function<void()> callback) {
  hasSafeAeraCallBack_ = std::move(callback);
  if (hasSafeArea_ && hasSafeAeraCallBack_) Guarded(std::function(hasSafeAeraCallBack_));
}

void SafeAreaAdpater::ForgetScreen() {
  SafeAreaLayout::ForgetScreen();
  pushed_ = {};
  hasSafeArea_ = false;
  hasSafeAeraCallBack_ = nullptr;
}

void SafeAreaAdpater::OnCreate() {
  rectTransform_ = Cast<RectTransform>(&GetTransform());
  if (!rectTransform_) return;
  rectTransform_->SetAnchorMin({0, 0});
  rectTransform_->SetAnchorMax({1, 1});
  if (const Transform* parent = GetTransform().Parent()) {
    if (const auto* scaler = parent->GetObject().GetComponentInParent<CanvasScaler>(true)) {
      SafeAreaLayout::TakeReferenceResolution(scaler->referenceResolution);
    }
  }
  // An adapter created after an area was kept takes it here; before that the call changes nothing.
  AdjustLayout();
}

void SafeAreaAdpater::OnEnable() {
  if (SafeAreaLayout::IsDeviceInitialized()) AdjustSafeArea();
}

void SafeAreaAdpater::AdjustSafeArea() {
  RectTransform* rect = rectTransform_.Get();
  pushed_ = SafeAreaLayout::TryGetSafeAreaInfo();
  // This check also stores the area that AdjustLayout reads, so it has to come first.
  if (!rect || !SafeAreaLayout::CheckSafeAreaChange(*rect, pushed_)) return;
  AdjustLayout();
  hasSafeArea_ = true;
  // A copy: the callback may register another.
  if (hasSafeAeraCallBack_) Guarded(std::function(hasSafeAeraCallBack_));
}

void SafeAreaAdpater::AdjustLayout() {
  RectTransform* rect = rectTransform_.Get();
  const std::optional<Vector2> widened = rect ? SafeAreaLayout::AdjustLayout(*rect) : std::nullopt;
  if (!widened) return;
  const Transform* parent = GetTransform().Parent();
  // Only a scaler on the direct parent is widened, though OnCreate searches further up. The value
  // is computed from the shared reference, so repeated calls do not add up.
  if (auto* scaler = parent ? parent->GetObject().GetComponent<CanvasScaler>() : nullptr) {
    scaler->referenceResolution = *widened;
  }
}

}  // namespace Engine
