/*
 * Maps the numbered keys of particle modules to settings at byte offsets, so that pooled values
 * can be applied to a module and a module can be written back as pooled values. Describe functions
 * register the keys against a model object, and the finished lists are built once and shared.
 * Reading goes from a struct's id and index pairs through a key's apply function to a
 * bounds-checked pool lookup; a refused value is logged and leaves the setting alone. Writing
 * lists all keys for record 0 and only changes for other records. Curves, gradients and bursts are
 * separate structs, read from zeros and therefore written in full.
 */
#include "scene_components/effects/particle_keys.h"

#include <array>
#include <cmath>
#include <limits>

#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/objects/log.h"
#include "platform/particles/particle_budget.h"

namespace Quorvel {

using Kind = ParticleValueKind;
using StructType = ParticleSystemData::StructType;

// ---- The keys, one list per module ---------------------------------------------------------------------------------

namespace {

// An id is both the position in the key list and the number that stored structs refer to, so
// renumbering a key changes what existing data means. Some ids are repeated as plain numbers
// further down: Make puts limits on 11, 15 and 24, and WriteParticleRecord adds 10 by hand. The
// module registers no Switch, so SwitchOf counts it as on.
void MainKeys(ParticleKeys& k, ParticleMainModule& m) {
  k.Multiplier(0, "startRotationXMultiplier", m.startRotationX);
  k.Curve(1, "startRotationY", m.startRotationY);
  k.Multiplier(2, "startRotationYMultiplier", m.startRotationY);
  k.Curve(3, "startRotationZ", m.startRotationZ);
  k.Multiplier(4, "startRotationZMultiplier", m.startRotationZ);
  k.Number(5, "flipRotation", Kind::Float, m.flipRotation);
  k.Gradient(6, "startColor", m.startColor);
  k.Curve(7, "gravityModifier", m.gravityModifier);
  k.Multiplier(8, "gravityModifierMultiplier", m.gravityModifier);
  k.Number(9, "simulationSpace", Kind::Byte, m.simulationSpace);
  // A link to another node is no plain setting, so Apply does nothing for this key. The writer
  // stores the link number as a short, and ParticleValueReader::Link turns such a number back into
  // a node.
  k.Special(10, "customSimulationSpace", Kind::Link);
  k.Number(11, "simulationSpeed", Kind::Float, m.simulationSpeed);
  k.Number(12, "useUnscaledTime", Kind::Flag, m.useUnscaledTime);
  k.Number(13, "scalingMode", Kind::Byte, m.scalingMode);
  k.Number(14, "playOnAwake", Kind::Flag, m.playOnAwake);
  k.Number(15, "maxParticles", Kind::Int32, m.maxParticles);
  k.Number(16, "emitterVelocityMode", Kind::Byte, m.emitterVelocityMode);
  k.Number(17, "stopAction", Kind::Byte, m.stopAction);
  k.Number(18, "ringBufferMode", Kind::Byte, m.ringBufferMode);
  k.Curve(19, "startRotationX", m.startRotationX);
  k.Vector(20, "ringBufferLoopRange", m.ringBufferLoopRange);
  k.Multiplier(21, "startRotationMultiplier", m.startRotationZ);
  k.Number(22, "startRotation3D", Kind::Flag, m.startRotation3D);
  k.Vector(23, "emitterVelocity", m.emitterVelocity);
  k.Number(24, "duration", Kind::Float, m.duration);
  k.Number(25, "loop", Kind::Flag, m.loop);
  k.Number(26, "prewarm", Kind::Flag, m.prewarm);
  k.Curve(27, "startDelay", m.startDelay);
  k.Multiplier(28, "startDelayMultiplier", m.startDelay);
  k.Curve(29, "startLifetime", m.startLifetime);
  k.Multiplier(30, "startLifetimeMultiplier", m.startLifetime);
  k.Curve(31, "startSpeed", m.startSpeed);
  k.Multiplier(32, "startSpeedMultiplier", m.startSpeed);
  k.Number(33, "startSize3D", Kind::Flag, m.startSize3D);
  k.Curve(34, "startSize", m.startSizeX);
  k.Multiplier(35, "startSizeMultiplier", m.startSizeX);
  k.Curve(36, "startSizeX", m.startSizeX);
  k.Multiplier(37, "startSizeXMultiplier", m.startSizeX);
  k.Curve(38, "startSizeY", m.startSizeY);
  k.Multiplier(39, "startSizeYMultiplier", m.startSizeY);
  k.Curve(40, "startSizeZ", m.startSizeZ);
  k.Multiplier(41, "startSizeZMultiplier", m.startSizeZ);
  // Names without an axis are a second way to one axis: rotation means Z and size means X. This
  // key has the same offset as id 3, which was added first and so stays primary; a changed Z
  // rotation is written once, as id 3. For size it is the plain name that comes first, so 34 is
  // written and 36 is only read.
  k.Curve(42, "startRotation", m.startRotationZ);
  k.Number(43, "cullingMode", Kind::Byte, m.cullingMode);
}

void EmissionKeys(ParticleKeys& k, ParticleEmissionModule& m) {
  // Switch registers where the on/off flag lies, and SwitchOf reads it there to set the module's
  // bit in the record's mask. The flag has no id, so it does not appear among the module's pairs.
  k.Switch(m.enabled);
  k.Curve(0, "rateOverTime", m.rateOverTime);
  k.Multiplier(1, "rateOverTimeMultiplier", m.rateOverTime);
  k.Curve(2, "rateOverDistance", m.rateOverDistance);
  k.Multiplier(3, "rateOverDistanceMultiplier", m.rateOverDistance);
  // A list of bursts cannot be one setting at a fixed offset. The writer gives the count once
  // under id 4 and then repeats id 5 for each burst it writes, with the index of a Burst struct.
  k.Special(4, "burstCount", Kind::Byte);
  k.Special(5, "burstIndex", Kind::BurstStruct);
}

// Ids 1 and 2 set only the constants inside the count, while id 6 rebuilds the whole count from a
// curve struct. Pairs are applied in the order they are stored, so with 2 before 6 a constantMax
// of 2.5 passes through the short as 2 and the curve struct then brings back 2.5.
void BurstKeys(ParticleKeys& k, ParticleBurst& b) {
  k.Number(0, "time", Kind::Float, b.time);
  k.Number(1, "minCount", Kind::Int16, b.count.constantMin);
  k.Number(2, "maxCount", Kind::Int16, b.count.constantMax);
  k.Number(3, "cycleCount", Kind::Int32, b.cycleCount);
  k.Number(4, "repeatInterval", Kind::Float, b.repeatInterval);
  k.Number(5, "probability", Kind::Float, b.probability);
  k.Curve(6, "curveIndex", b.count);
}

void ShapeKeys(ParticleKeys& k, ParticleShapeModule& m) {
  k.Switch(m.enabled);
  k.Number(0, "useMeshColors", Kind::Flag, m.useMeshColors);
  k.Number(1, "normalOffset", Kind::Float, m.normalOffset);
  k.Number(2, "meshSpawnMode", Kind::Byte, m.meshSpawn.mode);
  k.Number(3, "meshSpawnSpread", Kind::Float, m.meshSpawn.spread);
  k.Curve(4, "meshSpawnSpeed", m.meshSpawn.speed);
  k.Multiplier(5, "meshSpawnSpeedMultiplier", m.meshSpawn.speed);
  k.Number(6, "arc", Kind::Float, m.arc);
  k.Number(7, "arcMode", Kind::Byte, m.arcSweep.mode);
  k.Number(8, "arcSpread", Kind::Float, m.arcSweep.spread);
  k.Number(9, "meshMaterialIndex", Kind::Int32, m.meshMaterialIndex);
  k.Curve(10, "arcSpeed", m.arcSweep.speed);
  k.Number(11, "donutRadius", Kind::Float, m.donutRadius);
  k.Vector(12, "position", m.position);
  k.Vector(13, "rotation", m.rotation);
  k.Vector(14, "scale", m.scale);
  k.Number(15, "textureClipChannel", Kind::Byte, m.textureClipChannel);
  k.Number(16, "textureClipThreshold", Kind::Float, m.textureClipThreshold);
  k.Number(17, "textureColorAffectsParticles", Kind::Flag, m.textureColorAffectsParticles);
  k.Number(18, "textureAlphaAffectsParticles", Kind::Flag, m.textureAlphaAffectsParticles);
  k.Multiplier(19, "arcSpeedMultiplier", m.arcSweep.speed);
  k.Number(20, "useMeshMaterialIndex", Kind::Flag, m.useMeshMaterialIndex);
  // Ignored keys such as this one hold their id with no setting behind it: Apply returns false for
  // them, and record 0 stores a plain 0.
  k.Special(21, "spriteRenderer", Kind::Ignored);
  k.Special(22, "sprite", Kind::Ignored);
  k.Number(23, "shapeType", Kind::Byte, m.shapeType);
  k.Number(24, "randomDirectionAmount", Kind::Float, m.randomDirectionAmount);
  k.Number(25, "sphericalDirectionAmount", Kind::Float, m.sphericalDirectionAmount);
  k.Number(26, "randomPositionAmount", Kind::Float, m.randomPositionAmount);
  k.Number(27, "alignToDirection", Kind::Flag, m.alignToDirection);
  k.Number(28, "radius", Kind::Float, m.radius);
  k.Number(29, "radiusMode", Kind::Byte, m.radiusSweep.mode);
  k.Number(30, "radiusSpread", Kind::Float, m.radiusSweep.spread);
  k.Curve(31, "radiusSpeed", m.radiusSweep.speed);
  k.Multiplier(32, "radiusSpeedMultiplier", m.radiusSweep.speed);
  k.Number(33, "radiusThickness", Kind::Float, m.radiusThickness);
  k.Number(34, "angle", Kind::Float, m.angle);
  k.Number(35, "length", Kind::Float, m.length);
  k.Vector(36, "boxThickness", m.boxThickness);
  k.Number(37, "meshShapeType", Kind::Byte, m.meshShapeType);
  k.Special(38, "mesh", Kind::Ignored);
  k.Special(39, "meshRenderer", Kind::Ignored);
  k.Special(40, "skinnedMeshRenderer", Kind::Ignored);
  k.Number(41, "textureBilinearFiltering", Kind::Flag, m.textureBilinearFiltering);
  k.Number(42, "textureUVChannel", Kind::Int32, m.textureUVChannel);
}

void VelocityKeys(ParticleKeys& k, ParticleVelocityOverLifetimeModule& m) {
  k.Switch(m.enabled);
  k.Curve(0, "speedModifier", m.speedModifier);
  // Here the multiplier has a lower id than its curve, and the order of applying matters: a curve
  // key rebuilds the whole MinMaxCurve and drops a multiplier set before it. WriteChanged avoids
  // the question by writing only the curve, whose struct carries the multiplier inside.
  k.Multiplier(1, "radialMultiplier", m.radial);
  k.Curve(2, "radial", m.radial);
  k.Multiplier(3, "orbitalOffsetZMultiplier", m.orbitalOffsetZ);
  k.Multiplier(4, "orbitalOffsetYMultiplier", m.orbitalOffsetY);
  k.Multiplier(5, "orbitalOffsetXMultiplier", m.orbitalOffsetX);
  k.Curve(6, "orbitalOffsetZ", m.orbitalOffsetZ);
  k.Curve(7, "orbitalOffsetY", m.orbitalOffsetY);
  k.Curve(8, "orbitalOffsetX", m.orbitalOffsetX);
  k.Multiplier(9, "orbitalZMultiplier", m.orbitalZ);
  k.Multiplier(10, "orbitalYMultiplier", m.orbitalY);
  k.Multiplier(11, "orbitalXMultiplier", m.orbitalX);
  k.Curve(12, "orbitalZ", m.orbitalZ);
  k.Curve(13, "orbitalY", m.orbitalY);
  k.Curve(14, "orbitalX", m.orbitalX);
  k.Multiplier(15, "zMultiplier", m.z);
  k.Multiplier(16, "yMultiplier", m.y);
  k.Multiplier(17, "xMultiplier", m.x);
  k.Curve(18, "z", m.z);
  k.Curve(19, "y", m.y);
  k.Curve(20, "x", m.x);
  k.Multiplier(21, "speedModifierMultiplier", m.speedModifier);
  k.Number(22, "space", Kind::Byte, m.space);
}

void LimitVelocityKeys(ParticleKeys& k, ParticleLimitVelocityModule& m) {
  k.Switch(m.enabled);
  k.Curve(0, "limitX", m.limitX);
  k.Multiplier(1, "limitXMultiplier", m.limitX);
  k.Curve(2, "limitY", m.limitY);
  k.Multiplier(3, "limitYMultiplier", m.limitY);
  k.Curve(4, "limitZ", m.limitZ);
  k.Multiplier(5, "limitZMultiplier", m.limitZ);
  k.Curve(6, "limit", m.limit);
  k.Multiplier(7, "limitMultiplier", m.limit);
  k.Number(8, "dampen", Kind::Float, m.dampen);
  k.Number(9, "separateAxes", Kind::Flag, m.separateAxes);
  k.Number(10, "space", Kind::Byte, m.space);
  k.Curve(11, "drag", m.drag);
  k.Multiplier(12, "dragMultiplier", m.drag);
  k.Number(13, "multiplyDragByParticleSize", Kind::Flag, m.multiplyDragByParticleSize);
  k.Number(14, "multiplyDragByParticleVelocity", Kind::Flag, m.multiplyDragByParticleVelocity);
}

void InheritVelocityKeys(ParticleKeys& k, ParticleInheritVelocityModule& m) {
  k.Switch(m.enabled);
  k.Number(0, "mode", Kind::Byte, m.mode);
  k.Curve(1, "curve", m.curve);
  k.Multiplier(2, "curveMultiplier", m.curve);
}

void LifetimeByEmitterSpeedKeys(ParticleKeys& k, ParticleLifetimeByEmitterSpeedModule& m) {
  k.Switch(m.enabled);
  k.Curve(0, "curve", m.curve);
  k.Multiplier(1, "curveMultiplier", m.curve);
  k.Vector(2, "range", m.range);
}

void ForceKeys(ParticleKeys& k, ParticleForceOverLifetimeModule& m) {
  k.Switch(m.enabled);
  k.Curve(0, "x", m.x);
  k.Curve(1, "y", m.y);
  k.Curve(2, "z", m.z);
  k.Multiplier(3, "xMultiplier", m.x);
  k.Multiplier(4, "yMultiplier", m.y);
  k.Multiplier(5, "zMultiplier", m.z);
  k.Number(6, "space", Kind::Byte, m.space);
  k.Number(7, "randomized", Kind::Flag, m.randomized);
}

void ColorKeys(ParticleKeys& k, ParticleColorOverLifetimeModule& m) {
  k.Switch(m.enabled);
  k.Gradient(0, "color", m.color);
}

void SizeKeys(ParticleKeys& k, ParticleSizeModule& m) {
  k.Switch(m.enabled);
  k.Curve(0, "size", m.x);
  k.Multiplier(1, "sizeMultiplier", m.x);
  k.Curve(2, "x", m.x);
  k.Multiplier(3, "xMultiplier", m.x);
  k.Curve(4, "y", m.y);
  k.Multiplier(5, "yMultiplier", m.y);
  k.Curve(6, "z", m.z);
  k.Multiplier(7, "zMultiplier", m.z);
  k.Number(8, "separateAxes", Kind::Flag, m.separateAxes);
}

void SizeBySpeedKeys(ParticleKeys& k, ParticleSizeBySpeedModule& m) {
  // The keys of the base module take ids 0 to 8 and the range follows as 9. Offsets are measured
  // from the model of the derived module, so the base keys land correctly only when Apply gets a
  // pointer to a ParticleSizeBySpeedModule. A key added to SizeKeys must not take id 9, because
  // the range would overwrite it.
  SizeKeys(k, m);
  k.Vector(9, "range", m.range);
}

void RotationKeys(ParticleKeys& k, ParticleRotationModule& m) {
  k.Switch(m.enabled);
  k.Curve(0, "x", m.x);
  k.Multiplier(1, "xMultiplier", m.x);
  k.Curve(2, "y", m.y);
  k.Multiplier(3, "yMultiplier", m.y);
  k.Curve(4, "z", m.z);
  k.Multiplier(5, "zMultiplier", m.z);
  k.Number(6, "separateAxes", Kind::Flag, m.separateAxes);
}

void RotationBySpeedKeys(ParticleKeys& k, ParticleRotationBySpeedModule& m) {
  // Same scheme as for size: ids 0 to 6 come from the shared list, so 7 must stay free there.
  RotationKeys(k, m);
  k.Vector(7, "range", m.range);
}

void ExternalForcesKeys(ParticleKeys& k, ParticleExternalForcesModule& m) {
  k.Switch(m.enabled);
  k.Multiplier(0, "multiplier", m.multiplier);
  k.Curve(1, "multiplierCurve", m.multiplier);
  k.Number(2, "influenceFilter", Kind::Byte, m.influenceFilter);
  k.Number(3, "influenceMask", Kind::Int32, m.influenceMask);
  // Registered without a setting, so that record 0 can still store an integer zero under this id.
  k.Unused(4, "influenceCount", Kind::Int32);
}

void CollisionKeys(ParticleKeys& k, ParticleCollisionModule& m) {
  k.Switch(m.enabled);
  k.Multiplier(0, "lifetimeLossMultiplier", m.lifetimeLoss);
  k.Number(1, "multiplyColliderForceByParticleSize", Kind::Flag, m.multiplyColliderForceByParticleSize);
  k.Number(2, "multiplyColliderForceByParticleSpeed", Kind::Flag, m.multiplyColliderForceByParticleSpeed);
  k.Number(3, "multiplyColliderForceByCollisionAngle", Kind::Flag, m.multiplyColliderForceByCollisionAngle);
  k.Number(4, "colliderForce", Kind::Float, m.colliderForce);
  k.Number(5, "sendCollisionMessages", Kind::Flag, m.sendCollisionMessages);
  k.Number(6, "radiusScale", Kind::Float, m.radiusScale);
  k.Number(7, "voxelSize", Kind::Float, m.voxelSize);
  k.Number(8, "quality", Kind::Byte, m.quality);
  // Count refuses a negative number instead of storing it, which a plain Number key of type int
  // would not do.
  k.Count(9, "maxCollisionShapes", m.maxCollisionShapes);
  k.Number(10, "enableDynamicColliders", Kind::Flag, m.enableDynamicColliders);
  k.Number(11, "collidesWith", Kind::Int32, m.collidesWith);
  k.Number(12, "maxKillSpeed", Kind::Float, m.maxKillSpeed);
  k.Number(13, "minKillSpeed", Kind::Float, m.minKillSpeed);
  k.Curve(14, "lifetimeLoss", m.lifetimeLoss);
  k.Multiplier(15, "bounceMultiplier", m.bounce);
  k.Curve(16, "bounce", m.bounce);
  k.Multiplier(17, "dampenMultiplier", m.dampen);
  k.Curve(18, "dampen", m.dampen);
  k.Number(19, "mode", Kind::Byte, m.mode);
  k.Number(20, "type", Kind::Byte, m.type);
  k.Unused(21, "planeCount", Kind::Int32);
}

void SubEmitterKeys(ParticleKeys& k, ParticleSubEmittersModule& m) {
  k.Switch(m.enabled);
  // Sub-emitters are stored as a run in a table of their own: the index of the first entry and the
  // number of entries. Neither is a setting of the module, so the writer fills both by hand.
  k.Special(0, "start", Kind::Int32);
  k.Special(1, "count", Kind::Byte);
}

void TextureSheetKeys(ParticleKeys& k, ParticleTextureSheetModule& m) {
  k.Switch(m.enabled);
  k.Number(0, "numTilesX", Kind::Int32, m.tilesX);
  k.Number(1, "uvChannelMask", Kind::Byte, m.uvChannelMask);
  k.Number(2, "rowIndex", Kind::Int32, m.rowIndex);
  k.Number(3, "cycleCount", Kind::Int32, m.cycleCount);
  k.Multiplier(4, "startFrameMultiplier", m.startFrame);
  k.Curve(5, "startFrame", m.startFrame);
  k.Multiplier(6, "frameOverTimeMultiplier", m.frameOverTime);
  k.Curve(7, "frameOverTime", m.frameOverTime);
  k.Number(8, "rowMode", Kind::Byte, m.rowMode);
  k.Number(9, "animation", Kind::Byte, m.animation);
  k.Number(10, "numTilesY", Kind::Int32, m.tilesY);
  k.Vector(11, "speedRange", m.speedRange);
  k.Number(12, "fps", Kind::Float, m.fps);
  // Both modes are stored as floats and cut toward zero: 1.9 is by speed.
  k.Number(13, "timeMode", Kind::Float, m.timeMode);
  k.Number(14, "mode", Kind::Float, m.mode);
}

void CustomDataKeys(ParticleKeys& k, ParticleCustomDataModule& m) {
  k.Switch(m.enabled);
  for (uint8_t channel = 0; channel < 2; ++channel) {
    static constexpr std::array<std::array<std::string_view, 7>, 2> kNames{{
        {"mode1", "vecComponentCount1", "x1", "y1", "z1", "w1", "color1"},
        {"mode2", "vecComponentCount2", "x2", "y2", "z2", "w2", "color2"},
    }};
    ParticleCustomData& data = m.custom[channel];
    const auto& names = kNames[channel];
    // The two channels use the same seven keys one after the other. For channel 1 first is 7, so
    // with i = 2 the component key gets id 7 + 2 + 2 = 11 and the name "z2", and the colour gets
    // id 13.
    const auto first = static_cast<uint8_t>(channel * 7);
    k.Number(first, names[0], Kind::Byte, data.mode);
    k.Number(first + 1, names[1], Kind::Byte, data.vectorComponentCount);
    for (uint8_t i = 0; i < 4; ++i) k.Curve(first + 2 + i, names[2 + i], data.components[i]);
    k.Gradient(first + 6, names[6], data.color);
  }
}

// The offsets here belong to ParticleRendererKeys, not to the renderer component, so a pointer to
// a ParticleSystemRenderer must not be passed to Apply with this list. ParticleRendererKeys::Of
// and ApplyTo carry the values between the two.
void RendererKeys(ParticleKeys& k, ParticleRendererKeys& r) {
  k.Switch(r.enabled);
  k.Special(0, "sharedMaterial", Kind::Ignored);
  k.Number(1, "sortMode", Kind::Byte, r.sortMode);
  k.Number(2, "cameraVelocityScale", Kind::Float, r.cameraVelocityScale);
  k.Number(3, "normalDirection", Kind::Float, r.normalDirection);
  k.Number(4, "shadowBias", Kind::Float, r.shadowBias);
  k.Number(5, "sortingFudge", Kind::Float, r.sortingFudge);
  k.Number(6, "minParticleSize", Kind::Float, r.minParticleSize);
  k.Number(7, "maxParticleSize", Kind::Float, r.maxParticleSize);
  k.Vector(8, "pivot", r.pivot);
  k.Vector(9, "flip", r.flip);
  k.Number(10, "maskInteraction", Kind::Byte, r.maskInteraction);
  k.Special(11, "trailMaterial", Kind::Ignored);
  k.Number(12, "enableGPUInstancing", Kind::Flag, r.enableGPUInstancing);
  k.Number(13, "allowRoll", Kind::Flag, r.allowRoll);
  k.Number(14, "freeformStretching", Kind::Flag, r.freeformStretching);
  k.Number(15, "rotateWithStretchDirection", Kind::Flag, r.rotateWithStretchDirection);
  k.Number(16, "velocityScale", Kind::Float, r.velocityScale);
  k.Number(17, "lengthScale", Kind::Float, r.lengthScale);
  k.Number(18, "meshDistribution", Kind::Byte, r.meshDistribution);
  k.Number(19, "renderMode", Kind::Byte, r.renderMode);
  k.Number(20, "alignment", Kind::Byte, r.alignment);
  k.Number(21, "sortingOrder", Kind::Int16, r.sortingOrder);
  k.Special(22, "customVertexStream", Kind::Ignored);
}

// Ids 6 and 7 are aliases for data that gives a single constant or a single curve: they reach the
// same members as 4 and 2. The writer uses 4 and 2, because those were added first.
void CurveKeys(ParticleKeys& k, MinMaxCurve& c) {
  k.Number(0, "mode", Kind::Byte, c.mode);
  k.Number(1, "curveMultiplier", Kind::Float, c.multiplier);
  k.AnimationCurve(2, "curveMax", c.curveMax);
  k.AnimationCurve(3, "curveMin", c.curveMin);
  k.Number(4, "constantMax", Kind::Float, c.constantMax);
  k.Number(5, "constantMin", Kind::Float, c.constantMin);
  k.Number(6, "constant", Kind::Float, c.constantMax);
  k.AnimationCurve(7, "curve", c.curveMax);
}

// As with curves, the single forms are aliases: 5 reaches colorMax like 3, and 6 reaches
// gradientMax like 1.
void GradientKeys(ParticleKeys& k, MinMaxGradient& g) {
  k.Number(0, "mode", Kind::Byte, g.mode);
  k.GradientValue(1, "gradientMax", g.gradientMax);
  k.GradientValue(2, "gradientMin", g.gradientMin);
  k.ColorValue(3, "colorMax", g.colorMax);
  k.ColorValue(4, "colorMin", g.colorMin);
  k.ColorValue(5, "color", g.colorMax);
  k.GradientValue(6, "gradient", g.gradientMax);
}

/// The highest value of each enumeration that a byte key may give, so that a damaged byte cannot name no value.
template <class T>
constexpr double kLastValue = 255;
// A type without a specialisation keeps 255 and so accepts whatever a byte can hold. The numbers
// are the last valid options, inclusive: for this type 2 is taken and 3 refused. A new option at
// the end of an enumeration needs its number raised here, or NumberOps will refuse it.
template <>
constexpr double kLastValue<ParticleSimulationSpace> = 2;
template <>
constexpr double kLastValue<ParticleScalingMode> = 2;
template <>
constexpr double kLastValue<ParticleStopAction> = 3;
template <>
constexpr double kLastValue<ParticleCullingMode> = 3;
template <>
constexpr double kLastValue<ParticleShapeType> = 20;
template <>
constexpr double kLastValue<ParticleMeshShapeType> = 2;
template <>
constexpr double kLastValue<ParticleInheritVelocityMode> = 1;
template <>
constexpr double kLastValue<ParticleCollisionType> = 1;
template <>
constexpr double kLastValue<ParticleSheetAnimation> = 1;
template <>
constexpr double kLastValue<ParticleCustomDataMode> = 2;
template <>
constexpr double kLastValue<ParticleCollisionMode> = 1;
template <>
constexpr double kLastValue<ParticleCollisionQuality> = 2;
template <>
constexpr double kLastValue<ParticleSortMode> = 4;
template <>
constexpr double kLastValue<ParticleRenderMode> = 5;
template <>
constexpr double kLastValue<ParticleAlignment> = 4;
template <>
constexpr double kLastValue<ParticleMeshDistribution> = 1;
template <>
constexpr double kLastValue<SpriteMaskInteraction> = 2;
template <>
constexpr double kLastValue<MinMaxCurveMode> = 3;
template <>
constexpr double kLastValue<ParticleEmitterVelocityMode> = 2;
template <>
constexpr double kLastValue<ParticleRingBufferMode> = 2;
template <>
constexpr double kLastValue<ParticleSpreadMode> = 3;
template <>
constexpr double kLastValue<ParticleTextureChannel> = 3;
template <>
constexpr double kLastValue<ParticleInfluenceFilter> = 2;
template <>
constexpr double kLastValue<ParticleSheetTimeMode> = 2;
template <>
constexpr double kLastValue<ParticleSheetMode> = 1;
template <>
constexpr double kLastValue<ParticleSheetRowMode> = 2;
template <>
constexpr double kLastValue<MinMaxGradientMode> = 4;

template <class T>
T& At(void* base, size_t offset) {
  return *reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}
// Nothing checks the type: the caller must know that a T lies at this offset from base. SwitchOf
// relies on it with the offset that Switch registered.
template <class T>
const T& At(const void* base, size_t offset) {
  return *reinterpret_cast<const T*>(static_cast<const char*>(base) + offset);
}

// Declared early because the write functions of Curve and Gradient call it, while its body needs
// the finished lists and the sink.
int32_t WriteShared(StructType type, const void* value, ParticleValueSink& values);

}  // namespace

// ---- The list ------------------------------------------------------------------------------------------------------

template <class T>
ParticleKeys::Ops ParticleKeys::NumberOps() {
  // The three functions, apply, write and same, work on an untyped pointer to the setting. T is
  // fixed when the key is registered, so the pointer passed later must lead to a T.
  return {
      [](void* setting, const ParticleValueReader& values, Kind kind, int32_t index) {
        double value = 0;
        // Number has already logged an index outside the pool, so failing here needs no second
        // message.
        if (!values.Number(kind, index, value)) return false;
        T& out = *static_cast<T*>(setting);
        // A number that is no number, or an option outside its list, keeps the setting as it was.
        if (std::isnan(value)) return values.RefuseValue(kind, index, value);
        if constexpr (std::is_same_v<T, bool>) {
          // Only 1 turns a flag on. Any other byte, 2 for example, turns it off and is not
          // refused.
          out = value == 1;
        } else if constexpr (std::is_enum_v<T>) {
          // An option stored as a float is cut toward zero: 1.9 is option 1, -0.5 option 0. A damaged byte names no
          // option: the setting keeps what it had.
          const double option = std::trunc(value);
          // The test comes after the cut, so -0.5 has become -0, which is not below 0, and passes
          // as option 0. An infinite value fails this test as well, before the cast could see it.
          if (option < 0 || option > kLastValue<T>) return values.RefuseValue(kind, index, value);
          out = static_cast<T>(static_cast<std::underlying_type_t<T>>(option));
        } else if constexpr (std::is_floating_point_v<T>) {
          if (!std::isfinite(value)) return values.RefuseValue(kind, index, value);
          out = static_cast<T>(value);
        } else if constexpr (std::is_integral_v<T>) {
          // A count beyond what the field holds would not survive the cast.
          if (value < static_cast<double>(std::numeric_limits<T>::lowest()) ||
              value > static_cast<double>(std::numeric_limits<T>::max()))
            return values.RefuseValue(kind, index, value);
          out = static_cast<T>(value);
        } else {
          out = static_cast<T>(value);
        }
        return true;
      },
      [](const void* setting, ParticleValueSink& values, Kind kind) {
        const T& value = *static_cast<const T*>(setting);
        double number = 0;
        if constexpr (std::is_enum_v<T>) {
          number = static_cast<double>(static_cast<std::underlying_type_t<T>>(value));
        } else {
          number = static_cast<double>(value);
        }
        // The kind chooses the pool, not T. The sheet's timeMode is an enumeration written as a
        // float, and a burst's minCount is a float written as a short, where 2.5 is stored as 2.
        // Flags and bytes both take the default branch.
        switch (kind) {
          case Kind::Int16: return values.Short(static_cast<int16_t>(number));
          case Kind::Int32: return values.Int(static_cast<int32_t>(number));
          case Kind::Float: return values.Float(static_cast<float>(number));
          default: return values.Byte(static_cast<uint8_t>(number));
        }
      },
      [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); },
  };
}

