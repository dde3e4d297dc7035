/*
 * Runs the life of a mesh particle and writes its look to the transform and to the renderer's
 * property block. A frame goes through UpdateParticle, which gathers time until a step is due,
 * then UpdateTime, which moves the clock and the play state, then UpdateProperty, which evaluates
 * the modules. Modules are created by Build and filled by the Apply methods afterwards; a missing
 * one counts as neutral. What was last written to the block is remembered in `sent`, so that
 * values that have hardly changed are not written again.
 */
#include "render/particles/mesh_particle_state.h"

#include <cmath>

#include "platform/graphics/scene/renderer.h"
#include "platform/objects/transform.h"
#include "pools/scene/material_property_blocks.h"
#include "pools/scene/renderer_visibles.h"

namespace Quorvel::Particle {
namespace {

// Compared with squared lengths, so it stands for a difference of about 0.00001.
constexpr float kSameForShader = 9.99999944e-11f;
constexpr float kStepsPerSecond = 60;
using Reason = RendererVisibles::RenderingReason;

template <class Module>
Module& Ensure(std::unique_ptr<Module>& module, bool wanted) {
  if (!module) module = std::make_unique<Module>();
  // Clear gives a reused module its defaults again, so no old curve or type lives on. It also
  // resets enable, which is why that is set after it.
  module->Clear();
  module->enable = wanted;
  return *module;
}

Vector3 Xyz(Vector4 v) { return {v.x, v.y, v.z}; }
// The sign is kept: 370 becomes 10 and -370 becomes -10.
Vector3 Repeat360(Vector3 e) { return {std::fmod(e.x, 360.f), std::fmod(e.y, 360.f), std::fmod(e.z, 360.f)}; }

}  // namespace

bool DiffersForShader(Vector4 a, Vector4 b) { return SquaredLength(a - b) >= kSameForShader; }

void MeshParticleModules::Build(int mask) {
  // Creates or resets the module for a set bit and frees it for a clear one. A mask of 6, for
  // instance, leaves just move (2) and rotation (4).
  const auto take = [mask]<class Module>(std::unique_ptr<Module>& module, int bit) {
    if (mask & bit) {
      Ensure(module, true);
    } else {
      module.reset();
    }
  };
  take(vertColor, GPUParticlePropertyID::ENABLE_COLOR_GRADIENT);
  take(moveParticles, GPUParticlePropertyID::ENABLE_MOVE);
  take(rotationParticles, GPUParticlePropertyID::ENABLE_ROTATION);
  take(scaleParticles, GPUParticlePropertyID::ENABLE_SCALE);
  take(uvAnimation, GPUParticlePropertyID::ENABLE_UVANIMATION);
  take(uv0ZWAnimation, GPUParticlePropertyID::ENABLE_UV0_ZW);
}

// Ids are grouped by module, here and in the other Apply methods: 1xx for move, 2xx for rotation,
// 3xx for scale, 4xx for the sheet, 5xx for the extra coordinates, and a plain 1 for the gradient.
// An id that a method does not know, or whose module is absent, is ignored. The casts to enums are
// unchecked, but an unknown number still ends in one of the branches of the module's getter.
void MeshParticleModules::ApplyInt(int id, int value) {
  if (Move* m = moveParticles.get()) {
    if (id == 101) m->type = static_cast<MoveType>(value);
    if (id == 105) m->squareMoveDir = static_cast<SquareMoveDir>(value);
  }
  if (Rotation* r = rotationParticles.get(); r && id == 201) r->type = static_cast<ParticleRotationType>(value);
  if (Scale* s = scaleParticles.get()) {
    if (id == 301) s->type = static_cast<ParticleScaleType>(value);
    // Only 1 turns this on; any other number turns it off.
    if (id == 305) s->enableFollowCurveX = value == 1;
  }
  if (UVAnimation* u = uvAnimation.get(); u && id == 401) u->count = value;
}

void MeshParticleModules::ApplyFloat(int id, float value) {
  if (UVAnimation* u = uvAnimation.get(); u && id == 402) u->cycles = value;
}

void MeshParticleModules::ApplyVector4(int id, Vector4 value) {
  if (Move* m = moveParticles.get()) {
    if (id == 102) m->moveAxesPow = Xyz(value);
    if (id == 103) m->moveDistance = Xyz(value);
    // The side of the square and the number of laps; z and w are dropped.
    if (id == 104) m->moveSquareDistance = {value.x, value.y};
    if (id == 109) m->curveDisScale = Xyz(value);
  }
  if (Rotation* r = rotationParticles.get()) {
    if (id == 202) r->axesVelocityPow = Xyz(value);
    if (id == 203) r->axesVelocity = Xyz(value);
    if (id == 207) r->curveScale = Xyz(value);
  }
  if (Scale* s = scaleParticles.get()) {
    if (id == 309) s->curveScale = Xyz(value);
    if (id == 310) s->scaleAxesOffset = Xyz(value);
  }
}

void MeshParticleModules::ApplyVector3Int(int id, int x, int y) {
  // Zero or negative tiles may be stored, since GetSheet raises each to at least 1.
  if (UVAnimation* u = uvAnimation.get(); u && id == 403) u->tiles = {x, y};
}

// An axis whose curve is never applied stays empty and reads as 0.
void MeshParticleModules::ApplyCurve(int id, const AnimationCurve& value) {
  if (Move* m = moveParticles.get()) {
    if (id == 106) m->curveX = value;
    if (id == 107) m->curveY = value;
    if (id == 108) m->curveZ = value;
  }
  if (Rotation* r = rotationParticles.get()) {
    if (id == 204) r->curveX = value;
    if (id == 205) r->curveY = value;
    if (id == 206) r->curveZ = value;
  }
  if (Scale* s = scaleParticles.get()) {
    if (id == 306) s->curveX = value;
    if (id == 307) s->curveY = value;
    if (id == 308) s->curveZ = value;
  }
  if (UVAnimation* u = uvAnimation.get(); u && id == 404) u->lifeCurve = value;
  if (UV0ZWAnimation* z = uv0ZWAnimation.get()) {
    if (id == 501) z->uvZCurve = value;
    if (id == 502) z->uvWCurve = value;
  }
}

// Until a gradient arrives, UpdateVertColor uses the plain colour even though the module is on.
void MeshParticleModules::ApplyGradient(int id, const Gradient& value) {
  if (ColorGradient* c = vertColor.get(); c && id == 1) c->gradient = value;
}

// Replaces the whole state, so the start pose, the modules and the record of sent values go too.
// The modules have to be built again before they animate anything, and the renderer itself is not
// touched.
void MeshParticleState::ResetState() { *this = MeshParticleState(); }

void MeshParticleState::Hide(const MeshParticleTarget& target, bool hidden) {
  RendererVisibles::SetForceRenderingOff(target.renderer, hidden, Reason::MeshParticle);
}

void MeshParticleState::PlayParticle(const MeshParticleTarget& target) {
  delayPassTime = 0;
  simulationFrameRateTime = 0;
  // A start time beyond the life wraps round: 5 with a duration of 2 starts at 1. Without a
  // positive duration it is 0, since fmod would have no valid result.
  passTime = duration > 0 ? std::fmod(startTime, duration) : 0;
  // Each start goes back to normal speed, so another speed has to be set after playing.
  simulationSpeed = 1;
  if (!isLocal) {
    // The world pose becomes the start pose, written back as local: authored effects rely on it.
    startLocalPos = target.transform.Position();
    startLocalEuler = target.transform.EulerAngles();
    startLocalScale = target.transform.WorldScale();
  }
  if (startDelay > 0) {
    Hide(target, true);
    playState = ParticlePlayState::Waiting;
  } else {
    playState = ParticlePlayState::Playing;
    Hide(target, false);
  }
  // Also runs while waiting, so the pose, colour and sheet are in place before the delay ends and
  // the renderer is shown.
  UpdateProperty(target);
}

void MeshParticleState::PauseParticle() {
  // A second pause would otherwise store Pause as the last state, and ResumeParticle could no
  // longer leave it.
  if (playState == ParticlePlayState::Pause) return;
  lastState = playState;
  playState = ParticlePlayState::Pause;
}

void MeshParticleState::ResumeParticle() {
  if (playState == ParticlePlayState::Pause) playState = lastState;
}

// Hides the particle and rewinds the life, but leaves the transform and the block as they were
// last written.
void MeshParticleState::StopParticle(const MeshParticleTarget& target) {
  playState = ParticlePlayState::Stop;
  Hide(target, true);
  passTime = 0;
}

void MeshParticleState::UpdateParticle(const MeshParticleTarget& target, float deltaTime) {
  if (playState != ParticlePlayState::Waiting && playState != ParticlePlayState::Playing) return;
  // Raised to the minimum first, as the speed is divided by just below.
  if (simulationSpeed <= minSimulationSpeed) simulationSpeed = minSimulationSpeed;
  simulationFrameRateTime += deltaTime;
  // At speed 1 a step is due after 1/60 s, about 0.0167. Frames of 0.007 s gather to 0.014, which
  // returns here, then to 0.021, which steps the life by the full 0.021.
  if (simulationFrameRateTime < 1 / (simulationSpeed * kStepsPerSecond)) return;
  // The life runs at real speed; the speed only sets how often it is stepped.
  UpdateTime(target, simulationFrameRateTime);
  simulationFrameRateTime = 0;
  const Renderer* renderer = target.renderer;
  // The state is looked at again because UpdateTime may just have ended the life. The clock has
  // moved on even for an unseen renderer, so a particle that comes back into view is where it
  // should be by then.
  if (playState == ParticlePlayState::Playing && renderer && !renderer->forceRenderingOff &&
      (renderer->IsVisible() || forceInvisiblesUpdate))
    UpdateProperty(target);
}

// Called directly, this moves the clock without the step limit of UpdateParticle and evaluates no
// modules.
void MeshParticleState::UpdateTime(const MeshParticleTarget& target, float deltaTime) {
  if (playState == ParticlePlayState::Playing) {
    passTime += deltaTime;
    if (passTime >= duration) {
      if (isLoop && duration > 0) {
        // Keeps what goes past the end, so loops do not drift: 2.2 with a duration of 2 goes on
        // from 0.2.
        passTime = std::fmod(passTime, duration);
      } else {
        passTime = std::max(duration, 0.f);
        playState = ParticlePlayState::Stop;
        // The end of a life that does not loop hides the renderer until the next play.
        Hide(target, true);
      }
    }
  } else if (playState == ParticlePlayState::Waiting) {
    delayPassTime += deltaTime;
    // Time beyond the delay is not carried over; passTime first grows with the next call.
    if (startDelay <= delayPassTime) {
      playState = ParticlePlayState::Playing;
      Hide(target, false);
    }
  }
}

void MeshParticleState::UpdateProperty(const MeshParticleTarget& target) {
  UpdateTrs(target);
  UpdateVertColor(target);
  UpdateUV(target);
}

void MeshParticleState::UpdateTrs(const MeshParticleTarget& target) {
  const float p = Progress();
  const Vector3 r = modules.rotationParticles ? modules.rotationParticles->GetTrsRotation(p) : Vector3{};
  const Vector3 m = modules.moveParticles ? modules.moveParticles->GetTrsMove(p) : Vector3{};
  const Vector3 s = modules.scaleParticles ? modules.scaleParticles->GetTrsScale(p) : Vector3::One();
  Transform& transform = target.transform;
  // The offset is added in local space, even when the start position was taken from the world
  // pose.
  transform.SetLocalPosition(m + startLocalPos);
  const Vector3 e = r + startLocalEuler;
  // A billboard gets its angles through the block below, so its transform is turned only if the
  // target asks for that.
  if (!enableBillBoard || target.turnsBillboard) transform.SetLocalEulerAngles(e);
  const Vector3 scale = Engine::Scale(s, startLocalScale);
  // With enableFollowScale the transform keeps the scale it has, and the module's scale reaches
  // only a billboard, through the block.
  if (!enableFollowScale) transform.SetLocalScale(scale);
  if (!enableBillBoard) return;
  Renderer* renderer = target.renderer;
  if (!renderer) return;
  // A particle that follows its scale never returns here: its world scale can change through a
  // parent while its own values stay the same.
  if (SquaredLength(scale - sent.blockLocalScale) < kSameForShader &&
      SquaredLength(e - sent.blockLocalRot) < kSameForShader && !enableFollowScale)
    return;
  const Vector3 shown = enableFollowScale ? Engine::Scale(scale, transform.WorldScale()) : scale;
  const Vector3 turned = Repeat360(e);
  // The fourth value carries the renderer's handle index, which makes the vector particular to
  // this renderer.
  MaterialPropertyBlocks::SetPropertyBlockVector(renderer, GPUParticleShaderID::billboardScaleID, shown.x, shown.y,
                                                 shown.z, static_cast<float>(renderer->GetHandle().index),
                                                 target.sharedBlock);
  MaterialPropertyBlocks::SetPropertyBlockVector(renderer, GPUParticleShaderID::billboardRotID, turned.x, turned.y,
                                                 turned.z, 0, target.sharedBlock);
  sent.blockLocalRot = turned;
  // Keeps the scale before the world scale is multiplied in, as that is what the comparison above
  // reads.
  sent.blockLocalScale = scale;
}

void MeshParticleState::UpdateVertColor(const MeshParticleTarget& target) {
  Color c = color;
  // The gradient is tinted by the plain colour, which stands alone when the module is missing, off
  // or without a gradient.
  if (const ColorGradient* module = modules.vertColor.get(); module && module->enable && module->gradient)
    c = module->gradient->Evaluate(Progress()) * color;
  // Leaves before anything is recorded as sent, so the colour still goes out once there is a
  // renderer.
  if (!target.renderer) return;
  // The first colour always goes out: what the block holds before it is not known.
  if (sent.isColorSent && !DiffersForShader(ToVector4(c), ToVector4(sent.blockVertColor))) return;
  MaterialPropertyBlocks::SetPropertyBlockColor(target.renderer, GPUParticleShaderID::vertColorID, c.r, c.g, c.b, c.a,
                                                target.sharedBlock);
  sent.blockVertColor = c;
  sent.isColorSent = true;
}

void MeshParticleState::UpdateUV(const MeshParticleTarget& target) {
  const float p = Progress();
  // Without the module the sheet is one tile with no offset, the same value that a disabled module
  // returns.
  const Vector4 sheet = modules.uvAnimation ? modules.uvAnimation->GetSheet(p) : Vector4{0, 0, 1, 1};
  const Vector4 zw = modules.uv0ZWAnimation ? modules.uv0ZWAnimation->GetUV(p) : Vector4{};
  Renderer* renderer = target.renderer;
  // The sheet and the extra coordinates are compared apart, so a change in one does not write the
  // other again.
  if (DiffersForShader(sheet, sent.blockSheetData)) {
    MaterialPropertyBlocks::SetPropertyBlockVector(renderer, GPUParticleShaderID::uvAnimationSheetID, sheet.x, sheet.y,
                                                   sheet.z, sheet.w, target.sharedBlock);
    sent.blockSheetData = sheet;
  }
  if (DiffersForShader(zw, sent.blockUV0_ZW)) {
    MaterialPropertyBlocks::SetPropertyBlockVector(renderer, GPUParticleShaderID::uv0_ZWID, zw.x, zw.y, zw.z, zw.w,
                                                   target.sharedBlock);
    sent.blockUV0_ZW = zw;
  }
}

}  // namespace Quorvel::Particle
