#pragma once

#include <memory>

#include "render/particles/gpu_particle_modules.h"

namespace Engine {
class Renderer;
class Transform;
}  // namespace Engine

namespace Quorvel::Particle {

/// The modules of one mesh particle; a missing one gives its neutral value.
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
  /// The first colour always goes out, whatever it is.
  bool isColorSent = false;
};

/// Where a mesh particle plays: the transform it moves and the renderer whose property block it writes, which may be
/// missing.
struct MeshParticleTarget {
  Engine::Transform& transform;
  Engine::Renderer* renderer;
  /// Whether the shader values go through the shared property blocks.
  bool sharedBlock;
  /// Whether a billboard's object is turned as well; its shader turns it from the angles sent anyway.
  bool turnsBillboard = true;
};

/// One mesh animated over a fixed life by the modules, stepped at most 60 times a second (scaled by simulationSpeed).
/// Transform results go to the local transform, the rest to the renderer's property block, where the particle shaders
/// read them. The engine component and the entity one both hold one and differ only in where the settings come from.
struct MeshParticleState {
  static constexpr float minSimulationSpeed = 1.f / 60;

  /// Back to what a new one holds; the modules are the caller's to give back first.
  void ResetState();

  void PlayParticle(const MeshParticleTarget& target);
  /// A pause while paused is ignored, so that resuming returns to the state before the first.
  void PauseParticle();
  void ResumeParticle();
  void StopParticle(const MeshParticleTarget& target);
  void UpdateParticle(const MeshParticleTarget& target, float deltaTime);
  void UpdateTime(const MeshParticleTarget& target, float deltaTime);
  void UpdateProperty(const MeshParticleTarget& target);
  void UpdateTrs(const MeshParticleTarget& target);
  void UpdateVertColor(const MeshParticleTarget& target);
  void UpdateUV(const MeshParticleTarget& target);

  /// Of the life, 0 to 1; 0 without a duration.
  float Progress() const { return duration > 0 ? passTime / duration : 0; }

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
  ParticleType particleType = ParticleType::Mesh;
  ParticlePlayState playState = ParticlePlayState::Stop;
  ParticlePlayState lastState = ParticlePlayState::Stop;
  MeshParticleModules modules;
  float simulationFrameRateTime = 0;
  MeshParticleSent sent;

 private:
  static void Hide(const MeshParticleTarget& target, bool hidden);
};

/// Whether two values differ enough to be sent again.
bool DiffersForShader(Vector4 a, Vector4 b);

}  // namespace Quorvel::Particle