namespace {

// Wraps a pair of typed lambdas into the untyped functions of Ops. The arguments serve only to
// deduce the lambda types; the wrappers create a fresh ApplyFn or WriteFn at each call, which
// works only for lambdas that capture nothing.
template <class T, class ApplyFn, class WriteFn>
ParticleKeys::Ops ValueOps(ApplyFn apply, WriteFn write) {
  return {
      [](void* setting, const ParticleValueReader& values, Kind, int32_t index) {
        return ApplyFn{}(values, index, *static_cast<T*>(setting));
      },
      [](const void* setting, ParticleValueSink& values, Kind) {
        return WriteFn{}(values, *static_cast<const T*>(setting));
      },
      [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); },
  };
  (void)apply;
  (void)write;
}

}  // namespace

// Registers one key under its id, replacing whatever the id held. The name is kept as a view, so
// it must outlive the list, as string literals do. A null setting makes a key that is known by id
// and kind but cannot be applied.
void ParticleKeys::Add(uint8_t id, std::string_view name, Kind kind, const void* setting, Ops ops, bool isMultiplier) {
  // Both vectors grow together, because an id indexes both. Ids may arrive out of order; a gap
  // holds an empty key without a setting until it is filled. The reference below is taken after
  // the resize, which may move the elements.
  if (keys_.size() <= id) {
    keys_.resize(id + 1);
    ops_.resize(id + 1);
  }
  ParticleKey& key = keys_[id];
  key = {.name = name, .kind = kind, .hasSetting = setting != nullptr, .isMultiplier = isMultiplier};
  ops_[id] = ops;
  if (!setting) return;
  // The offset is the distance from the model object given to the constructor, and it later serves
  // for any other object of the same type.
  key.offset = static_cast<size_t>(OffsetOf(setting));
  // The first key of a setting is the one the writer uses.
  key.isPrimary = !isMultiplier && std::ranges::none_of(keys_, [&](const ParticleKey& other) {
    return &other != &key && other.hasSetting && !other.isMultiplier && other.offset == key.offset;
  });
}

