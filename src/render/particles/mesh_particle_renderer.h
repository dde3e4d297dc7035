#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/behaviour.h"
#include "pools/scene/material_property_blocks.h"
#include "render/particles/gpu_particle_modules.h"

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

/// The modules of one mesh particle and the parameter lists that build them. Shared by the engine component and the
/// entity one, which store them alike.
struct MeshParticleModules {
  std::unique_ptr<ColorGradient> vertColor;
  std::unique_ptr<Move> moveParticles;
  std::unique_ptr<Rotation> rotationParticles;
  std::unique_ptr<Scale> scaleParticles;
  std::unique_ptr<UVAnimation> uvAnimation;
  std::unique_ptr<UV0ZWAnimation> uv0ZWAnimation;

  /// Puts in a module, new or reused, for each bit of the mask, each with `enable` on; takes out the others.
  void Build(int enableParticleFunc);
  /// Applies one parameter by the id table; an id whose module is missing does nothing.
  void ApplyInt(int id, int value);
  void ApplyFloat(int id, float value);
  void ApplyVector4(int id, Vector4 value);
  void ApplyVector3Int(int id, int x, int y);
  void ApplyCurve(int id, const AnimationCurve& value);
  void ApplyGradient(int id, const Gradient& value);
};

/// What a mesh particle sends to its shaders, kept to send only what changed. The starting values differ from all
/// that the modules can give first, so the first update sends everything.
struct MeshParticleSent {
  Vector3 blockLocalScale;
  Vector3 blockLocalRot;
  Vector4 blockSheetData;
  Vector4 blockUV0_ZW{-1, 0, 0, 0};
  Color blockVertColor{0.0001f, 0, 0, 1};
};

/// One mesh renderer whose object is animated over a fixed life by the modules, stepped at most 60 times a second
/// (scaled by simulationSpeed). Transform results go to the object's local transform, the rest to the renderer's
/// property block, where the particle shaders read them.
class MeshParticleRenderer : public Behaviour, public IParticleLoop {
  ENGINE_OBJECT(MeshParticleRenderer, Behaviour);

 public:
  static constexpr float minSimulationSpeed = 1.f / 60;

  void PlayParticle();
  /// A pause while paused is ignored, so that resuming returns to the state before the first.
  void PauseParticle();
  void ResumeParticle();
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
  /// Of the life, 0 to 1; 0 without a duration.
  float Progress() const { return duration > 0 ? passTime / duration : 0; }
  bool IsLoop() const override { return isLoop; }

  void Describe(Fields& f) override;

  Color color = Color::White();
  Vector3 startLocalPos;
  Vector3 startLocalEuler;
  Vector3 startLocalScale = Vector3::One();
  bool isLocal = false;
  bool isLoop = false;
  bool enableFollowScale = false;
  float duration = 20;
  float startTime = 0;
  float startDelay = 0;
  float delayPassTime = 0;
  float passTime = 0;
  bool enableBillBoard = false;
  float simulationSpeed = 1;
  bool forceInvisiblesUpdate = false;
  bool materialDirty = false;
  bool sharedBlock = false;
  ParticleType particleType = ParticleType::Mesh;
  ParticlePlayState playState = ParticlePlayState::Stop;
  ParticlePlayState lastState = ParticlePlayState::Stop;
  MeshParticleModules modules;
  int enableParticleFunc = 0;
  std::vector<ParticleIntValue> intValueArray;
  std::vector<ParticleFloatValue> floatValueArray;
  std::vector<ParticleVector4Value> vector4ValueArray;
  std::vector<ParticleVector3IntValue> vertor3IntValueArray;
  std::vector<ParticleAnimCurveValue> animCurveValueArray;
  std::vector<ParticleGradientValue> gradientValueArray;
  Ref<Renderer> meshRenderer;
  float simulationFrameRateTime = 0;
  MeshParticleSent sent;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnUpdate() override;
  void Hide(bool hidden);
};

/// Whether two values differ enough to be sent again.
bool DiffersForShader(Vector4 a, Vector4 b);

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
