/*
 * Gives pooled nodes their small scene behaviours: facing a camera, looking at another node,
 * driving a timeline and playing a sound. ReadInPool takes the settings from a record, and Release
 * clears what the mirror held before the object is reused. Behaviours that work per frame join the
 * runners when the node is enabled and leave them when it is disabled. A look target is stored as
 * a link ID first and becomes a node only at the link step, so reading must come before linking.
 */
#include "scene_components/mirrors/rgui_scene_helpers.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "render/core/cameras.h"

namespace Quorvel {

void BillboardItem::Describe(RecordFields& f) { f.Enum("axis", axis, {"up", "billboard"}); }

Vector3 RGUIBillboard::GetAxis(Axis axis, const Camera* camera) {
  // Without a camera a fixed diagonal stands in, so the result is still a unit vector: about
  // (-0.577, -0.577, -0.577) for billboard and (-0.707, 0, -0.707) for up.
  Vector3 forward = camera ? camera->GetTransform().Forward() : Vector3{1, 1, 1};
  if (axis == Axis::up) forward.y = 0;
  const float length = Length(forward);
  // Normalises and negates in one multiplication: for up, (0, -0.6, 0.8) is flattened to (0, 0,
  // 0.8) and scaled by -1.25 to (0, 0, -1). A camera looking straight down flattens to zero
  // length, and the check avoids dividing by it.
  return length > 0.00001f ? forward * (-1 / length) : Vector3{};
}

void RGUIBillboard::ReadInPool(int index) { axis = Record<BillboardItem>(index).axis; }

// Turns the node once at awake, ahead of its first update. Only the main camera counts here, and
// without one the node keeps its rotation.
void RGUIBillboard::OnAwakeInNodeTree() {
  const Camera* main = Cameras::MainCamera();
  if (!main) return;
  isInRenderer = false;
  node->transform->SetForward(GetAxis(axis, main));
}

void RGUIBillboard::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUIBillboard::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUIBillboard::OnUpdate() {
  if (isInRenderer) return;
  // A camera set in cam wins over the main one; if there is neither, GetAxis falls back to its
  // fixed diagonal.
  const Camera* camera = cam ? cam.Get() : Cameras::MainCamera();
  node->transform->SetForward(GetAxis(axis, camera));
}

void RGUIBillboard::Release() {
  axis = Axis::up;
  cam = nullptr;
  isInRenderer = false;
}

void LookTargetItem::Describe(RecordFields& f) { f.Link<uint16_t>("target", targetID); }

void RGUILookTarget::ReadInPool(int index) { targetID_ = Record<LookTargetItem>(index).targetID; }
void RGUILookTarget::OnLinkInNodeTree() { target_ = Linked(targetID_); }
void RGUILookTarget::OnEnableInNodeTree() { RGUIRunners::AddLateUpdate(this, 1); }
void RGUILookTarget::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }

void RGUILookTarget::Release() {
  target_ = nullptr;
  targetID_ = 0;
}

// The constraint's item type adds no fields but has its own pool name, so the index has to be read
// as that type and not through the base method.
void RGUILookAtConstraint::ReadInPool(int index) { targetID_ = Record<LookAtConstraintItem>(index).targetID; }

void RGUILookAtConstraint::OnLinkInNodeTree() {
  // The base call resolves target_, so it must come before Look, which then turns the node without
  // waiting for the first late pass.
  RGUILookTarget::OnLinkInNodeTree();
  Look();
}

void RGUILookAtConstraint::OnLateUpdate() { Look(); }

void RGUILookAtConstraint::Look() {
  // With no target the node simply keeps its current rotation.
  if (const RGUINode* target = target_.Get()) node->transform->LookAt(target->transform->Position());
}

void RGUILookAtConstraint::GetInspectorInfo(InspectorRows& rows) const {
  const RGUINode* target = target_.Get();
  rows.Object("target", target ? target->GetGameObject() : nullptr);
}

void PlayableDirectorItem::Describe(RecordFields& f) {
  f.Enum("updateMode", updateMode, {"DSPClock", "GameTime", "UnscaledGameTime", "Manual"});
  f.Field("playOnAwake", playOnAwake);
  f.Enum("wrapMode", wrapMode, {"Hold", "Loop", "None"});
  f.Field("initialTime", initialTime);
}

void PlayableDirectorItem::ApplyTo(PlayableDirector& director) const {
  director.timeUpdateMode = updateMode;
  director.playOnAwake = playOnAwake;
  director.extrapolationMode = wrapMode;
  director.initialTime = initialTime;
}

void PlayableDirectorItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<PlayableDirector>()); }

namespace {

// Stores the director in the caller's reference before checking it, so after a throw that
// reference is null. On return the director can be used without a further check.
PlayableDirector& Take(RGUICom& com, Ref<PlayableDirector>& held, bool enabled) {
  held = com.GetGameObject()->GetComponent<PlayableDirector>();
  if (!held) throw std::runtime_error("[RGUIPlayableDirector] 对象没有PlayableDirector");
  held->SetEnabled(enabled);
  return *held;
}

}  // namespace

void RGUIPlayableDirector::NoneReadInPool() {
  PlayableDirectorItem item;
  item.wrapMode = DirectorWrapMode::None;
  // Without a record the director is switched on whatever the block says, as the other mirrors are.
  item.ApplyTo(Take(*this, director_, true));
}

void RGUIPlayableDirector::ReadInPool(int index) {
  Record<PlayableDirectorItem>(index).ApplyTo(Take(*this, director_, IsEnabled()));
}

void WebGLWXAudioSourceDataItem::Describe(RecordFields& f) {
  f.StringId("path", path);
  f.Field("isLoop", isLoop);
  f.Field("startTime", startTime);
  f.Field("endTime", endTime);
}

void WebGLWXAudioSourceDataItem::ToClassic(ClassicNode& node) const {
  TimedSound& sound = node.Add<WebGLWXAudioSource>().sound;
  sound.path = path;
  sound.isLoop = isLoop;
  sound.startTime = startTime;
  sound.endTime = endTime;
}

WebGLBridge::AudioHandle RGUIWebGLWXAudioSource::PlayAudioClip(const std::string& path, bool isLoop,
                                                               std::function<void()> playEndCallback) {
  // With no player installed the callback is dropped without ever being called, so nothing may
  // depend on it to learn that the sound has ended.
  if (!WebGLBridge::PlayAudioClip) return nullptr;
  return WebGLBridge::PlayAudioClip(path, isLoop, std::move(playEndCallback));
}

void RGUIWebGLWXAudioSource::StopAudioClip(const WebGLBridge::AudioHandle& handle) {
  if (WebGLBridge::StopAudioClip) WebGLBridge::StopAudioClip(handle);
}

void RGUIWebGLWXAudioSource::ReadInPool(int index) {
  const auto& item = Record<WebGLWXAudioSourceDataItem>(index);
  sound_.path = item.path;
  sound_.isLoop = item.isLoop;
  sound_.startTime = item.startTime;
  sound_.endTime = item.endTime;
}

// The sound is started up before updates are registered; OnDisableInNodeTree undoes the two in
// reverse, so no update reaches a sound that is already disabled.
void RGUIWebGLWXAudioSource::OnEnableInNodeTree() {
  sound_.Enable();
  RGUIRunners::AddUpdate(this);
}

void RGUIWebGLWXAudioSource::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  sound_.Disable();
}

// The play and stop functions are set only in the constructor, so they have to outlast this reset
// for the object's next life.
void RGUIWebGLWXAudioSource::Release() { sound_.Reset(); }

}  // namespace Quorvel