void ParticleKeys::Vector(uint8_t id, std::string_view name, Vector2& setting) {
  Add(id, name, Kind::Vector2, &setting,
      ValueOps<Vector2>(
          [](const ParticleValueReader& v, int32_t i, Vector2& o) {
            // The vector is read into a local first, so a refused one leaves the setting whole
            // instead of changing one component.
            Vector2 read;
            if (!v.Vector(i, read)) return false;
            if (!std::isfinite(read.x) || !std::isfinite(read.y))
              return v.RefuseValue(Kind::Vector2, i, read.x + read.y);
            return o = read, true;
          },
          [](ParticleValueSink& v, Vector2 value) { return v.Float2(value); }));
}

void ParticleKeys::Vector(uint8_t id, std::string_view name, Vector3& setting) {
  Add(id, name, Kind::Vector3, &setting,
      ValueOps<Vector3>(
          [](const ParticleValueReader& v, int32_t i, Vector3& o) {
            Vector3 read;
            if (!v.Vector(i, read)) return false;
            // One test covers all three components, since an infinity or a NaN carries through the
            // sum: (1, 2, infinity) gives infinity, and infinity with minus infinity gives NaN.
            if (!std::isfinite(read.x + read.y + read.z))
              return v.RefuseValue(Kind::Vector3, i, read.x + read.y + read.z);
            return o = read, true;
          },
          [](ParticleValueSink& v, Vector3 value) { return v.Float3(value); }));
}

