/*
 * Gives scene objects small behaviours of their own: sorting order and render queue, steady
 * turning, a delayed animator and movement along curves. Each works alone on its own object,
 * mostly by reading what it needs in OnStart and acting in OnUpdate. CurveMove instead waits until
 * Move or MoveTo gives it a distance and a time. The last function gives a button a single click
 * action.
 */
#include "widgets/controls/small_helpers.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "widgets/controls/button.h"
#include "widgets/graphics/graphic.h"

namespace Engine {
namespace {

// Runs from 0 at time 0 to 1 at time 1 with a slope of 1, so 0.25 gives 0.25.
AnimationCurve StraightLine() { return {{Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 1, 1}}}; }

}  // namespace

void SortingOrderCheck::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("order", order);
  f.Field("layer", layer);
  f.Field("layerName", layerName);
  f.Field("renderQueue", renderQueue);
  f.Field("orginalQueue", orginalQueue);
  f.Field("needSet", needSet);
}

Material* SortingOrderCheck::GraphicMaterial() const {
  const auto* graphic = GetObject().GetComponent<Graphic>();
  return graphic ? graphic->GetMaterial() : nullptr;
}

void SortingOrderCheck::OnStart() {
  thisRenderer_ = GetObject().GetComponent<Renderer>();
  canvas_ = GetObject().GetComponent<Canvas>();
  // A renderer takes precedence over a canvas as the source of the values, and OnUpdate keeps the
  // same precedence when it writes the order.
  if (const Renderer* renderer = thisRenderer_.Get()) {
    order = renderer->sortingOrder;
    layer = renderer->sortingLayer;
    layerName = SortingLayerName(renderer->sortingLayer);
    forceRenderingOff = renderer->forceRenderingOff;
    // Both queues start out equal, so turning needSet on changes no queue until renderQueue is
    // changed.
    if (const Material* material = renderer->SharedMaterial()) renderQueue = orginalQueue = material->GetRenderQueue();
  } else {
    if (const Canvas* canvas = canvas_.Get()) {
      order = canvas->SortingOrder();
      layer = canvas->SortingLayer();
      layerName = SortingLayerName(canvas->SortingLayer());
    }
    if (const Material* material = GraphicMaterial()) renderQueue = orginalQueue = material->GetRenderQueue();
  }
  InstanceID = GetObject().InstanceId();
}

void SortingOrderCheck::OnUpdate() {
  if (!needSet) return;
  if (Renderer* renderer = thisRenderer_.Get()) {
    renderer->sortingOrder = order;
    // The material is shared, so its new queue applies to everything else drawn with it.
    if (Material* material = renderer->SharedMaterial()) material->SetRenderQueue(renderQueue);
  } else if (Canvas* canvas = canvas_.Get()) {
    canvas->SetSortingOrder(order);
  }
  if (Material* material = GraphicMaterial()) material->SetRenderQueue(renderQueue);
}

void SortingOrderCheck::OnDisable() {
  if (Renderer* renderer = thisRenderer_.Get()) {
    renderer->sortingOrder = order;
    // The queue was written to a shared material and would outlast this behaviour, so the one
    // found at the start is put back.
    if (Material* material = renderer->SharedMaterial()) material->SetRenderQueue(orginalQueue);
  }
  if (Material* material = GraphicMaterial()) material->SetRenderQueue(orginalQueue);
}

void SelfRotate::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("x", x);
  f.Field("y", y);
  f.Field("z", z);
}

// The fields are rates per second: 90 with a frame of 0.02 seconds turns by 1.8.
void SelfRotate::OnUpdate() { GetTransform().Rotate(Vector3{x, y, z} * Time::DeltaTime()); }

void DelayAnimator::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("delayTime", delayTime);
  f.Field("needDelay", needDelay);
  f.Field("startTime", startTime);
}

void DelayAnimator::OnStart() {
  ani_ = GetObject().GetComponent<Animator>();
  // Held still from the start, until OnUpdate has counted the delay.
  if (ani_) ani_->SetEnabled(false);
}

void DelayAnimator::OnUpdate() {
  if (!needDelay || !ani_) return;
  // Adds the same step per update, however long the frame took. Since startTime is also read from
  // the data, a value of 0.5 with a delay of 2 leaves 1.5 to wait.
  startTime += Time::kFixedDeltaTime;
  if (startTime < delayTime) return;
  needDelay = false;
  ani_->SetEnabled(true);
}

CurveMove::CurveMove()
    : elasticX(StraightLine()), elasticY(StraightLine()), elasticZ(StraightLine()), scale(StraightLine()) {}

// Replaces a move that is still running, whose callback is then dropped without being called. The
// new move starts from where the object is now, and total_time must be above zero for it to run.
void CurveMove::Move(Vector3 distance_unit, float total_time, std::function<void()> move_end_callback) {
  startPos_ = GetTransform().LocalPosition();
  distanceUnit_ = distance_unit;
  totalTime_ = total_time;
  elapseTime_ = 0;
  moveEndCallback_ = std::move(move_end_callback);
}

void CurveMove::MoveTo(Vector3 target_local_pos, float total_time, std::function<void()> move_end_callback) {
  const Vector3 from = GetTransform().LocalPosition();
  const Vector3 distance{std::abs(target_local_pos.x - from.x), std::abs(target_local_pos.y - from.y),
                         std::abs(target_local_pos.z - from.z)};
  Move(distance, total_time, std::move(move_end_callback));
}

void CurveMove::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("elasticX", elasticX);
  f.Field("elasticY", elasticY);
  f.Field("elasticZ", elasticZ);
  f.Field("scale", scale);
}

void CurveMove::OnUpdate() {
  // A total of zero means that no move is running, which is also how a finished one is marked.
  if (totalTime_ <= 0) return;
  elapseTime_ += Time::DeltaTime();
  const float t = elapseTime_ / totalTime_;
  // Worked out from the start position, so rounding doesn't build up. After 0.5 of 2 seconds t is
  // 0.25, and a straight curve with a distance of 100 puts the object 25 from its start.
  GetTransform().SetLocalPosition(startPos_ + Vector3{distanceUnit_.x * elasticX.Evaluate(t),
                                                      distanceUnit_.y * elasticY.Evaluate(t),
                                                      distanceUnit_.z * elasticZ.Evaluate(t)});
  if (elapseTime_ >= totalTime_) {
    // Cleared before the callback, because a move started there sets both again and must keep its
    // values.
    elapseTime_ = totalTime_ = 0;
    // Taken out first: the callback may start the next move.
    if (auto done = std::exchange(moveEndCallback_, nullptr)) done();
  }
  // Still uses the t of this frame, even if the callback has begun another move.
  const float size = scale.Evaluate(t);
  GetTransform().SetLocalScale({size, size, size});
}

void ButtonExtensions::SetClickListener(Button& button, std::function<void()> action) {
  // Removes all earlier listeners, so setting an action twice doesn't run two on one click.
  button.onClick.Clear();
  button.onClick.Add(std::move(action));
}

}  // namespace Engine
