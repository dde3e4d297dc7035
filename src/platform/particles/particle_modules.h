#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/resources/mesh.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"
#include "platform/particles/min_max.h"

namespace Engine {

class Fields;
class ParticleSystem;
class Renderer;
class Sprite;
class Texture2D;
class Transform;

// The parts of a particle system. Each is plain data that the system reads as it steps; times are in seconds,
// angles in degrees, and a curve over a life runs from 0 at birth to 1 at death.

enum class ParticleSimulationSpace : uint8_t { Local, World, Custom };
/// Which scale reaches the particles: all of it, the object's own, or only the emitting shape's.
enum class ParticleScalingMode : uint8_t { Hierarchy, Local, Shape };
/// What the system does while its renderer has particles to show and no camera sees them: Automatic and
/// AlwaysSimulate run on, Pause stands still, PauseAndCatchup stands still and runs the time it stood once seen again.
enum class ParticleCullingMode : uint8_t { Automatic, PauseAndCatchup, Pause, AlwaysSimulate };
/// What happens once the system has stopped and its last particle has died.
enum class ParticleStopAction : uint8_t { None, Disable, Destroy, Callback };
/// Where the emitter's own velocity comes from: the transform's movement, a rigid body on it or above it (the
/// transform's movement when there is none), or `emitterVelocity`.
enum class ParticleEmitterVelocityMode : uint8_t { Transform, Rigidbody, Custom };
/// What becomes of a particle that has lived its life: it dies, or it stays, held at its last moment or going round
/// `ringBufferLoopRange` of its life, until the full system needs its place for a new one.
enum class ParticleRingBufferMode : uint8_t { Disabled, PauseUntilReplaced, LoopUntilReplaced };

struct ParticleMainModule {
  float duration = 5;
  bool loop = true;
  /// Starts as if one whole loop had run already.
  bool prewarm = false;
  MinMaxCurve startDelay;
  MinMaxCurve startLifetime = 5;
  MinMaxCurve startSpeed = 5;
  bool startSize3D = false;
  MinMaxCurve startSizeX = 1;  ///< All three axes unless startSize3D.
  MinMaxCurve startSizeY = 1;
  MinMaxCurve startSizeZ = 1;
  bool startRotation3D = false;
  MinMaxCurve startRotationX;
  MinMaxCurve startRotationY;
  MinMaxCurve startRotationZ;  ///< The one turn of a flat particle.
  /// The share of particles, 0 to 1, that turn the other way.
  float flipRotation = 0;
  MinMaxGradient startColor;
  MinMaxCurve gravityModifier;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  Ref<Transform> customSimulationSpace;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  ParticleScalingMode scalingMode = ParticleScalingMode::Local;
  /// Plays whenever the object comes on, the first time included.
  bool playOnAwake = true;
  int maxParticles = 1000;
  ParticleStopAction stopAction = ParticleStopAction::None;
  ParticleCullingMode cullingMode = ParticleCullingMode::Automatic;
  ParticleEmitterVelocityMode emitterVelocityMode = ParticleEmitterVelocityMode::Transform;
  Vector3 emitterVelocity;  ///< In the world, per second, for the Custom mode.
  ParticleRingBufferMode ringBufferMode = ParticleRingBufferMode::Disabled;
  Vector2 ringBufferLoopRange{0, 1};  ///< Shares of the life, for LoopUntilReplaced.
};

struct ParticleBurst {
  float time = 0;
  MinMaxCurve count = 30;
  /// 0 repeats for ever.
  int cycleCount = 1;
  float repeatInterval = 0.01f;
  float probability = 1;
};

struct ParticleEmissionModule {
  bool enabled = true;
  MinMaxCurve rateOverTime = 10;  ///< Over the system's duration.
  MinMaxCurve rateOverDistance;   ///< Per unit the emitter moves.
  std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType : uint8_t {
  Sphere,
  SphereShell,
  Hemisphere,
  HemisphereShell,
  Cone,
  Box,
  Mesh,
  ConeShell,
  ConeVolume,
  ConeVolumeShell,
  Circle,
  CircleEdge,
  SingleSidedEdge,
  MeshRenderer,
  SkinnedMeshRenderer,
  BoxShell,
  BoxEdge,
  Donut,
  Rectangle,
  Sprite,
  SpriteRenderer,
};
enum class ParticleMeshShapeType : uint8_t { Vertex, Edge, Triangle };
/// How a place along the arc, the radius or a mesh's vertices is picked: at random, sweeping round, sweeping there and
/// back, or spread evenly over the particles of one emission.
enum class ParticleSpreadMode : uint8_t { Random, Loop, PingPong, BurstSpread };
enum class ParticleTextureChannel : uint8_t { Red, Green, Blue, Alpha };

struct ParticleShapeSweep {
  ParticleSpreadMode mode = ParticleSpreadMode::Random;
  /// Places fall on steps of this share of the range; 0 leaves them anywhere.
  float spread = 0;
  /// Sweeps of the whole range per second, over the system's duration, for Loop and PingPong.
  MinMaxCurve speed = 1;