void ParticleKeys::ColorValue(uint8_t id, std::string_view name, Color& setting) {
  Add(id, name, Kind::Color, &setting,
      ValueOps<Color>([](const ParticleValueReader& v, int32_t i, Color& o) { return v.ColorAt(i, o); },
                      [](ParticleValueSink& v, Color value) { return v.ColorValue(value); }));
}

void ParticleKeys::AnimationCurve(uint8_t id, std::string_view name, Engine::AnimationCurve& setting) {
  Add(id, name, Kind::AnimationCurve, &setting,
      ValueOps<Engine::AnimationCurve>(
          [](const ParticleValueReader& v, int32_t i, Engine::AnimationCurve& o) { return v.CurveAt(i, o); },
          [](ParticleValueSink& v, const Engine::AnimationCurve& value) { return v.Curve(value); }));
}

// A plain engine gradient, taken straight from its pool. Gradient below is a different key: it
// handles a MinMaxGradient, whose index names a struct of further keys.
void ParticleKeys::GradientValue(uint8_t id, std::string_view name, Engine::Gradient& setting) {
  Add(id, name, Kind::Gradient, &setting,
      ValueOps<Engine::Gradient>(
          [](const ParticleValueReader& v, int32_t i, Engine::Gradient& o) { return v.GradientAt(i, o); },
          [](ParticleValueSink& v, const Engine::Gradient& value) { return v.GradientValue(value); }));
}

