/*
 * Moves nodes a little on each update while their component is enabled. The two float tweens
 * compute the pose afresh, from the one saved at awakening plus an offset out of shared state, so
 * no error builds up; the self-rotation instead turns the node further from wherever it is.
 * Enabling joins the shared state and disabling leaves it, so those two calls must stay paired.
 */
#include "ui/controls/effects/rgui_motions.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "platform/objects/loop/time.h"
#include "widgets/controls/motions.h"

namespace Quorvel {

void FloatTweenItem::Describe(RecordFields& f) {
  f.Field("distance", distance);
  f.Field("is_hor", is_hor);
}

void FloatTweenItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<FloatTween>()); }

void RGUIFloatTween::Release() {
  // A default record supplies the reset values, a distance of 10 and is_hor false, so they are
  // written down only once.
  FloatTweenItem().ApplyTo(*this);
  originalPos_ = {};
  shared.speed = 1;
}

void RGUIFloatTween::ReadInPool(int index) { Record<FloatTweenItem>(index).ApplyTo(*this); }

void RGUIFloatTween::OnEnableInNodeTree() {
  Super::OnEnableInNodeTree();
  shared.Join();
}

void RGUIFloatTween::OnDisableInNodeTree() {
  Super::OnDisableInNodeTree();
  shared.Leave();
}

void RGUIFloatTween::OnUpdate() { node->transform->SetLocalPosition(originalPos_ + shared.Offset(distance, is_hor)); }

void RGUIRotateFloatTween::OnEnableInNodeTree() {
  Super::OnEnableInNodeTree();
  shared_.Join();
}

void RGUIRotateFloatTween::OnDisableInNodeTree() {
  Super::OnDisableInNodeTree();
  shared_.Leave();
}

void RGUIRotateFloatTween::OnUpdate() {
  // On updates without an angle the rotation is left untouched.
  if (const auto angle = shared_.Angle()) node->transform->SetLocalEulerAngles(originalRotate_ + Vector3{0, 0, *angle});
}

// At a speed of {90, 0, 0}, a frame of 0.02 seconds turns the node 1.8 degrees about x.
void RGUISelfRotate::OnUpdate() { node->transform->Rotate(rotationSpeed_ * Time::DeltaTime()); }

void RGUIFloatTween::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("distance", distance);
  rows.Toggle("isHor", is_hor);
}

void RGUISelfRotate::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("x", rotationSpeed_.x);
  rows.Float("y", rotationSpeed_.y);
  rows.Float("z", rotationSpeed_.z);
}

}  // namespace Quorvel