  bool operator==(const ParticleShapeSweep&) const = default;
};

/// Where particles are born and which way they first fly. Cones open along +z; circles, donuts and rectangles lie in
/// the x-y plane.
struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1;
  /// The share of the radius, from the outside in, that emits: 0 is the surface only, 1 the whole volume.
  float radiusThickness = 1;
  float angle = 25;
  float arc = 360;
  float length = 5;
  float donutRadius = 0.2f;
  /// Of the box shapes, on each axis: how deep its walls are, as a share of the half size from the faces in. A shell
  /// or an edge emits from that depth of its faces (0 is on them); a volume with any thickness emits from its walls
  /// only, and with none from all of it.
  Vector3 boxThickness;
  Vector3 position;
  Vector3 rotation;
  Vector3 scale = Vector3::One();
  ParticleMeshShapeType meshShapeType = ParticleMeshShapeType::Vertex;
  Ref<Engine::Mesh> mesh;
  /// For the mesh-renderer, skinned and sprite-renderer shapes: the renderer whose shape is used.
  Ref<Renderer> meshRenderer;
  Ref<Engine::Sprite> sprite;
  bool alignToDirection = false;
  float randomDirectionAmount = 0;
  float sphericalDirectionAmount = 0;
  float randomPositionAmount = 0;
  ParticleShapeSweep arcSweep;
  ParticleShapeSweep radiusSweep;  ///< Along the radius, and along a single-sided edge.
  ParticleShapeSweep meshSpawn;    ///< Over a mesh's vertices, edges or triangles, in their order.
  /// Particles born on a mesh take its vertex colours.
  bool useMeshColors = true;
  /// Moves the birth place of a mesh shape along its normal.
  float normalOffset = 0;
  /// With useMeshMaterialIndex, a mesh emits from this one of its sub-meshes only.
  bool useMeshMaterialIndex = false;
  int meshMaterialIndex = 0;
  /// Read at the birth place: through the mesh's texture coordinates, or across the flat shapes' square. A particle
  /// whose texel is below the threshold in the clip channel is not born; colour and alpha may tint the rest.
  Ref<Texture2D> texture;
  ParticleTextureChannel textureClipChannel = ParticleTextureChannel::Alpha;
  float textureClipThreshold = 0;
  bool textureColorAffectsParticles = true;
  bool textureAlphaAffectsParticles = true;
  bool textureBilinearFiltering = false;
  int textureUVChannel = 0;
};

struct ParticleVelocityOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve x, y, z;
  MinMaxCurve orbitalX, orbitalY, orbitalZ;  ///< Degrees per second about the system's centre.
  /// Moves the centre of the orbits and of the radial push, in the module's space.
  MinMaxCurve orbitalOffsetX, orbitalOffsetY, orbitalOffsetZ;
  MinMaxCurve radial;  ///< Away from the centre.
  MinMaxCurve speedModifier = 1;
  ParticleSimulationSpace space = ParticleSimulationSpace::Local;
};

struct ParticleLimitVelocityModule {
  bool enabled = false;
  MinMaxCurve limit = 1;
  /// Limits each axis of `space` apart, by limitX, limitY and limitZ, instead of the speed by `limit`.
  bool separateAxes = false;
  MinMaxCurve limitX = 1, limitY = 1, limitZ = 1;
  ParticleSimulationSpace space = ParticleSimulationSpace::Local;
  /// The share of the speed above the limit that is taken away each step.
  float dampen = 1;
  /// Slows by this share of the velocity per second, scaled by the particle's size and speed where asked.
  MinMaxCurve drag;
  bool multiplyDragByParticleSize = false;
  bool multiplyDragByParticleVelocity = false;
};

enum class ParticleInheritVelocityMode : uint8_t { Initial, Current };

struct ParticleInheritVelocityModule {
  bool enabled = false;
  ParticleInheritVelocityMode mode = ParticleInheritVelocityMode::Initial;
  MinMaxCurve curve;
};

