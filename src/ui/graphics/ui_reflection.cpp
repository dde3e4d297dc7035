/*
 * Runs the life of a reflecting surface: it checks the material, takes a slot, names the slot's
 * texture and waits for an interface camera. Slots are shared by every surface through a file-wide
 * pool and counter, so each one taken has to come back in OnDisable. OnStart and later enables go
 * through the same EnableStep.
 */
#include "ui/graphics/ui_reflection.h"

#include <deque>

#include "foundation/objects/object_extensions.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace {

// Slots given back wait here and the one free longest goes out first; maxToken counts the slots
// ever created and never falls.
std::deque<int> tokenPool;
int maxToken = 0;

}  // namespace

void UIReflection::OnCreate() {
  if (!triggerCollider) triggerCollider = GetObject().GetComponent<Collider>();
  // The surface's extent is its mesh's; any other kind of renderer still carries the material, but gives no bounds.
  if (MeshRenderer* renderer = GetObject().GetComponent<MeshRenderer>()) bounds_ = renderer->WorldBounds();
}

void UIReflection::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("triggerCollider", triggerCollider);
}

// An enable that comes before the start does nothing, so the first check runs once, from here.
void UIReflection::OnStart() {
  start_ = true;
  EnableStep();
}

void UIReflection::OnEnable() {
  if (start_) EnableStep();
}

// The wait starts whatever the check found, so isEnable_ can be true while isValid_ is false.
void UIReflection::EnableStep() {
  CheckValid();
  StartRoutine(WaitInit());
}

void UIReflection::CheckValid() {
  isValid_ = false;
  Renderer* renderer = GetObject().GetComponent<Renderer>();
  if (!renderer) {
    return Log::Error("[WaterReflection] 附着物体不包含Renderer！于物体{}！", GetHierarchyName(GetTransform()));
  }
  waterMaterial_ = renderer->SharedMaterial() ? renderer->OwnMaterial() : nullptr;
  if (!waterMaterial_)
    return Log::Error("[WaterReflection] 请提供材质球！于物体{}！", GetHierarchyName(GetTransform()));
  if (!waterMaterial_->HasProperty(kTextureProperty)) {
    return Log::Warning("[WaterReflection] 请在水的shader提供_WaterRefelctionTexture贴图属性！于物体{}",
                        GetHierarchyName(GetTransform()));
  }
  // A surface that already holds a slot keeps it. If slots 0, 1 and 2 are out and 1 then 0 come
  // back, the next surface gets 1.
  if (token_ < 0) {
    if (!tokenPool.empty()) {
      token_ = tokenPool.front();
      tokenPool.pop_front();
    } else if (maxToken < kMaxCount) {
      token_ = maxToken++;
    } else {
      return Log::Warning("[WaterReflection] 请不要在一个场景里使用超过{}个反射水！", kMaxCount - 1);
    }
  }
  // Slot 1 gives "_UIRefelctionTexture_1".
  renderTextureName_ = fmt::format("{}_{}", kTextureProperty, token_);
  isValid_ = true;
}

Routine UIReflection::WaitInit() {
  while (!Cameras::UICamera()) co_await NextFrame{};
  isEnable_ = true;
}

void UIReflection::OnDisable() {
  // The exchange leaves -1 behind, so a second disable cannot put the same slot in the pool twice.
  if (token_ >= 0) tokenPool.push_back(std::exchange(token_, -1));
  isEnable_ = false;
}

void UIReflection::OnDestroy() { DestroyImmediate(waterMaterial_); }

}  // namespace Quorvel
