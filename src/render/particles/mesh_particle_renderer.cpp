/*
 * Ties the particle's state machine to a scene object. The component turns its stored id and value
 * lists into modules, starts playing when enabled and forwards each call to MeshParticleState
 * together with a target made from its transform, renderer and block flag. The lighter particle
 * further down keeps its own copy of the life clock and touches no renderer.
 */
#include "render/particles/mesh_particle_renderer.h"

#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "pools/scene/renderer_visibles.h"

namespace Quorvel::Particle {
// Build has to come first: the Apply methods write only into modules that exist, so a value whose
// module is not in the mask is dropped. Building also puts the modules back to their defaults, so
// a second call starts afresh. Where an id occurs twice in a list, the later value wins.
void MeshParticleRenderer::SetSerializedData() {
  modules.Build(enableParticleFunc);
  for (const auto& v : intValueArray) modules.ApplyInt(v.id, v.value);
  for (const auto& v : floatValueArray) modules.ApplyFloat(v.id, v.value);
  for (const auto& v : vector4ValueArray) modules.ApplyVector4(v.id, v.value);
  for (const auto& v : vertor3IntValueArray) modules.ApplyVector3Int(v.id, v.x, v.y);
  for (const auto& v : animCurveValueArray) modules.ApplyCurve(v.id, v.value);
  for (const auto& v : gradientValueArray) modules.ApplyGradient(v.id, v.value);
}

// Without asset bundles the lists are not applied here, and SetSerializedData has to be called by
// someone else.
void MeshParticleRenderer::OnCreate() {
  if (SystemInfos::GetIsAssetBundle()) SetSerializedData();
}

void MeshParticleRenderer::OnEnable() {
  particleType = ParticleType::Mesh;
  playState = ParticlePlayState::Stop;
  // A billboard writes its own renderer's index into the block, so its writes go out with the
  // shared flag off.
  sharedBlock = !enableBillBoard;
  // The shadow and probe settings are changed only on a renderer found here. One that was already
  // assigned keeps its own, and on a later enable this step is skipped.
  if (!meshRenderer) {
    if (auto* renderer = GetObject().GetComponent<MeshRenderer>()) {
      meshRenderer = renderer;
      renderer->shadowCastingMode = ShadowCastingMode::Off;
      renderer->receiveShadows = false;
      renderer->lightProbeUsage = LightProbeUsage::Off;
      renderer->reflectionProbeUsage = ReflectionProbeUsage::Off;
    }
  }
  // PlayParticle lifts this at once unless there is a start delay. Each enable therefore starts
  // the life over.
  Hide(true);
  PlayParticle();
}

// Drops the renderer's entries in the two pools that hiding and the property updates write to.
void MeshParticleRenderer::OnDestroy() {
  RendererVisibles::UnRegister(meshRenderer);
  MaterialPropertyBlocks::UnRegister(meshRenderer);
}

// Made anew for each call, so a changed renderer or block flag takes effect with the next one.
MeshParticleTarget MeshParticleRenderer::Target() { return {GetTransform(), meshRenderer.Get(), sharedBlock}; }

void MeshParticleRenderer::Hide(bool hidden) {
  RendererVisibles::SetForceRenderingOff(meshRenderer.Get(), hidden, RendererVisibles::RenderingReason::MeshParticle);
}

void MeshParticleRenderer::PlayParticle() { MeshParticleState::PlayParticle(Target()); }
void MeshParticleRenderer::StopParticle() { MeshParticleState::StopParticle(Target()); }
void MeshParticleRenderer::OnUpdate() { UpdateParticle(Time::DeltaTime()); }
void MeshParticleRenderer::UpdateParticle(float deltaTime) { MeshParticleState::UpdateParticle(Target(), deltaTime); }
void MeshParticleRenderer::UpdateTime(float deltaTime) { MeshParticleState::UpdateTime(Target(), deltaTime); }
void MeshParticleRenderer::UpdateProperty() { MeshParticleState::UpdateProperty(Target()); }
void MeshParticleRenderer::UpdateTrs() { MeshParticleState::UpdateTrs(Target()); }
void MeshParticleRenderer::UpdateVertColor() { MeshParticleState::UpdateVertColor(Target()); }
void MeshParticleRenderer::UpdateUV() { MeshParticleState::UpdateUV(Target()); }

// The running state, such as passTime and playState, is not listed. The modules are not either, as
// they are rebuilt from the value lists, nor is sharedBlock, which OnEnable derives from
// enableBillBoard.
void MeshParticleRenderer::Describe(Fields& f) {
  f.Field("color", color);
  f.Field("startLocalPos", startLocalPos);
  f.Field("startLocalEuler", startLocalEuler);
  f.Field("startLocalScale", startLocalScale);
  f.Field("isLocal", isLocal);
  f.Field("isLoop", isLoop);
  f.Field("enableFollowScale", enableFollowScale);
  f.Field("duration", duration);
  f.Field("startTime", startTime);
  f.Field("startDelay", startDelay);
  f.Field("enableBillBoard", enableBillBoard);
  f.Field("simulationSpeed", simulationSpeed);
  f.Field("forceInvisiblesUpdate", forceInvisiblesUpdate);
  f.Field("materialDirty", materialDirty);
  f.Field("enableParticleFunc", enableParticleFunc);
  f.Array("intValueArray", intValueArray, [&](ParticleIntValue& v) {
    f.Record({}, [&] {
      f.Field("id", v.id);
      f.Field("value", v.value);
    });
  });
  f.Array("floatValueArray", floatValueArray, [&](ParticleFloatValue& v) {
    f.Record({}, [&] {
      f.Field("id", v.id);
      f.Field("value", v.value);
    });
  });
  f.Array("vector4ValueArray", vector4ValueArray, [&](ParticleVector4Value& v) {
    f.Record({}, [&] {
      f.Field("id", v.id);
      f.Field("value", v.value);
    });
  });
  f.Array("vertor3IntValueArray", vertor3IntValueArray, [&](ParticleVector3IntValue& v) {
    f.Record({}, [&] {
      f.Field("id", v.id);
      f.Field("x", v.x);
      f.Field("y", v.y);
      f.Field("z", v.z);
    });
  });
  f.Array("animCurveValueArray", animCurveValueArray, [&](ParticleAnimCurveValue& v) {
    f.Record({}, [&] {
      f.Field("id", v.id);
      f.Field("value", v.value);
    });
  });
  f.Array("gradientValueArray", gradientValueArray, [&](ParticleGradientValue& v) {
    f.Record({}, [&] {
      f.Field("id", v.id);
      f.Field("value", v.value);
    });
  });
  f.Field("meshRenderer", meshRenderer);
}

// All four modules exist from construction on, unlike those of a mesh particle, where a null
// module means that it is off.
GPUParticle::GPUParticle() {
  vertColor = std::make_unique<ColorGradient>();
  rotationParticles = std::make_unique<Rotation>();
  moveParticles = std::make_unique<Move>();
  scaleParticles = std::make_unique<Scale>();
}

// Starts at 0 and in Playing at once; startDelay counts only if playState is set to Waiting by
// other means.
void GPUParticle::PlayParticle() {
  delayPassTime = 0;
  passTime = 0;
  playState = ParticlePlayState::Playing;
}

void GPUParticle::StopParticle() {
  playState = ParticlePlayState::Stop;
  passTime = 0;
}

void GPUParticle::UpdateTime(float deltaTime) {
  if (playState == ParticlePlayState::Playing) {
    passTime += deltaTime;
    if (passTime >= duration) {
      if (isLoop && duration > 0) {
        // The excess carries into the next round: 1.9 + 0.3 with a duration of 2 goes on from 0.2.
        // The check for a positive duration keeps fmod from dividing by zero.
        passTime = std::fmod(passTime, duration);
      } else {
        // Rests at the end, so that GetProgress gives 1; a negative duration counts as 0.
        passTime = std::max(duration, 0.f);
        playState = ParticlePlayState::Stop;
      }
    }
  } else if (playState == ParticlePlayState::Waiting) {
    delayPassTime += deltaTime;
    // The step that ends the delay adds nothing to passTime; the life begins with the next call.
    if (startDelay <= delayPassTime) playState = ParticlePlayState::Playing;
  }
}

void GPUParticle::Describe(Fields& f) {
  f.Field("isLocal", isLocal);
  f.Field("isLoop", isLoop);
  f.Field("duration", duration);
  f.Field("startTime", startTime);
  f.Field("startDelay", startDelay);
  f.Field("startSpeed", startSpeed);
}

void TimelineEffectPlayer::Describe(Fields& f) { f.Field("time", time); }

}  // namespace Quorvel::Particle
