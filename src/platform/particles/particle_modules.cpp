/*
 * Names each setting of a particle system to a Fields visitor, which gets the members by
 * reference. ParticleSystem::Describe names the modules, and the free overloads list what lies
 * within each, down to the bursts and sub-emitters held in lists. The strings are keys of their
 * own, apart from the member names, so renaming a member leaves its key alone while changing a key
 * breaks the match with data stored under it. Enum lists carry no values: a name's position ties
 * it to its enumerator, so both must change together.
 */
#include "platform/particles/particle_modules.h"

#include "platform/assets/fields/math_fields.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"

namespace Engine {
namespace {

/// A sweep is stored flat, under the names of its range: "arcMode", "arcSpread", "arcSpeed".
void DescribeSweep(Fields& f, std::string_view mode, std::string_view spread, std::string_view speed,
                   ParticleShapeSweep& sweep) {
  // The prefixed keys keep three sweeps apart within the one record of the shape module; a bare
  // "mode" or "speed" would be the same key three times.
  f.Enum(mode, sweep.mode, {"Random", "Loop", "PingPong", "BurstSpread"});
  f.Field(spread, sweep.spread);
  f.Field(speed, sweep.speed);
}

}  // namespace

// Lists every setting whatever the switches say, so the Y and Z sizes are there even while
// startSize3D is off, and the loop range even while the ring buffer is disabled. Nothing is
// clamped here; limits are the business of the code that reads the values.
void Describe(Fields& f, ParticleMainModule& m) {
  f.Field("duration", m.duration);
  f.Field("loop", m.loop);
  f.Field("prewarm", m.prewarm);
  f.Field("startDelay", m.startDelay);
  f.Field("startLifetime", m.startLifetime);
  f.Field("startSpeed", m.startSpeed);
  f.Field("startSize3D", m.startSize3D);
  f.Field("startSizeX", m.startSizeX);
  f.Field("startSizeY", m.startSizeY);
  f.Field("startSizeZ", m.startSizeZ);
  f.Field("startRotation3D", m.startRotation3D);
  f.Field("startRotationX", m.startRotationX);
  f.Field("startRotationY", m.startRotationY);
  f.Field("startRotationZ", m.startRotationZ);
  f.Field("flipRotation", m.flipRotation);
  f.Field("startColor", m.startColor);
  f.Field("gravityModifier", m.gravityModifier);
  // The same three names are repeated for the velocity, limit and force modules, since all four
  // share one enum: a new space has to be added to each list. The transform for Custom is held
  // only here, as those modules have a space but no transform of their own.
  f.Enum("simulationSpace", m.simulationSpace, {"Local", "World", "Custom"});
  f.Field("customSimulationSpace", m.customSimulationSpace);
  f.Field("simulationSpeed", m.simulationSpeed);
  f.Field("useUnscaledTime", m.useUnscaledTime);
  f.Enum("scalingMode", m.scalingMode, {"Hierarchy", "Local", "Shape"});
  f.Field("playOnAwake", m.playOnAwake);
  f.Field("maxParticles", m.maxParticles);
  f.Enum("stopAction", m.stopAction, {"None", "Disable", "Destroy", "Callback"});
  f.Enum("cullingMode", m.cullingMode, {"Automatic", "PauseAndCatchup", "Pause", "AlwaysSimulate"});
  f.Enum("emitterVelocityMode", m.emitterVelocityMode, {"Transform", "Rigidbody", "Custom"});
  f.Field("emitterVelocity", m.emitterVelocity);
  f.Enum("ringBufferMode", m.ringBufferMode, {"Disabled", "PauseUntilReplaced", "LoopUntilReplaced"});
  f.Field("ringBufferLoopRange", m.ringBufferLoopRange);
}

void Describe(Fields& f, ParticleBurst& b) {
  f.Field("time", b.time);
  f.Field("count", b.count);
  f.Field("cycleCount", b.cycleCount);
  f.Field("repeatInterval", b.repeatInterval);
  f.Field("probability", b.probability);
}

// Each burst in the list is a record with its own keys, and unlike a module it has no "enabled".
void Describe(Fields& f, ParticleEmissionModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("rateOverTime", m.rateOverTime);
  f.Field("rateOverDistance", m.rateOverDistance);
  f.Field("bursts", m.bursts);
}

void Describe(Fields& f, ParticleShapeModule& m) {
  f.Field("enabled", m.enabled);
  // The longest of the lists, and the easiest to put out of step: "Sphere" is 0, "Cone", the
  // default, is 4, and "SpriteRenderer" is 20. A name slipped in at the middle would shift every
  // later one onto its neighbour's shape.
  f.Enum("shapeType", m.shapeType,
         {"Sphere",        "SphereShell", "Hemisphere",      "HemisphereShell", "Cone",
          "Box",           "Mesh",        "ConeShell",       "ConeVolume",      "ConeVolumeShell",
          "Circle",        "CircleEdge",  "SingleSidedEdge", "MeshRenderer",    "SkinnedMeshRenderer",
          "BoxShell",      "BoxEdge",     "Donut",           "Rectangle",       "Sprite",
          "SpriteRenderer"});
  f.Field("radius", m.radius);
  f.Field("radiusThickness", m.radiusThickness);
  f.Field("angle", m.angle);
  f.Field("arc", m.arc);
  f.Field("length", m.length);
  f.Field("donutRadius", m.donutRadius);
  f.Field("boxThickness", m.boxThickness);
  f.Field("position", m.position);
  f.Field("rotation", m.rotation);
  f.Field("scale", m.scale);
  f.Enum("meshShapeType", m.meshShapeType, {"Vertex", "Edge", "Triangle"});
  f.Field("mesh", m.mesh);
  f.Field("meshRenderer", m.meshRenderer);
  f.Field("sprite", m.sprite);
  f.Field("alignToDirection", m.alignToDirection);
  f.Field("randomDirectionAmount", m.randomDirectionAmount);
  f.Field("sphericalDirectionAmount", m.sphericalDirectionAmount);
  f.Field("randomPositionAmount", m.randomPositionAmount);
  // The three sweeps go through the helper because ParticleShapeSweep has no Describe overload of
  // its own. Their keys do not all follow the members: arcSweep becomes "arcMode", while meshSpawn
  // becomes "meshSpawnMode".
  DescribeSweep(f, "arcMode", "arcSpread", "arcSpeed", m.arcSweep);
  DescribeSweep(f, "radiusMode", "radiusSpread", "radiusSpeed", m.radiusSweep);
  DescribeSweep(f, "meshSpawnMode", "meshSpawnSpread", "meshSpawnSpeed", m.meshSpawn);
  f.Field("useMeshColors", m.useMeshColors);
  f.Field("normalOffset", m.normalOffset);
  f.Field("useMeshMaterialIndex", m.useMeshMaterialIndex);
  f.Field("meshMaterialIndex", m.meshMaterialIndex);
  f.Field("texture", m.texture);
  f.Enum("textureClipChannel", m.textureClipChannel, {"Red", "Green", "Blue", "Alpha"});
  f.Field("textureClipThreshold", m.textureClipThreshold);
  f.Field("textureColorAffectsParticles", m.textureColorAffectsParticles);
  f.Field("textureAlphaAffectsParticles", m.textureAlphaAffectsParticles);
  f.Field("textureBilinearFiltering", m.textureBilinearFiltering);
  f.Field("textureUVChannel", m.textureUVChannel);
}

void Describe(Fields& f, ParticleVelocityOverLifetimeModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("x", m.x);
  f.Field("y", m.y);
  f.Field("z", m.z);
  f.Field("orbitalX", m.orbitalX);
  f.Field("orbitalY", m.orbitalY);
  f.Field("orbitalZ", m.orbitalZ);
  f.Field("orbitalOffsetX", m.orbitalOffsetX);
  f.Field("orbitalOffsetY", m.orbitalOffsetY);
  f.Field("orbitalOffsetZ", m.orbitalOffsetZ);
  f.Field("radial", m.radial);
  f.Field("speedModifier", m.speedModifier);
  f.Enum("space", m.space, {"Local", "World", "Custom"});
}

void Describe(Fields& f, ParticleLimitVelocityModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("limit", m.limit);
  f.Field("separateAxes", m.separateAxes);
  f.Field("limitX", m.limitX);
  f.Field("limitY", m.limitY);
  f.Field("limitZ", m.limitZ);
  f.Enum("space", m.space, {"Local", "World", "Custom"});
  // A plain number, where the collision module's "dampen" is a curve over the particle's life.
  f.Field("dampen", m.dampen);
  f.Field("drag", m.drag);
  f.Field("multiplyDragByParticleSize", m.multiplyDragByParticleSize);
  f.Field("multiplyDragByParticleVelocity", m.multiplyDragByParticleVelocity);
}

void Describe(Fields& f, ParticleInheritVelocityModule& m) {
  f.Field("enabled", m.enabled);
  f.Enum("mode", m.mode, {"Initial", "Current"});
  f.Field("curve", m.curve);
}

void Describe(Fields& f, ParticleLifetimeByEmitterSpeedModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("curve", m.curve);
  f.Field("range", m.range);
}

void Describe(Fields& f, ParticleForceOverLifetimeModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("x", m.x);
  f.Field("y", m.y);
  f.Field("z", m.z);
  f.Enum("space", m.space, {"Local", "World", "Custom"});
  f.Field("randomized", m.randomized);
}

void Describe(Fields& f, ParticleColorOverLifetimeModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("color", m.color);
}

void Describe(Fields& f, ParticleColorBySpeedModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("color", m.color);
  f.Field("range", m.range);
}

void Describe(Fields& f, ParticleSizeModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("separateAxes", m.separateAxes);
  f.Field("x", m.x);
  f.Field("y", m.y);
  f.Field("z", m.z);
}

// The cast picks the base overload; without it the call would resolve to this same function and
// never end. The base's fields land beside "range" in one flat record, not in a nested one.
void Describe(Fields& f, ParticleSizeBySpeedModule& m) {
  Describe(f, static_cast<ParticleSizeModule&>(m));
  f.Field("range", m.range);
}

void Describe(Fields& f, ParticleRotationModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("separateAxes", m.separateAxes);
  f.Field("x", m.x);
  f.Field("y", m.y);
  f.Field("z", m.z);
}

void Describe(Fields& f, ParticleRotationBySpeedModule& m) {
  Describe(f, static_cast<ParticleRotationModule&>(m));
  f.Field("range", m.range);
}

void Describe(Fields& f, ParticleExternalForcesModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("multiplier", m.multiplier);
  f.Enum("influenceFilter", m.influenceFilter, {"LayerMask", "List", "LayerMaskAndList"});
  f.Field("influenceMask", m.influenceMask);
}

// Several of these matter only to one type: planes have no collider, so Bounce gives them neither
// force nor messages, and the grid settings serve World alone.
void Describe(Fields& f, ParticleCollisionModule& m) {
  f.Field("enabled", m.enabled);
  f.Enum("type", m.type, {"Planes", "World"});
  // An entry whose transform is gone is skipped by CollideWithPlanes, so the list may hold empty
  // references.
  f.Field("planes", m.planes);
  // Bounce splits the velocity at the surface. Falling at (3, -4, 0) onto level ground with dampen
  // 0.5 and bounce 0.5, a particle leaves at (1.5, 2, 0).
  f.Field("dampen", m.dampen);
  f.Field("bounce", m.bounce);
  // Added to the age as a share of the lifetime: 0.25 of a 4 second life ages the particle by 1
  // second, and it dies there if that reaches its lifetime.
  f.Field("lifetimeLoss", m.lifetimeLoss);
  // Both kill speeds are compared with the world speed after the bounce, and strictly, so a
  // particle exactly at either one lives on.
  f.Field("minKillSpeed", m.minKillSpeed);
  f.Field("maxKillSpeed", m.maxKillSpeed);
  // A particle of x size 2 at scale 0.5 collides with a radius of 0.5.
  f.Field("radiusScale", m.radiusScale);
  f.Enum("mode", m.mode, {"Collision3D", "Collision2D"});
  f.Enum("quality", m.quality, {"High", "Medium", "Low"});
  f.Field("collidesWith", m.collidesWith);
  // Below High, a particle that moves less than this in a step uses its cell's surface, and a
  // faster one casts its own ray. At 0.5, a cell's ray looks 1 unit ahead, plus the radius and a
  // small lead.
  f.Field("voxelSize", m.voxelSize);
  // Clamped to between 1 and 4096 and rounded up to a power of two when the cells are sized,
  // because the hash is masked to find a cell: 300 gives 512.
  f.Field("maxCollisionShapes", m.maxCollisionShapes);
  f.Field("enableDynamicColliders", m.enableDynamicColliders);
  f.Field("colliderForce", m.colliderForce);
  // The factors multiply: force 10 at size 0.5 and speed 4, head on with all three switched on,
  // pushes with 20.
  f.Field("multiplyColliderForceByParticleSize", m.multiplyColliderForceByParticleSize);
  f.Field("multiplyColliderForceByParticleSpeed", m.multiplyColliderForceByParticleSpeed);
  f.Field("multiplyColliderForceByCollisionAngle", m.multiplyColliderForceByCollisionAngle);
  f.Field("sendCollisionMessages", m.sendCollisionMessages);
}

// What is inherited is listed as separate switches, not as the bit set that Of takes.
void Describe(Fields& f, ParticleSubEmitter& e) {
  f.Field("system", e.system);
  f.Enum("type", e.type, {"Birth", "Collision", "Death", "Trigger", "Manual"});
  f.Field("inheritColor", e.inheritColor);
  f.Field("inheritSize", e.inheritSize);
  f.Field("emitProbability", e.emitProbability);
  f.Field("inheritRotation", e.inheritRotation);
  f.Field("inheritLifetime", e.inheritLifetime);
  f.Field("inheritDuration", e.inheritDuration);
}

// Unpacks the set bit by bit: 5 is kColor and kRotation, so those two switches are on and the
// other three off. Bits above kDuration are ignored, and the probability is kept as given. The
// initialisers must stay in the order of the struct's members, as the language demands.
ParticleSubEmitter ParticleSubEmitter::Of(Ref<ParticleSystem> system, ParticleSubEmitterType type, uint8_t inherits,
                                          float probability) {
  return {.system = system,
          .type = type,
          .inheritColor = (inherits & kColor) != 0,
          .inheritSize = (inherits & kSize) != 0,
          .emitProbability = probability,
          .inheritRotation = (inherits & kRotation) != 0,
          .inheritLifetime = (inherits & kLifetime) != 0,
          .inheritDuration = (inherits & kDuration) != 0};
}

void Describe(Fields& f, ParticleSubEmittersModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("subEmitters", m.subEmitters);
}

void Describe(Fields& f, ParticleTextureSheetModule& m) {
  f.Field("enabled", m.enabled);
  f.Field("tilesX", m.tilesX);
  f.Field("tilesY", m.tilesY);
  f.Enum("animation", m.animation, {"WholeSheet", "SingleRow"});
  f.Enum("rowMode", m.rowMode, {"Custom", "Random", "MeshIndex"});
  f.Field("rowIndex", m.rowIndex);
  f.Field("frameOverTime", m.frameOverTime);
  f.Field("startFrame", m.startFrame);
  // A fractional count is allowed here, while a burst's cycleCount is a whole number.
  f.Field("cycleCount", m.cycleCount);
  f.Enum("timeMode", m.timeMode, {"Lifetime", "Speed", "FPS"});
  f.Field("speedRange", m.speedRange);
  f.Field("fps", m.fps);
  f.Enum("mode", m.mode, {"Grid", "Sprites"});
  f.Field("sprites", m.sprites);
  // A set of bits: 5 reaches the first and third sets, and the default 15 all four.
  f.Field("uvChannelMask", m.uvChannelMask);
}

void Describe(Fields& f, ParticleCustomDataModule& m) {
  f.Field("enabled", m.enabled);
  // Keys count from 1 and the array from 0. Each stream is a record of its own, so both can use
  // "x" to "w" without clashing.
  for (int s = 0; s < 2; ++s) {
    ParticleCustomData& custom = m.custom[s];
    // The callback holds `custom` by reference, which ends with this pass of the loop, so it has
    // to run before then. Components and colour are both listed whatever the mode.
    f.Record(s == 0 ? "custom1" : "custom2", [&] {
      f.Enum("mode", custom.mode, {"Disabled", "Vector", "Color"});
      f.Field("vectorComponentCount", custom.vectorComponentCount);
      f.Field("x", custom.components[0]);
      f.Field("y", custom.components[1]);
      f.Field("z", custom.components[2]);
      f.Field("w", custom.components[3]);
      f.Field("color", custom.color);
    });
  }
}

// Settings only: running state such as the live particles and the kept collision cells is left
// out. A new module needs a line here as well as its own overload.
void ParticleSystem::Describe(Fields& f) {
  f.Field("main", main);
  f.Field("emission", emission);
  f.Field("shape", shape);
  f.Field("velocityOverLifetime", velocityOverLifetime);
  f.Field("limitVelocityOverLifetime", limitVelocityOverLifetime);
  f.Field("inheritVelocity", inheritVelocity);
  f.Field("lifetimeByEmitterSpeed", lifetimeByEmitterSpeed);
  f.Field("forceOverLifetime", forceOverLifetime);
  f.Field("colorOverLifetime", colorOverLifetime);
  f.Field("colorBySpeed", colorBySpeed);
  f.Field("sizeOverLifetime", sizeOverLifetime);
  f.Field("sizeBySpeed", sizeBySpeed);
  f.Field("rotationOverLifetime", rotationOverLifetime);
  f.Field("rotationBySpeed", rotationBySpeed);
  f.Field("externalForces", externalForces);
  f.Field("collision", collision);
  f.Field("subEmitters", subEmitters);
  f.Field("textureSheetAnimation", textureSheetAnimation);
  f.Field("customData", customData);
  f.Field("useAutoRandomSeed", useAutoRandomSeed);
  f.Field("randomSeed", randomSeed);
}

}  // namespace Engine
