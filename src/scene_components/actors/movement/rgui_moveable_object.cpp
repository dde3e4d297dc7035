#include "scene_components/actors/movement/rgui_moveable_object.h"

#include "entity/nodes/rgui_runners.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

void RGUIMoveableObject::Reset() {
  ResetMover();
  enableQingGong = false;
}

void RGUIMoveableObject::Release() {
  RGUIRunners::RemoveUpdate(this);
  Reset();
  stepped = nullptr;
}

// While this takes part in the update, its step goes straight to the entity's transform: a node keeps its object from
// its creation to its release, and both the disabling and the release take this out of the update.
void RGUIMoveableObject::OnEnableInNodeTree() {
  stepped = OwnTransform();
  RGUIRunners::AddUpdate(this);
}

void RGUIMoveableObject::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  stepped = nullptr;
}

void RGUIMoveableObject::SetOffset(Vector3 value) {
  offset = value;
  if (isOnGround) Resnap();
}

void RGUIMoveableObject::SetPosition(Vector3 position) {
  if (!isOnGround || !GetGameObject()) return;
  const Vector3 placed = FixToGround(position) + offset;
  if (GetGameObject()) GetGameObject()->GetTransform().SetPosition(placed);
}

void RGUIMoveableObject::SetRotation(Quaternion rotation) {
  if (GetGameObject()) GetGameObject()->GetTransform().SetRotation(rotation);
}

void RGUIMoveableObject::RotateTo(Vector3 target, float speed) {
  if (GetGameObject()) StartTurn(GetGameObject()->GetTransform(), target, speed);
}

Transform* RGUIMoveableObject::OwnTransform() const {
  return GetGameObject() ? &GetGameObject()->GetTransform() : nullptr;
}

float RGUIMoveableObject::Height(int layer, Vector3 position) const {
  return HeightByMask(OwnTransform(), LayerMask(layer), position);
}

Vector3 RGUIMoveableObject::FixToGround(Vector3 position) {
  return GroundMover::FixToGround(OwnTransform(), position, WalkableMask());
}

void RGUIMoveableObject::SetCheckWater(bool check) {
  if (GroundMover::SetCheckWater(check)) Resnap();
}

void RGUIMoveableObject::SetWaterHeight(float height) {
  if (GroundMover::SetWaterHeight(height)) Resnap();
}

void RGUIMoveableObject::Resnap() {
  if (!GetGameObject()) return;
  const Vector3 placed = FixToGround(GetGameObject()->GetTransform().Position()) + offset;
  if (GetGameObject()) GetGameObject()->GetTransform().SetPosition(placed);
}

void RGUIMoveableObject::OnUpdate() {
  if (!Busy()) return;
  // Scripts may step a component that is out of the update, which has no transform at hand.
  Transform* t = stepped ? stepped : OwnTransform();
  if (!t) return;
  // A release within a callback gives this a new life and takes its node away.
  Step(*this, *t, Engine::Time::UnscaledDeltaTime(), nullptr, [this] { return GetGameObject() != nullptr; });
}

}  // namespace Quorvel
