#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/behaviour.h"
#include "pools/scene/material_property_blocks.h"
#include "render/particles/mesh_particle_state.h"

namespace Quorvel::Particle {

struct ParticleIntValue {
  int32_t id = 0;
  int32_t value = 0;
};
struct ParticleFloatValue {
  int32_t id = 0;
  float value = 0;
};
struct ParticleVector4Value {
  int32_t id = 0;
  Vector4 value;
};
struct ParticleVector3IntValue {
  int32_t id = 0;
  int32_t x = 0, y = 0, z = 0;
};
struct ParticleAnimCurveValue {
  int32_t id = 0;
  AnimationCurve value;
};
struct ParticleGradientValue {
  int32_t id = 0;
  Gradient value;
};

/// One mesh renderer whose object is animated over a fixed life by the modules, stepped at most 60 times a second
/// (scaled by simulationSpeed). Transform results go to the object's local transform, the rest to the renderer's
/// property block, where the particle shaders read them.
class MeshParticleRenderer : public Behaviour, public IParticleLoop, public MeshParticleState {
  ENGINE_OBJECT(MeshParticleRenderer, Behaviour);

 public:
  void PlayParticle();
  void StopParticle();
  void UpdateParticle(float deltaTime);
  void UpdateTime(float deltaTime);
  void UpdateProperty();
  void UpdateTrs();
  void UpdateVertColor();
  void UpdateUV();
  /// Builds the modules from the mask and the parameter lists.
  void SetSerializedData();

  ParticlePlayState GetPlayState() const { return playState; }
  Renderer* GetMeshRenderer() const { return meshRenderer.Get(); }
  bool IsLoop() const override { return isLoop; }

  void Describe(Fields& f) override;

  bool materialDirty = false;
  bool sharedBlock = false;
  int enableParticleFunc = 0;
  std::vector<ParticleIntValue> intValueArray;
  std::vector<ParticleFloatValue> floatValueArray;
  std::vector<ParticleVector4Value> vector4ValueArray;
  std::vector<ParticleVector3IntValue> vertor3IntValueArray;
  std::vector<ParticleAnimCurveValue> animCurveValueArray;
  std::vector<ParticleGradientValue> gradientValueArray;
  Ref<Renderer> meshRenderer;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
  void Hide(bool hidden);
  MeshParticleTarget Target();
};

/// A lighter mesh particle: the life and its modules, stepped by nobody in the system.
class GPUParticle : public Behaviour {
  ENGINE_OBJECT(GPUParticle, Behaviour);

 public:
  GPUParticle();

  virtual void PlayParticle();
  virtual void PauseParticle() { playState = ParticlePlayState::Pause; }
  virtual void StopParticle();
  void UpdateTime(float deltaTime);
  float GetProgress() const { return duration > 0 ? passTime / duration : 0; }

  void Describe(Fields& f) override;

  ParticleType particleType = ParticleType::Mesh;
  ParticlePlayState playState = ParticlePlayState::Stop;
  bool isLocal = false;
  bool isLoop = false;
  float duration = 20;
  float startTime = 0;
  float startDelay = 0;
  float startSpeed = 1;
  float delayPassTime = 0;
  float passTime = 0;
  std::unique_ptr<ColorGradient> vertColor;
  std::unique_ptr<Rotation> rotationParticles;
  std::unique_ptr<Move> moveParticles;
  std::unique_ptr<Scale> scaleParticles;
};

/// Holds the time of a timeline that plays an effect; it does nothing by itself.
class TimelineEffectPlayer : public Behaviour {
  ENGINE_OBJECT(TimelineEffectPlayer, Behaviour);

 public:
  void Describe(Fields& f) override;

  float time = 0;
};

}  // namespace Quorvel::Particle