/// Scales the start lifetime by the emitter's speed, mapped from `range` onto 0 to 1.
struct ParticleLifetimeByEmitterSpeedModule {
  bool enabled = false;
  MinMaxCurve curve = 1;
  Vector2 range{0, 1};
};

struct ParticleForceOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve x, y, z;
  ParticleSimulationSpace space = ParticleSimulationSpace::Local;
  /// Picks a new force each step instead of one for the life.
  bool randomized = false;
};

struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  MinMaxGradient color;
};

struct ParticleColorBySpeedModule {
  bool enabled = false;
  MinMaxGradient color;
  Vector2 range{0, 1};
};

struct ParticleSizeModule {
  bool enabled = false;
  bool separateAxes = false;
  MinMaxCurve x = 1;  ///< All three axes unless separateAxes.
  MinMaxCurve y = 1;
  MinMaxCurve z = 1;
};

struct ParticleSizeBySpeedModule : ParticleSizeModule {
  Vector2 range{0, 1};
};

struct ParticleRotationModule {
  bool enabled = false;
  bool separateAxes = false;
  MinMaxCurve x, y;
  MinMaxCurve z = 45;  ///< Degrees per second; the only axis unless separateAxes.
};

struct ParticleRotationBySpeedModule : ParticleRotationModule {
  Vector2 range{0, 1};
};

/// Which force fields reach the particles: those on the layers of the mask, those of a list, or both.
enum class ParticleInfluenceFilter : uint8_t { LayerMask, List, LayerMaskAndList };

/// Lets the world's wind (ParticleSystem::SetWind) push the particles, scaled over their lives. The wind is no force
/// field: the filter and the mask leave it alone.
struct ParticleExternalForcesModule {
  bool enabled = false;
  MinMaxCurve multiplier = 1;
  ParticleInfluenceFilter influenceFilter = ParticleInfluenceFilter::LayerMask;
  int32_t influenceMask = -1;
};

enum class ParticleCollisionType : uint8_t { Planes, World };
/// Two-dimensional collision works in the x-y plane: the depth of a particle is left alone, and surfaces are met as
/// lines of that plane.
enum class ParticleCollisionMode : uint8_t { Collision3D, Collision2D };
/// High casts a ray for every moving particle every step. Medium and Low keep each surface found in a grid of
/// voxelSize cells for one and for four steps, and let the other particles of a cell meet it as a plane.
enum class ParticleCollisionQuality : uint8_t { High, Medium, Low };

/// Bounces particles off planes (each transform's up axis is a plane's normal) or off the colliders of the physics
/// world on the layers of collidesWith.
struct ParticleCollisionModule {
  bool enabled = false;
  ParticleCollisionType type = ParticleCollisionType::Planes;
  ParticleCollisionMode mode = ParticleCollisionMode::Collision3D;
  std::vector<Ref<Transform>> planes;
  MinMaxCurve dampen;  ///< Share of speed along the surface lost at a hit.
  MinMaxCurve bounce = 1;
  MinMaxCurve lifetimeLoss;  ///< Share of the start lifetime lost at a hit.
  float minKillSpeed = 0;
  float maxKillSpeed = 10000;
  /// Of half the particle's size: the particle's radius against surfaces.
  float radiusScale = 1;
  ParticleCollisionQuality quality = ParticleCollisionQuality::High;
  /// Layer mask of the colliders met.
  int collidesWith = -1;
  float voxelSize = 0.5f;
  /// At Medium and Low, how many surfaces the grid keeps.
  int maxCollisionShapes = 256;
  /// Whether colliders that a non-kinematic body moves are met too.
  bool enableDynamicColliders = true;
  /// Pushes the body of a collider that a particle hits, along the particle's flight.
  float colliderForce = 0;
  bool multiplyColliderForceByParticleSize = false;
  bool multiplyColliderForceByParticleSpeed = false;
  /// By how squarely the particle meets the surface: 1 head on, 0 grazing.
  bool multiplyColliderForceByCollisionAngle = true;
  /// Tells the ParticleCollisionHandler components of a hit collider's object.
  bool sendCollisionMessages = false;
};

/// When a sub-emitter emits. No module of this engine raises trigger events, so a Trigger one emits only when asked
/// by TriggerSubEmitter, as a Manual one does.
enum class ParticleSubEmitterType : uint8_t { Birth, Collision, Death, Trigger, Manual };

struct ParticleSubEmitter {
  /// The bits of a set of inherited properties, as stored data gives them.
  enum Inherits : uint8_t { kColor = 1, kSize = 2, kRotation = 4, kLifetime = 8, kDuration = 16 };

