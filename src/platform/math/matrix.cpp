/*
 * Builds transform, view and projection matrices and takes them apart again. Projections, inverses
 * and determinants go through glm, which also stores columns first, so conversion copies without
 * transposing.
 */
#include "platform/math/matrix.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Engine {
namespace {

glm::mat4 ToGlm(const Matrix4x4& matrix) { return glm::make_mat4(matrix.Data()); }

Matrix4x4 FromGlm(const glm::mat4& m) {
  Matrix4x4 result;
  for (int i = 0; i < 4; ++i) result.columns[i] = {m[i].x, m[i].y, m[i].z, m[i].w};
  return result;
}

}  // namespace

// Each of the first three columns is a rotated axis times its scale. The rotation must have length
// 1, or the axes come out skewed.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  const auto [x, y, z, w] = rotation;
  return {{Vector4{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0} * scale.x,
           Vector4{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0} * scale.y,
           Vector4{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0} * scale.z,
           ToVector4(position, 1)}};
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
  // Undoes the pose in reverse, translation first, then flips z because the pose looks along +z.
  return Scale({1, 1, -1}) * Rotate(Inverse(rotation)) * Translate(-position);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearClip, float farClip) {
  return FromGlm(glm::orthoRH_NO(left, right, bottom, top, nearClip, farClip));
}

Matrix4x4 Matrix4x4::Perspective(float verticalDegrees, float aspect, float nearClip, float farClip) {
  const float top = nearClip * std::tan(verticalDegrees * Math::kDegToRad / 2);
  return FromGlm(glm::frustumRH_NO(-top * aspect, top * aspect, -top, top, nearClip, farClip));
}

Matrix4x4 Matrix4x4::Oblique(const Matrix4x4& projection, Vector4 clipPlane) {
  // The view-space point at the far corner on the plane's positive side.
  const Vector4 farCorner = Inverse(projection) * Vector4{Math::Sign(clipPlane.x), Math::Sign(clipPlane.y), 1, 1};
  Matrix4x4 result = projection;
  // The near plane is row 3 plus row 2, so this makes it a multiple of clipPlane. The factor puts
  // farCorner at depth 1, on the far plane.
  result.SetRow(2, clipPlane * (2 / Dot(clipPlane, farCorner)) - projection.Row(3));
  return result;
}

Quaternion Matrix4x4::Rotation() const { return Quaternion::LookRotation(columns[2].XYZ(), columns[1].XYZ()); }

Vector3 Matrix4x4::LossyScale() const {
  const Vector3 x = columns[0].XYZ(), y = columns[1].XYZ(), z = columns[2].XYZ();
  // A negative triple product means the axes are mirrored.
  return {Length(x) * Math::Sign(Dot(Cross(x, y), z)), Length(y), Length(z)};
}

Matrix4x4 Inverse(const Matrix4x4& matrix) {
  const glm::mat4 m = ToGlm(matrix);
  // Rejects determinants that are zero, subnormal, infinite or NaN.
  return std::isnormal(glm::determinant(m)) ? FromGlm(glm::inverse(m)) : Matrix4x4::Zero();
}

float Determinant(const Matrix4x4& matrix) { return glm::determinant(ToGlm(matrix)); }

}  // namespace Engine
