/*
 * Moves objects without scripts: two endless motions driven by shared clocks, and a list of
 * entrances played once per enabling. The endless ones record their resting pose at the start and
 * add the shared offset to it in each update.
 */
#include "widgets/controls/motions.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas_group.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"

namespace Engine {

void FloatTween::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("distance", distance);
  f.Field("is_hor", is_hor);
}

void FloatTween::OnStart() { originalPos_ = GetTransform().LocalPosition(); }

// Set from the resting position, not the current one, so that offsets don't add up from frame to
// frame.
void FloatTween::OnUpdate() { GetTransform().SetLocalPosition(originalPos_ + shared.Offset(distance, is_hor)); }

void RotateFloatTween::OnStart() { originalRotate_ = GetTransform().LocalEulerAngles(); }

void RotateFloatTween::OnUpdate() {
  // Without an angle the rotation is left as it stands.
  if (const auto angle = shared_.Angle()) GetTransform().SetLocalEulerAngles(originalRotate_ + Vector3{0, 0, *angle});
}

void UITweener::UITweenerItem::Describe(Fields& f) {
  f.Field("targetRect", targetRect);
  f.Enum("moveType", move.moveType, {"LeftToRight", "RightToLeft", "TopToDown", "DownToTop"});
  f.Field("distance", move.distance);
  f.Enum("ease", move.ease, kEaseNames);
  f.Field("isAlpha", isAlpha);
  f.Enum("alphaEase", move.alphaEase, kEaseNames);
  f.Field("moveTime", move.moveTime);
  f.Field("copyEase", copyEase);
}

void UITweener::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("itemList", itemList);
}

void UITweener::OnLateUpdate() {
  // The request is used up here, so later frames do nothing until the next enabling.
  if (!std::exchange(play_, false)) return;
  for (const UITweenerItem& item : itemList) {
    RectTransform* target = item.targetRect.Get();
    if (!target) continue;
    // Only a fading item gets a canvas group added to its target.
    CanvasGroup* fade = item.isAlpha ? target->GetObject().GetOrAddComponent<CanvasGroup>() : nullptr;
    entrances_.Start(*target, item.move, fade);
  }
}

}  // namespace Engine
