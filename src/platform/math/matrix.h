#pragma once

#include "platform/math/quaternion.h"

namespace Engine {

/// Stored column by column, as GL reads it; multiplies column vectors. The identity by default.
struct Matrix4x4 {
  Vector4 columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static constexpr Matrix4x4 Identity() { return {}; }
  static constexpr Matrix4x4 Zero() { return {{{}, {}, {}, {}}}; }
  /// Scales, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 offset) { return TRS(offset, {}, Vector3::One()); }
  static Matrix4x4 Rotate(Quaternion rotation) { return TRS({}, rotation, Vector3::One()); }
  static Matrix4x4 Scale(Vector3 scale) { return TRS({}, {}, scale); }

  /// World to view space for an eye with this pose. View space looks down -z, as the projections expect.
  static Matrix4x4 View(Vector3 position, Quaternion rotation);
  /// The projections map depth to -1..1.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearClip, float farClip);
  static Matrix4x4 Perspective(float verticalDegrees, float aspect, float nearClip, float farClip);
  /// `projection` with its near plane replaced by `clipPlane`, given in view space.
  static Matrix4x4 Oblique(const Matrix4x4& projection, Vector4 clipPlane);

  constexpr float& operator()(int row, int column) { return columns[column][row]; }
  constexpr float operator()(int row, int column) const { return columns[column][row]; }
  constexpr Vector4 Row(int row) const { return {columns[0][row], columns[1][row], columns[2][row], columns[3][row]}; }
  constexpr void SetRow(int row, Vector4 values) {
    for (int column = 0; column < 4; ++column) columns[column][row] = values[column];
  }
  /// The sixteen numbers, for uploading.
  const float* Data() const { return &columns[0].x; }

  constexpr Vector4 operator*(Vector4 v) const {
    return columns[0] * v.x + columns[1] * v.y + columns[2] * v.z + columns[3] * v.w;
  }
  constexpr Matrix4x4 operator*(const Matrix4x4& other) const {
    const auto& c = other.columns;
    return {{*this * c[0], *this * c[1], *this * c[2], *this * c[3]}};
  }
  constexpr bool operator==(const Matrix4x4&) const = default;

  /// Ignores the translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    return columns[0].XYZ() * v.x + columns[1].XYZ() * v.y + columns[2].XYZ() * v.z;
  }
  /// For matrices without perspective: skips the division by w.
  constexpr Vector3 MultiplyPointAffine(Vector3 point) const { return MultiplyVector(point) + Position(); }
  constexpr Vector3 MultiplyPoint(Vector3 point) const {
    const Vector4 result = *this * ToVector4(point, 1);
    return result.w == 1 ? result.XYZ() : result.XYZ() / result.w;
  }

  /// The parts of a TRS matrix. A mirrored matrix reports a negative x scale.
  constexpr Vector3 Position() const { return columns[3].XYZ(); }
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
};

/// The zero matrix when there is no inverse.
Matrix4x4 Inverse(const Matrix4x4& matrix);
float Determinant(const Matrix4x4& matrix);
constexpr Matrix4x4 Transpose(const Matrix4x4& m) { return {{m.Row(0), m.Row(1), m.Row(2), m.Row(3)}}; }

}  // namespace Engine