// The stored index names a MinMaxCurve struct, not a pool value. Reading it rebuilds the whole
// setting from zeros, and writing it adds a new struct with all its primary keys.
void ParticleKeys::Curve(uint8_t id, std::string_view name, MinMaxCurve& setting) {
  Add(id, name, Kind::CurveStruct, &setting,
      ValueOps<MinMaxCurve>([](const ParticleValueReader& v, int32_t i, MinMaxCurve& o) { return v.Curve(i, o); },
                            [](ParticleValueSink& v, const MinMaxCurve& value) {
                              return WriteShared(StructType::MinMaxCurve, &value, v);
                            }));
}

void ParticleKeys::Gradient(uint8_t id, std::string_view name, MinMaxGradient& setting) {
  Add(id, name, Kind::GradientStruct, &setting,
      ValueOps<MinMaxGradient>(
          [](const ParticleValueReader& v, int32_t i, MinMaxGradient& o) { return v.Gradient(i, o); },
          [](ParticleValueSink& v, const MinMaxGradient& value) {
            return WriteShared(StructType::MinMaxGradient, &value, v);
          }));
}

// A multiplier has no member of its own. It shares the address of its curve, and the curve's mode
// decides which number it means, so its effect depends on the mode at the moment it is applied.
void ParticleKeys::Multiplier(uint8_t id, std::string_view name, MinMaxCurve& setting) {
  Ops ops{
      [](void* setting, const ParticleValueReader& values, Kind, int32_t index) {
        float value = 0;
        if (!values.Number(Kind::Float, index, value)) return false;
        if (!std::isfinite(value)) return values.RefuseValue(Kind::Float, index, value);
        auto& curve = *static_cast<MinMaxCurve*>(setting);
        // With one or two curves the number scales them. In the constant modes it replaces
        // constantMax: a curve in Constant mode holding 5 that receives 3 then holds 3, not 15.
        // The constantMin of two constants stays as it is.
        const bool curved = curve.mode == MinMaxCurveMode::Curve || curve.mode == MinMaxCurveMode::TwoCurves;
        (curved ? curve.multiplier : curve.constantMax) = value;
        return true;
      },
      [](const void* setting, ParticleValueSink& values, Kind) {
        const auto& curve = *static_cast<const MinMaxCurve*>(setting);
        const bool curved = curve.mode == MinMaxCurveMode::Curve || curve.mode == MinMaxCurveMode::TwoCurves;
        return values.Float(curved ? curve.multiplier : curve.constantMax);
      },
      [](const void*, const void*) { return true; },
  };
  // Marked as a multiplier, the key is not made primary, so WriteChanged and WriteShared skip it;
  // the curve key at the same address already writes the number. Only WriteAll writes it
  // separately.
  Add(id, name, Kind::Float, &setting, ops, true);
}

// Takes the write and same functions of an int and replaces only apply, so that a negative count
// is refused and the old one kept. Zero is accepted.
void ParticleKeys::Count(uint8_t id, std::string_view name, int& setting) {
  Ops ops = NumberOps<int>();
  ops.apply = [](void* setting, const ParticleValueReader& values, Kind kind, int32_t index) {
    double value = 0;
    if (!values.Number(kind, index, value)) return false;
    if (value < 0) return values.RefuseValue(kind, index, value);
    *static_cast<int*>(setting) = static_cast<int>(value);
    return true;
  };
  Add(id, name, Kind::Int32, &setting, ops);
}

// Narrows the range of a key that is already registered. Since at throws for an id outside the
// list, this must run after the describe function, and on the list that is kept: building the list
// again would drop the limit.
template <class T, double kLeast, double kMost>
void ParticleKeys::Bound(uint8_t id) {
  ops_.at(id).apply = [](void* setting, const ParticleValueReader& values, Kind kind, int32_t index) {
    double value = 0;
    if (!values.Number(kind, index, value)) return false;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // Both ends are allowed: with limits 0 and 100000, 100000 passes and -1 does not.
    if (!(value >= kLeast && value <= kMost)) return values.RefuseValue(kind, index, value);
    // The range has been checked, but the conversion to T and its own checks stay in one place, so
    // the value is fetched from the pool a second time there.
    return NumberOps<T>().apply(setting, values, kind, index);
  };
}

// Limits a whole curve instead of one number. It serves both a curve key and the multiplier key of
// the same curve, telling them apart by kind, since either can push the result too high.
template <double kMost>
void ParticleKeys::BoundCurve(uint8_t id) {
  ops_.at(id).apply = [](void* setting, const ParticleValueReader& values, Kind kind, int32_t index) {
    auto& curve = *static_cast<MinMaxCurve*>(setting);
    // Works on a copy. The limit can be judged only once the new struct or multiplier is in place,
    // and a refused change must leave the live curve untouched.
    MinMaxCurve read = curve;
    if (kind == Kind::CurveStruct) {
      if (!values.Curve(index, read)) return false;
    } else {
      float value = 0;
      if (!values.Number(Kind::Float, index, value)) return false;
      if (!std::isfinite(value)) return values.RefuseValue(Kind::Float, index, value);
      const bool curved = read.mode == MinMaxCurveMode::Curve || read.mode == MinMaxCurveMode::TwoCurves;
      (curved ? read.multiplier : read.constantMax) = value;
    }
    // Judges the result and not the incoming number, so a multiplier is weighed together with the
    // mode and curves it meets. The negated comparison also refuses a NaN.
    const float most = read.Largest();
    if (!(most <= kMost)) return values.RefuseValue(kind, index, most);
    curve = std::move(read);
    return true;
  };
}

// Like Special below, this registers a key with no setting and empty functions. Apply turns such a
// key away by itself, but Write and Same do not check, so callers must test hasSetting or
// isPrimary first.
void ParticleKeys::Unused(uint8_t id, std::string_view name, Kind kind) { Add(id, name, kind, nullptr, {}); }

void ParticleKeys::Special(uint8_t id, std::string_view name, Kind kind) { Add(id, name, kind, nullptr, {}); }

// The target must be the same type as the model the list was built from, because the offset is
// added to it blindly. The result is false both for a key without a setting and for a refused
// value.
bool ParticleKeys::Apply(const ParticleKey& key, void* target, const ParticleValueReader& values, int32_t index) const {
  if (!key.hasSetting) return false;
  // The id is recovered from the key's place in the vector. The key must therefore be a reference
  // into this very list; a copy of a key would give a meaningless index.
  const size_t id = static_cast<size_t>(&key - keys_.data());
  return ops_[id].apply(static_cast<char*>(target) + key.offset, values, key.kind, index);
}

int32_t ParticleKeys::Write(const ParticleKey& key, const void* source, ParticleValueSink& values) const {
  const size_t id = static_cast<size_t>(&key - keys_.data());
  return ops_[id].write(static_cast<const char*>(source) + key.offset, values, key.kind);
}

// Compares one setting in two modules of the same type. Both pointers are moved by the same
// offset, so the caller passes the modules and not the settings.
bool ParticleKeys::Same(const ParticleKey& key, const void* a, const void* b) const {
  const size_t id = static_cast<size_t>(&key - keys_.data());
  return ops_[id].same(static_cast<const char*>(a) + key.offset, static_cast<const char*>(b) + key.offset);
}

// Builds the lists for all struct types in one go. Limits are added here and not in the describe
// functions, so those stay plain tables of ids, names and members.
struct ParticleKeyLists {
  template <class T, class DescribeFn>
  static ParticleKeys Build(DescribeFn describe) {
    // The model serves only as something to measure offsets from; its values are not read. It is
    // static because the list is given its address, and each T gets a model of its own.
    static T model;
    ParticleKeys keys(&model);
    describe(keys, model);
    return keys;
  }

