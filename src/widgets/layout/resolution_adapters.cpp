/*
 * Fits the interface and a picture to the screen, leaving the arithmetic to screen_fit.h. A
 * scaler's match value is set from OnStart, on a root canvas only, while the picture's scale is
 * worked out again in each update and so follows a rectangle that changes size. The Describe
 * methods only name the fields that are stored.
 */
#include "widgets/layout/resolution_adapters.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/screen.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/layout/screen_fit.h"

namespace Engine {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

void SetAnchors(RectTransform& rect, Vector2 min, Vector2 max) {
  rect.SetAnchorMin(min);
  rect.SetAnchorMax(max);
  rect.SetPivot(kCentre);
}

}  // namespace

void ResolutionAdapter::OnStart() {
  const auto* canvas = GetObject().GetComponent<Canvas>();
  if (canvas && canvas->IsRootCanvas()) AdaptResolution();
}

void ResolutionAdapter::AdaptResolution() {
  if (!scaler_) scaler_ = GetObject().GetComponent<CanvasScaler>();
  // The last sizes start at 0, so the first call at a real screen size gets past this. Without a
  // scaler nothing is recorded, and a later call can still adapt.
  if (!scaler_ || (Screen::Width() == lastWidth_ && Screen::Height() == lastHeight_)) return;
  lastWidth_ = Screen::Width();
  lastHeight_ = Screen::Height();
  const Vector2 screen{static_cast<float>(lastWidth_), static_cast<float>(lastHeight_)};
  scaler_->matchWidthOrHeight = Quorvel::MatchWidthOrHeightFor(screen, scaler_->referenceResolution);
}

void ResolutionImageAdapter::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("rawimage", rawimage);
  f.Field("is_limit_scale", is_limit_scale);
}

void ResolutionImageAdapter::OnStart() {
  if (rawimage) {
    SetAnchors(rawimage->GetRectTransform(), kCentre, kCentre);
    rawimage->SetNativeSize();
  }
  if (auto* own = Cast<RectTransform>(&GetTransform())) SetAnchors(*own, {0, 0}, {1, 1});
  AdaptResolution();
}

void ResolutionImageAdapter::AdaptResolution() {
  const auto* own = Cast<RectTransform>(&GetTransform());
  if (!rawimage || !own) return;
  // Taken again each time, so that a texture swapped at run time is measured by its own size.
  if (rawimage->GetTexture()) rawimage->SetNativeSize();
  RectTransform& picture = rawimage->GetRectTransform();
  const std::optional<float> scale = Quorvel::CoverScale(own->Size(), picture.Size(), is_limit_scale);
  // Written only on a difference, so an unchanged frame leaves the transform alone. A room of 1000
  // x 2000 and a picture of 500 x 800 give the larger of 2 and 2.5.
  if (scale && picture.LocalScale().XY() != Vector2{*scale, *scale}) picture.SetLocalScale({*scale, *scale, *scale});
}

void UIPrefabPanel::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("panel", panel);
}

void UIBundleDependChecker::UIDependItem::Describe(Fields& f) {
  f.Field("prefabFloder", prefabFloder);
  f.Field("atlasFloder", atlasFloder);
}

void UIBundleDependChecker::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("list", list);
}

}  // namespace Engine