  Ref<ParticleSystem> system;
  ParticleSubEmitterType type = ParticleSubEmitterType::Birth;
  /// Takes the parent particle's colour and size as factors of its own start values.
  bool inheritColor = false;
  bool inheritSize = false;
  float emitProbability = 1;
  /// Adds the parent particle's rotation to its own start rotation.
  bool inheritRotation = false;
  /// Shortens its particles' lives by the share of life that the parent particle has left.
  bool inheritLifetime = false;
  /// Takes its start values at the parent particle's point of life, as if its duration were that particle's life.
  bool inheritDuration = false;

  static ParticleSubEmitter Of(Ref<ParticleSystem> system, ParticleSubEmitterType type, uint8_t inherits,
                               float probability);
};

struct ParticleSubEmittersModule {
  bool enabled = false;
  std::vector<ParticleSubEmitter> subEmitters;
};

enum class ParticleSheetAnimation : uint8_t { WholeSheet, SingleRow };
/// What runs the frames: the particle's life, its speed within `speedRange`, or the clock at `fps`.
enum class ParticleSheetTimeMode : uint8_t { Lifetime, Speed, FPS };
/// Frames from a grid of tiles, or from a list of sprites on one texture.
enum class ParticleSheetMode : uint8_t { Grid, Sprites };
/// Which row a single-row animation plays: rowIndex, one at random for each particle, or the row of the mesh that the
/// particle is drawn with (the renderer has one mesh, so row 0).
enum class ParticleSheetRowMode : uint8_t { Custom, Random, MeshIndex };

/// Frames run left to right, from the top row down.
struct ParticleTextureSheetModule {
  bool enabled = false;
  int tilesX = 1;
  int tilesY = 1;
  ParticleSheetAnimation animation = ParticleSheetAnimation::WholeSheet;
  ParticleSheetRowMode rowMode = ParticleSheetRowMode::Custom;
  int rowIndex = 0;                                                               ///< For the Custom row mode.
  MinMaxCurve frameOverTime = MinMaxCurve::Over({{{0, 0, 1, 1}, {1, 1, 1, 1}}});  ///< 0 to 1 across the frames.
  MinMaxCurve startFrame;
  float cycleCount = 1;
  ParticleSheetTimeMode timeMode = ParticleSheetTimeMode::Lifetime;
  Vector2 speedRange{0, 1};
  float fps = 30;
  ParticleSheetMode mode = ParticleSheetMode::Grid;
  std::vector<Ref<Engine::Sprite>> sprites;
  /// Which texture-coordinate sets the frames reach: 1 the first, 2 the second, 4 the third, 8 the fourth.
  uint8_t uvChannelMask = 0xF;
};

enum class ParticleCustomDataMode : uint8_t { Disabled, Vector, Color };

/// Two streams of four numbers over the life, for shaders that ask for them.
struct ParticleCustomData {
  ParticleCustomDataMode mode = ParticleCustomDataMode::Disabled;
  int vectorComponentCount = 4;
  MinMaxCurve components[4];
  MinMaxGradient color;
};

struct ParticleCustomDataModule {
  bool enabled = false;
  ParticleCustomData custom[2];
};

void Describe(Fields& f, ParticleMainModule& module);
void Describe(Fields& f, ParticleBurst& burst);
void Describe(Fields& f, ParticleEmissionModule& module);
void Describe(Fields& f, ParticleShapeModule& module);
void Describe(Fields& f, ParticleVelocityOverLifetimeModule& module);
void Describe(Fields& f, ParticleLimitVelocityModule& module);
void Describe(Fields& f, ParticleInheritVelocityModule& module);
void Describe(Fields& f, ParticleLifetimeByEmitterSpeedModule& module);
void Describe(Fields& f, ParticleForceOverLifetimeModule& module);
void Describe(Fields& f, ParticleColorOverLifetimeModule& module);
void Describe(Fields& f, ParticleColorBySpeedModule& module);
void Describe(Fields& f, ParticleSizeModule& module);
void Describe(Fields& f, ParticleSizeBySpeedModule& module);
void Describe(Fields& f, ParticleRotationModule& module);
void Describe(Fields& f, ParticleRotationBySpeedModule& module);
void Describe(Fields& f, ParticleExternalForcesModule& module);
void Describe(Fields& f, ParticleCollisionModule& module);
void Describe(Fields& f, ParticleSubEmitter& entry);
void Describe(Fields& f, ParticleSubEmittersModule& module);
void Describe(Fields& f, ParticleTextureSheetModule& module);
void Describe(Fields& f, ParticleCustomDataModule& module);

}  // namespace Engine