  static std::array<ParticleKeys, static_cast<size_t>(StructType::Max) + 1> Make() {
    std::array<ParticleKeys, static_cast<size_t>(StructType::Max) + 1> lists{
        ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr),
        ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr),
        ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr),
        ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr),
        ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr),
        ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr),
        ParticleKeys(nullptr), ParticleKeys(nullptr), ParticleKeys(nullptr)};
    // A type that gets no list below keeps its empty one, so none of its ids leads to a setting.
    // Those are the noise, trigger, lights and trail modules, the same four that HasKeys excludes.
    const auto at = [&](StructType type) -> ParticleKeys& { return lists[static_cast<size_t>(type)]; };
    at(StructType::MainModule) = Build<ParticleMainModule>(MainKeys);
    at(StructType::EmissionModule) = Build<ParticleEmissionModule>(EmissionKeys);
    at(StructType::ShapeModule) = Build<ParticleShapeModule>(ShapeKeys);
    at(StructType::VelocityOverLifetimeModule) = Build<ParticleVelocityOverLifetimeModule>(VelocityKeys);
    at(StructType::LimitVelocityOverLifetimeModule) = Build<ParticleLimitVelocityModule>(LimitVelocityKeys);
    at(StructType::InheritVelocityModule) = Build<ParticleInheritVelocityModule>(InheritVelocityKeys);
    at(StructType::LifetimeByEmitterSpeedModule) =
        Build<ParticleLifetimeByEmitterSpeedModule>(LifetimeByEmitterSpeedKeys);
    at(StructType::ForceOverLifetimeModule) = Build<ParticleForceOverLifetimeModule>(ForceKeys);
    at(StructType::ColorOverLifetimeModule) = Build<ParticleColorOverLifetimeModule>(ColorKeys);
    at(StructType::SizeOverLifetimeModule) = Build<ParticleSizeModule>(SizeKeys);
    at(StructType::SizeBySpeedModule) = Build<ParticleSizeBySpeedModule>(SizeBySpeedKeys);
    at(StructType::RotationOverLifetimeModule) = Build<ParticleRotationModule>(RotationKeys);
    at(StructType::RotationBySpeedModule) = Build<ParticleRotationBySpeedModule>(RotationBySpeedKeys);
    at(StructType::ExternalForcesModule) = Build<ParticleExternalForcesModule>(ExternalForcesKeys);
    at(StructType::CollisionModule) = Build<ParticleCollisionModule>(CollisionKeys);
    at(StructType::SubEmittersModule) = Build<ParticleSubEmittersModule>(SubEmitterKeys);
    at(StructType::TextureSheetAnimationModule) = Build<ParticleTextureSheetModule>(TextureSheetKeys);
    at(StructType::CustomDataModule) = Build<ParticleCustomDataModule>(CustomDataKeys);
    at(StructType::RendererModule) = Build<ParticleRendererKeys>(RendererKeys);
    at(StructType::MinMaxCurve) = Build<MinMaxCurve>(CurveKeys);
    at(StructType::MinMaxGradient) = Build<MinMaxGradient>(GradientKeys);
    at(StructType::Burst) = Build<ParticleBurst>(BurstKeys);
    // No effect means more: a system larger than the engine holds, a loop or a burst more than a day away (whose
    // steps a float no longer tells apart).
    constexpr double kLongestTime = 100'000;
    // At 100000 neighbouring floats lie 1/128, about 0.0078, apart, so a step of 1/60 is only
    // about two of them. The limits refer to ids by number: 15 is maxParticles, 24 the duration,
    // and 0 in the burst list its time.
    at(StructType::MainModule).Bound<int, 0., double{ParticleSystem::kMostParticles}>(15);
    at(StructType::MainModule).Bound<float, 0., kLongestTime>(24);
    at(StructType::Burst).Bound<float, 0., kLongestTime>(0);
    // Nor births that no frame can carry: a rate that spends a frame's budget within every step, a burst larger than
    // the budget.
    at(StructType::EmissionModule).BoundCurve<ParticleBudget::kMostRate>(0);
    // The multiplier needs the same limit as the curve. With only id 0 limited, a modest curve
    // could still be raised past the limit by a later multiplier.
    at(StructType::EmissionModule).BoundCurve<ParticleBudget::kMostRate>(1);
    at(StructType::Burst).BoundCurve<double{ParticleBudget::kUnitsInAFrame}>(6);
    // Nor a speed that makes each frame more steps than its budget pays for. Below 0 it stands still, as before.
    at(StructType::MainModule)
        .Bound<float, -double{std::numeric_limits<float>::max()}, double{ParticleSystem::kFastestSpeed}>(11);
    return lists;
  }
};

// The lists are built on the first call and live until the program ends, so references to them and
// to their keys can be kept. A type number beyond Max is drawn back to the last slot, so damaged
// data cannot index outside the array.
const ParticleKeys& ParticleKeys::Of(StructType type) {
  static const auto lists = ParticleKeyLists::Make();
  return lists[std::min(static_cast<size_t>(type), static_cast<size_t>(StructType::Max))];
}

// ---- Reading values ------------------------------------------------------------------------------------------------

const ParticleSystemData& ParticleValueReader::Particles() const { return data_.particleSystemData; }

// The result is false without exception, so that a reader can log and fail in one return
// statement. The owner in the message tells which asset holds the index.
bool ParticleValueReader::Refuse(std::string_view pool, int32_t index) const {
  Log::Error("[{}] 索引越界! {}, {}", owner_, pool, index);
  return false;
}

// The number of the kind picks the pool name, so the table must follow the order of
// ParticleValueKind; bytePool stands twice because bytes and flags share it. A kind past the end
// of the table, such as a curve struct, is logged with an empty name.
bool ParticleValueReader::RefuseValue(ParticleValueKind kind, int32_t index, double value) const {
  static constexpr std::string_view kPools[] = {"",        "bytePool",  "bytePool",   "shortPool",
                                                "intPool", "floatPool", "float2Pool", "float3Pool"};
  const auto at = static_cast<size_t>(kind);
  Log::Error("[{}] 数值无效! {}, {}, {}", owner_, at < std::size(kPools) ? kPools[at] : "", index, value);
  return false;
}

namespace {

// Gives null for an index outside the pool, with -1 caught before the cast to size_t would turn it
// into a huge number. The pointer leads into the pool and holds only while the pool is unchanged.
template <class T>
const T* Element(const std::vector<T>& pool, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < pool.size() ? &pool[index] : nullptr;
}

}  // namespace

// Widens a stored number to double, which holds bytes, shorts, 32-bit integers and floats exactly,
// so the later range checks see the true value. A kind that is no number fails without a log line.
// On failure out keeps its value.
bool ParticleValueReader::Number(Kind kind, int32_t index, double& out) const {
  switch (kind) {
    case Kind::Byte:
    case Kind::Flag:
      if (const uint8_t* value = Element(data_.bytePool, index)) return out = *value, true;
      return Refuse("bytePool", index);
    case Kind::Int16:
      if (const int16_t* value = Element(data_.shortPool, index)) return out = *value, true;
      return Refuse("shortPool", index);
    case Kind::Int32:
      if (const int32_t* value = Element(data_.intPool, index)) return out = *value, true;
      return Refuse("intPool", index);
    case Kind::Float:
      if (const float* value = Element(data_.floatPool, index)) return out = *value, true;
      return Refuse("floatPool", index);
    default: return false;
  }
}

bool ParticleValueReader::Vector(int32_t index, Vector2& out) const {
  const Vector2* value = Element(data_.float2Pool, index);
  return value ? (out = *value, true) : Refuse("float2Pool", index);
}

bool ParticleValueReader::Vector(int32_t index, Vector3& out) const {
  const Vector3* value = Element(data_.float3Pool, index);
  return value ? (out = *value, true) : Refuse("float3Pool", index);
}

bool ParticleValueReader::Vector(int32_t index, Vector4& out) const {
  const Vector4* value = Element(data_.float4Pool, index);
  return value ? (out = *value, true) : Refuse("float4Pool", index);
}

bool ParticleValueReader::ColorAt(int32_t index, Color& out) const {
  const Color* value = Element(data_.colorPool, index);
  return value ? (out = *value, true) : Refuse("colorPool", index);
}

bool ParticleValueReader::CurveAt(int32_t index, Engine::AnimationCurve& out) const {
  const Engine::AnimationCurve* value = Element(data_.animationCurvePool, index);
  return value ? (out = *value, true) : Refuse("animationCurvePool", index);
}

bool ParticleValueReader::GradientAt(int32_t index, Engine::Gradient& out) const {
  const Engine::Gradient* value = Element(data_.gradientPool, index);
  return value ? (out = *value, true) : Refuse("gradientPool", index);
}

// Applies the pairs of a shared struct over whatever out already holds. It does not clear out
// first; Curve, Gradient and Burst do so before they call it. The type must match what out points
// to, since the keys write at that type's offsets.
bool ParticleValueReader::Shared(StructType type, int32_t structIndex, void* out) const {
  const ParticleSystemData::StructItem* item = Particles().Struct(structIndex);
  if (!item) return Refuse("structTypePool", structIndex);
  const ParticleKeys& keys = ParticleKeys::Of(type);
  const std::span<const uint8_t> ids = Particles().KeysOf(*item);
  const std::span<const int32_t> indexes = Particles().IndexesOf(*item);
  // Ids and indexes run in parallel, so position i in one belongs to position i in the other.
  // Pairs are applied in stored order, and a later pair wins where two reach the same setting.
  for (size_t i = 0; i < ids.size(); ++i) {
    // An unknown id is skipped, and a refused value does not stop the rest. The struct therefore
    // counts as read even when some of its values were not taken.
    if (const ParticleKey* key = keys.Find(ids[i])) keys.Apply(*key, out, *this, indexes[i]);
  }
  return true;
}

namespace {

/// Empties a curve but keeps its room, so that setting a pooled system again does not allocate.
void Zero(Engine::AnimationCurve& curve) {
  curve.keys.clear();
  curve.preWrapMode = curve.postWrapMode = Engine::AnimationCurve().preWrapMode;
}

// The multiplier becomes 0 and not 1. A struct that sets a curve but leaves out curveMultiplier
// therefore ends with a multiplier of 0, one reason why WriteShared lists all settings.
void Zero(MinMaxCurve& curve) {
  curve.mode = MinMaxCurveMode::Constant;
  curve.multiplier = curve.constantMin = curve.constantMax = 0;
  Zero(curve.curveMin);
  Zero(curve.curveMax);
}

void Zero(Engine::Gradient& gradient) {
  gradient.colorKeys.clear();
  gradient.alphaKeys.clear();
  gradient.mode = Engine::Gradient().mode;
}

}  // namespace

