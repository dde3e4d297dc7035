#pragma once

#include <optional>

#include "platform/math/curve.h"
#include "platform/math/gradient.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"

// The modules that animate one mesh particle over a fixed life. Each result takes the progress p of the life, from 0
// to 1; a module that is off gives its neutral value. A missing curve reads as 0.
namespace Quorvel::Particle {

enum class ParticlePlayState : int32_t { Stop, Waiting, Playing, Pause };
enum class ParticleType : int32_t { Mesh, LoopMesh, Particle };
enum class ParticleRotationType : int32_t { TargetEuler, Curve };
enum class MoveType : int32_t { TargetDistance, Square, Curve };
enum class SquareMoveDir : int32_t { Z, Y, X };
enum class ParticleScaleType : int32_t { TargetScale, Curve };
enum class ColorGradientType : int32_t { life };

using Curve = std::optional<AnimationCurve>;

/// Bits of a mesh particle's module mask.
struct GPUParticlePropertyID {
  static constexpr int ENABLE_COLOR_GRADIENT = 1;
  static constexpr int ENABLE_MOVE = 2;
  static constexpr int ENABLE_ROTATION = 4;
  static constexpr int ENABLE_SCALE = 8;
  static constexpr int ENABLE_UVANIMATION = 16;
  static constexpr int ENABLE_UV0_ZW = 32;
};

/// The shader values of the particle shaders. The mesh particles set five of them.
struct GPUParticleShaderID {
  static const int colorGradientArrayID, alphaGradientArrayID, axesID, axesVelocityID, axesVelocityPowID,
      moveDistanceID, moveSquareDistanceID, moveAxesPowID, scaleAxesPowID, scaleAxesOffsetID, vertTrsID, vertColorID,
      billboardScaleID, billboardRotID, csVertDataBufferID, uvAnimationSheetID, uv0_ZWID;
};

/// Euler degrees added to the start angles.
struct Rotation {
  bool enable = false;
  ParticleRotationType type = ParticleRotationType::TargetEuler;
  Vector3 axesVelocity;
  Vector3 axesVelocityPow = Vector3::One();
  Curve curveX, curveY, curveZ;
  Vector3 curveScale = Vector3::One();

  Vector3 GetTrsRotation(float p) const;
  /// Back to what a new one holds, so that a reused module turns as a new one does.
  void Clear() { *this = {}; }
};

/// An offset added to the start position.
struct Move {
  bool enable = false;
  MoveType type = MoveType::Curve;
  Vector3 moveDistance;
  Vector3 moveAxesPow = Vector3::One();
  Vector2 moveSquareDistance;
  SquareMoveDir squareMoveDir = SquareMoveDir::Z;
  Curve curveX, curveY, curveZ;
  Vector3 curveDisScale;

  Vector3 GetTrsMove(float p) const;
  void Clear() { *this = {}; }
};

/// Factors applied to the start scale.
struct Scale {
  bool enable = false;
  ParticleScaleType type = ParticleScaleType::Curve;
  Vector3 scaleTarget = Vector3::One();
  Vector4 scaleAxesPow{1, 1, 1, 0};
  Vector3 scaleAxesOffset;
  bool enableFollowCurveX = true;
  Curve curveX, curveY, curveZ;
  Vector3 curveScale = Vector3::One();

  Vector3 GetTrsScale(float p) const;
  void Clear() { *this = {}; }
};

struct ColorGradient {
  bool enable = true;
  ColorGradientType type = ColorGradientType::life;
  std::optional<Gradient> gradient;

  void Clear() { *this = {}; }
};

/// Frames of a texture sheet, left to right from the top row down.
struct UVAnimation {
  Vector2Int tiles{1, 1};
  Curve lifeCurve;
  int count = 1;
  float cycles = 1;
  bool enable = false;

  /// Column offset, row offset, columns, rows.
  Vector4 GetSheet(float p) const;
  void Clear() { *this = {}; }
};

/// Two extra texture coordinates.
struct UV0ZWAnimation {
  bool enable = false;
  Curve uvZCurve, uvWCurve;

  Vector4 GetUV(float p) const;
  void Clear() { *this = {}; }
};

}  // namespace Quorvel::Particle