// Each shared value is built from zeros in place; a struct index that leads nowhere leaves it as it was.
bool ParticleValueReader::Curve(int32_t structIndex, MinMaxCurve& out) const {
  // The index is tested before anything is cleared. Shared tests it too, but by then the old value
  // would be gone.
  if (!Particles().Struct(structIndex)) return Refuse("structTypePool", structIndex);
  Zero(out);
  return Shared(StructType::MinMaxCurve, structIndex, &out);
}

bool ParticleValueReader::Gradient(int32_t structIndex, MinMaxGradient& out) const {
  if (!Particles().Struct(structIndex)) return Refuse("structTypePool", structIndex);
  out.mode = MinMaxGradientMode::Color;
  out.colorMin = out.colorMax = Color::Clear();
  Zero(out.gradientMin);
  Zero(out.gradientMax);
  return Shared(StructType::MinMaxGradient, structIndex, &out);
}

// Resets the five settings that the burst keys reach. The count has a nested curve struct, so
// reading a burst can come back into Curve through its curveIndex key.
bool ParticleValueReader::Burst(int32_t structIndex, ParticleBurst& out) const {
  if (!Particles().Struct(structIndex)) return Refuse("structTypePool", structIndex);
  out.time = out.repeatInterval = out.probability = 0;
  out.cycleCount = 0;
  Zero(out.count);
  return Shared(StructType::Burst, structIndex, &out);
}

// Two lookups: the index finds a short in the pool, and that short is the link number the node
// resolves. A reader without a node gives null quietly, while a bad index is logged.
RGUINode* ParticleValueReader::Link(int32_t index) const {
  const int16_t* link = Element(data_.shortPool, index);
  if (!link) return Refuse("shortPool", index), nullptr;
  return node_ ? node_->GetLinkEntityNode(*link) : nullptr;
}

// ---- Writing -------------------------------------------------------------------------------------------------------

namespace {

using Pairs = std::vector<ParticleSectionWriter::Pair>;

/// A zero of the kind, for a key of record 0 that has no setting.
int32_t WriteZero(Kind kind, ParticleValueSink& values) {
  switch (kind) {
    case Kind::Byte:
    case Kind::Flag: return values.Byte(0);
    case Kind::Int16: return values.Short(0);
    // Zero could be the number of a real link, so an absent one is written as kNoLink.
    case Kind::Link: return values.Short(static_cast<int16_t>(kNoLink));
    case Kind::Int32: return values.Int(0);
    case Kind::Float: return values.Float(0);
    case Kind::Vector2: return values.Float2({});
    case Kind::Vector3: return values.Float3({});
    case Kind::Color: return values.ColorValue({});
    case Kind::AnimationCurve: return values.Curve({});
    case Kind::Gradient: return values.GradientValue({});
    // An empty struct is enough here, because reading starts from zeros and finds no pairs to
    // apply. The same holds for the gradient and burst structs below.
    case Kind::CurveStruct: return values.Section().AddStruct(StructType::MinMaxCurve, {});
    case Kind::GradientStruct: return values.Section().AddStruct(StructType::MinMaxGradient, {});
    case Kind::BurstStruct: return values.Section().AddStruct(StructType::Burst, {});
    default: return 0;
  }
}

/// A shared struct starts from zero when read, so it lists all its settings.
int32_t WriteShared(StructType type, const void* value, ParticleValueSink& values) {
  const ParticleKeys& keys = ParticleKeys::Of(type);
  Pairs pairs;
  for (const ParticleKey& key : keys.Keys()) {
    // Aliases and multipliers are skipped, since their primary key already carries the value.
    // Writing a key may itself add a struct, as a burst's curve does; that happens before the
    // outer struct is added, so its index is known by then.
    if (key.isPrimary)
      pairs.push_back({static_cast<uint8_t>(&key - keys.Keys().data()), keys.Write(key, value, values)});
  }
  return values.Section().AddStruct(type, pairs);
}

/// Every key in id order, as record 0 has them.
void WriteAll(const ParticleKeys& keys, const void* module, ParticleValueSink& values, Pairs& pairs) {
  for (const ParticleKey& key : keys.Keys()) {
    const auto id = static_cast<uint8_t>(&key - keys.Keys().data());
    // Aliases and multipliers are included here, so one setting can be stored several times:
    // startSize and startSizeX each get a curve struct of their own. Keys without a setting get a
    // zero of their kind.
    pairs.push_back({id, key.hasSetting ? keys.Write(key, module, values) : WriteZero(key.kind, values)});
  }
}

/// The settings that differ from the default.
void WriteChanged(const ParticleKeys& keys, const void* module, const void* defaults, ParticleValueSink& values,
                  Pairs& pairs) {
  for (const ParticleKey& key : keys.Keys()) {
    // Only primary keys are compared, so a changed setting gives one pair however many names it
    // has. Testing isPrimary first also matters because Same may not be called for a key without a
    // setting.
    if (!key.isPrimary || keys.Same(key, module, defaults)) continue;
    pairs.push_back({static_cast<uint8_t>(&key - keys.Keys().data()), keys.Write(key, module, values)});
  }
}

bool SwitchOf(const ParticleKeys& keys, const void* module) {
  // A list that registered no switch counts as on, which is how the main module gets its bit in
  // the mask.
  return keys.SwitchOffset() < 0 || At<bool>(module, static_cast<size_t>(keys.SwitchOffset()));
}

// These four types have empty lists. Without this test an empty list, having no switch, would make
// SwitchOf report the module as on.
constexpr bool HasKeys(StructType type) {
  return type != StructType::NoiseModule && type != StructType::TriggerModule && type != StructType::LightsModule &&
         type != StructType::TrailModule;
}

}  // namespace

// The member initialisers of the modules are the defaults. Record 0 is written from them and
// WriteChanged leaves out whatever equals them, so both sides must use the same ones. Changing an
// initialiser also changes which settings a newly written record leaves out.
ParticleSource ParticleSource::Defaults() { return {}; }

int32_t WriteDefaultParticleRecord(ParticleValueSink& values) {
  ParticleSource defaults = ParticleSource::Defaults();
  std::vector<int32_t> modules;
  int32_t mask = 0;
  for (int t = 0; t < ParticleSystemData::kModuleTypeCount; ++t) {
    const auto type = static_cast<StructType>(t);
    Pairs pairs;
    if (void* module = ModuleOf(defaults, type); module && HasKeys(type)) {
      const ParticleKeys& keys = ParticleKeys::Of(type);
      WriteAll(keys, module, values, pairs);
      // Bit t stands for module type t: an enabled module of type 2 adds 4 to the mask.
      if (SwitchOf(keys, module)) mask |= 1 << t;
    }
    // A struct is added even for a type without a module or keys, so that in this record the
    // position in the list equals the type number. The ordinary record below leaves modules out
    // and gives up that match.
    modules.push_back(values.Section().AddStruct(type, pairs));
  }
  return values.Section().AddParticleSystem(mask, modules);
}

int32_t WriteParticleRecord(ParticleValueSink& values, const ParticleSource& given) {
  // A copy, because ModuleOf needs a source it may change and hands out plain pointers into it.
  ParticleSource source = given;
  ParticleSource defaults = ParticleSource::Defaults();
  std::vector<int32_t> modules;
  int32_t mask = 0;
  for (int t = 0; t < ParticleSystemData::kModuleTypeCount; ++t) {
    const auto type = static_cast<StructType>(t);
    void* module = ModuleOf(source, type);
    if (!module || !HasKeys(type)) continue;
    const ParticleKeys& keys = ParticleKeys::Of(type);
    // Must be read before the defaults are asked for their module. For sub-emitters both calls of
    // ModuleOf answer with the same static object, and the second call overwrites the switch that
    // belongs to this source.
    const bool isOn = SwitchOf(keys, module);
    if (isOn) mask |= 1 << t;
    Pairs pairs;
    WriteChanged(keys, module, ModuleOf(defaults, type), values, pairs);
    // The link lives beside the main module and not in it, so WriteChanged cannot see it. With no
    // link the pair is left out.
    if (type == StructType::MainModule && source.customSimulationSpace != kNoLink) {
      pairs.push_back({10, values.Short(static_cast<int16_t>(source.customSimulationSpace))});
    }
    if (type == StructType::EmissionModule && !source.emission.bursts.empty()) {
      // The count is stored as a byte, so at most 255 bursts are written: of 300 bursts the first
      // 255 go into the record, and the count says 255. The loop below uses the same limit so that
      // count and pairs agree.
      pairs.push_back({4, values.Byte(static_cast<uint8_t>(std::min<size_t>(source.emission.bursts.size(), 255)))});
      for (size_t i = 0; i < std::min<size_t>(source.emission.bursts.size(), 255); ++i) {
        pairs.push_back({5, WriteShared(StructType::Burst, &source.emission.bursts[i], values)});
      }
    }
    if (type == StructType::SubEmittersModule && !source.subEmitters.empty()) {
      // The entries are added back to back, because the record keeps only the index of the first
      // and a count. Adding other sub-emitters in between would break the run.
      int32_t first = -1;
      for (const ParticleSubEmitterSource& entry : source.subEmitters) {
        const int32_t at =
            values.Section().AddSubEmitter({entry.probability, entry.properties, entry.system, entry.type});
        if (first < 0) first = at;
      }
      pairs.push_back({0, values.Int(first)});
      pairs.push_back({1, values.Byte(static_cast<uint8_t>(std::min<size_t>(source.subEmitters.size(), 255)))});
    }
    // The key carries no value; its presence alone says that the renderer has custom vertex
    // streams, so the index is a plain 0.
    if (type == StructType::RendererModule && source.renderer.customVertexStreams) pairs.push_back({22, 0});
    // Emission, shape and the renderer are switched by the mask alone; a module that is off and as it was is left out.
    if (t == 0 || isOn || !pairs.empty()) modules.push_back(values.Section().AddStruct(type, pairs));
  }
  return values.Section().AddParticleSystem(mask, modules);
}

// ---- Sources -------------------------------------------------------------------------------------------------------

ParticleRendererKeys ParticleRendererKeys::Of(const ParticleSystemRenderer& renderer) {
  ParticleRendererKeys keys;
  // Copies only the settings base that both types share. The switch, sorting order and vertex
  // streams lie outside it and are carried over by the lines below.
  static_cast<ParticleRendererSettings&>(keys) = renderer;
  keys.enabled = renderer.Enabled();
  keys.sortingOrder = static_cast<int16_t>(renderer.sortingOrder);
  // Only the fact that there are streams is kept, not which ones. A renderer with any stream comes
  // back from ApplyTo with the single stream set there.
  keys.customVertexStreams = !renderer.vertexStreams.empty();
  return keys;
}

void ParticleRendererKeys::ApplyTo(ParticleSystemRenderer& renderer) const {
  // Assigns just the shared base part of the renderer, so its other members stay as they were
  // unless a line below sets them. When customVertexStreams is off, existing streams are left in
  // place and not cleared.
  static_cast<ParticleRendererSettings&>(renderer) = *this;
  renderer.SetEnabled(enabled);
  renderer.sortingOrder = sortingOrder;
  // Position, normal, colour and the first texture coordinates reach every particle shader anyway.
  if (customVertexStreams) renderer.vertexStreams = {ParticleVertexStream::Custom1};
}

// Each list of names here has one entry more than kLastValue for its type, as the options count
// from 0: six render modes against a last value of 5, five sort modes against 4. A new option must
// be added in both places.
void Describe(Fields& f, ParticleRendererKeys& keys) {
  f.Field("enabled", keys.enabled);
  f.Enum("renderMode", keys.renderMode,
         {"Billboard", "Stretch", "HorizontalBillboard", "VerticalBillboard", "Mesh", "None"});
  f.Enum("sortMode", keys.sortMode, {"None", "Distance", "OldestInFront", "YoungestInFront", "Depth"});
  f.Field("lengthScale", keys.lengthScale);
  f.Field("velocityScale", keys.velocityScale);
  f.Field("sortingOrder", keys.sortingOrder);
  f.Enum("alignment", keys.alignment, {"View", "World", "Local", "Facing", "Velocity"});
  f.Field("pivot", keys.pivot);
  f.Field("flip", keys.flip);
  f.Field("minParticleSize", keys.minParticleSize);
  f.Field("maxParticleSize", keys.maxParticleSize);
  f.Field("sortingFudge", keys.sortingFudge);
  f.Enum("maskInteraction", keys.maskInteraction, {"None", "VisibleInsideMask", "VisibleOutsideMask"});
  f.Field("normalDirection", keys.normalDirection);
  f.Field("shadowBias", keys.shadowBias);
  f.Field("cameraVelocityScale", keys.cameraVelocityScale);
  f.Field("allowRoll", keys.allowRoll);
  f.Field("enableGPUInstancing", keys.enableGPUInstancing);
  f.Field("freeformStretching", keys.freeformStretching);
  f.Field("rotateWithStretchDirection", keys.rotateWithStretchDirection);
  f.Enum("meshDistribution", keys.meshDistribution, {"UniformRandom", "NonUniformRandom"});
  f.Field("customVertexStreams", keys.customVertexStreams);
}

// Names the parts of a source for the field reader. The link for the custom simulation space and
// the sub-emitter entries sit beside the modules, because they refer to other nodes and the key
// lists cannot hold them as settings.
void ParticleSource::Describe(RecordFields& f) {
  f.Field("main", main);
  f.Field("emission", emission);
  f.Field("shape", shape);
  f.Field("velocityOverLifetime", velocityOverLifetime);
  f.Field("limitVelocityOverLifetime", limitVelocityOverLifetime);
  f.Field("inheritVelocity", inheritVelocity);
  f.Field("lifetimeByEmitterSpeed", lifetimeByEmitterSpeed);
  f.Field("forceOverLifetime", forceOverLifetime);
  f.Field("colorOverLifetime", colorOverLifetime);
  f.Field("sizeOverLifetime", sizeOverLifetime);
  f.Field("sizeBySpeed", sizeBySpeed);
  f.Field("rotationOverLifetime", rotationOverLifetime);
  f.Field("rotationBySpeed", rotationBySpeed);
  f.Field("externalForces", externalForces);
  f.Field("collision", collision);
  f.Field("textureSheetAnimation", textureSheetAnimation);
  f.Field("customData", customData);
  f.Field("renderer", renderer);
  f.Link("customSimulationSpace", customSimulationSpace);
  f.Array<uint8_t>("subEmitters", subEmitters, [&](ParticleSubEmitterSource& entry) {
    f.Record({}, [&] {
      f.Link("system", entry.system);
      f.Enum("type", entry.type, {"Birth", "Collision", "Death", "Trigger", "Manual"});
      f.Field("properties", entry.properties);
      f.Field("probability", entry.probability);
    });
  });
}

// Copies the modules by value and passes the renderer settings to the renderer component. The
// sub-emitter entries and the custom simulation space are links to nodes and are not transferred
// here; the system keeps what it had for both.
void ParticleSource::ApplyTo(ParticleSystem& system, ParticleSystemRenderer& target) const {
  system.main = main;
  system.emission = emission;
  system.shape = shape;
  system.velocityOverLifetime = velocityOverLifetime;
  system.limitVelocityOverLifetime = limitVelocityOverLifetime;
  system.inheritVelocity = inheritVelocity;
  system.lifetimeByEmitterSpeed = lifetimeByEmitterSpeed;
  system.forceOverLifetime = forceOverLifetime;
  system.colorOverLifetime = colorOverLifetime;
  system.sizeOverLifetime = sizeOverLifetime;
  system.sizeBySpeed = sizeBySpeed;
  system.rotationOverLifetime = rotationOverLifetime;
  system.rotationBySpeed = rotationBySpeed;
  system.externalForces = externalForces;
  system.collision = collision;
  system.textureSheetAnimation = textureSheetAnimation;
  system.customData = customData;
  renderer.ApplyTo(target);
}

namespace {

// One switch serves both ParticleSystem and ParticleSource, which works because their modules have
// the same names. The type behind the returned pointer must be the one Make used for that struct
// type, as the key offsets are applied to it without a check. Null means that the holder has no
// such module under this switch.
template <class Holder>
void* ModuleIn(Holder& h, StructType type) {
  switch (type) {
    case StructType::MainModule: return &h.main;
    case StructType::EmissionModule: return &h.emission;
    case StructType::ShapeModule: return &h.shape;
    case StructType::VelocityOverLifetimeModule: return &h.velocityOverLifetime;
    case StructType::LimitVelocityOverLifetimeModule: return &h.limitVelocityOverLifetime;
    case StructType::InheritVelocityModule: return &h.inheritVelocity;
    case StructType::LifetimeByEmitterSpeedModule: return &h.lifetimeByEmitterSpeed;
    case StructType::ForceOverLifetimeModule: return &h.forceOverLifetime;
    case StructType::ColorOverLifetimeModule: return &h.colorOverLifetime;
    case StructType::SizeOverLifetimeModule: return &h.sizeOverLifetime;
    case StructType::SizeBySpeedModule: return &h.sizeBySpeed;
    case StructType::RotationOverLifetimeModule: return &h.rotationOverLifetime;
    case StructType::RotationBySpeedModule: return &h.rotationBySpeed;
    case StructType::ExternalForcesModule: return &h.externalForces;
    case StructType::CollisionModule: return &h.collision;
    case StructType::TextureSheetAnimationModule: return &h.textureSheetAnimation;
    case StructType::CustomDataModule: return &h.customData;
    default: return nullptr;
  }
}

}  // namespace

void* ModuleOf(ParticleSystem& system, StructType type) {
  // Sub-emitters are handled here because only the system has a real module for them. The renderer
  // is a separate component, so asking a system for RendererModule gives null.
  return type == StructType::SubEmittersModule ? &system.subEmitters : ModuleIn(system, type);
}

void* ModuleOf(ParticleSource& source, StructType type) {
  // A source's sub-emitters are entries by link; its module holds only the switch.
  static ParticleSubEmittersModule sourceSubEmitters;
  if (type == StructType::SubEmittersModule) {
    // The switch follows from the entries: a source with at least one sub-emitter counts as on.
    // The object is shared by all sources and refilled at each call, so the pointer describes the
    // latest source asked about; read the switch before calling again.
    sourceSubEmitters.enabled = !source.subEmitters.empty();
    return &sourceSubEmitters;
  }
  if (type == StructType::RendererModule) return &source.renderer;
  return ModuleIn(source, type);
}

}  // namespace Quorvel
