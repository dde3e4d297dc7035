/*
 * Adds a constant scale, rotation and translation to a node's local transform in the late update.
 * Awake builds one matrix per part, so it has to run before the first correction.
 * TryGetOffsetMatrix then compares the transform with the values stored by the last correction and
 * composes the matrix for the parts that differ, and Correct multiplies it in and stores the new
 * values.
 */
#include "scene_components/actors/avatars/rgui_avatar_offset.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/objects/transform.h"

namespace Quorvel {
namespace {

// Below these a part counts as untouched since it was last written.
constexpr float kSquaredMove = 9.9999994e-11f;
// The dot of two unit quaternions is the cosine of half the angle between them, so turns below
// about 0.16 degrees pass as unchanged.
constexpr float kSameTurn = 0.999999f;

}  // namespace

void AvatarOffsetRecord::Describe(RecordFields& f) {
  f.VectorId("position", position);
  f.VectorId("rotation", rotation);
  f.VectorId("scale", scale);
}

void RGUIAvatarOffset::Release() {
  localPosition = {};
  localRotation = {};
  localScale = {};
  matrixs_ = {};
  lastLocalPosition_ = {};
  lastLocalRotation_ = {};
  lastLocalScale_ = {};
  // A reused component has no earlier correction to compare with, so its first pass must take all
  // three parts.
  forceCalcMatrix_ = true;
}

void RGUIAvatarOffset::ReadInPool(int index) {
  const AvatarOffsetRecord& item = Record<AvatarOffsetRecord>(index);
  localPosition = item.position;
  localRotation = item.rotation;
  localScale = item.scale;
}

void RGUIAvatarOffset::OnAwakeInNodeTree() {
  // Clears the composed matrices too, since they were built from the previous part matrices.
  matrixs_ = {};
  matrixs_[kScale].matrix = Matrix4x4::Scale(localScale);
  matrixs_[kRotation].matrix = Matrix4x4::Rotate(localRotation);
  matrixs_[kPosition].matrix = Matrix4x4::Translate(localPosition);
}

void RGUIAvatarOffset::OnEnableInNodeTree() { RGUIRunners::AddLateUpdate(this, 0); }
void RGUIAvatarOffset::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }
void RGUIAvatarOffset::OnLateUpdate() { Correct(); }

bool RGUIAvatarOffset::TryGetOffsetMatrix(Matrix4x4& matrix) {
  matrix = Matrix4x4::Zero();
  const Transform* transform = node ? node->transform.Get() : nullptr;
  if (!transform) return false;
  int mask = kScale | kRotation | kPosition;
  if (!forceCalcMatrix_) {
    mask = 0;
    // The lengths are squared, so the limit of about 1e-10 stands for a change of roughly 0.00001.
    if (SquaredLength(transform->LocalScale() - lastLocalScale_) >= kSquaredMove) mask |= kScale;
    if (Dot(transform->LocalRotation(), lastLocalRotation_) <= kSameTurn) mask |= kRotation;
    if (SquaredLength(transform->LocalPosition() - lastLocalPosition_) >= kSquaredMove) mask |= kPosition;
    if (mask == 0) return false;
  }
  MatrixItem& cached = matrixs_[mask];
  if (!cached.isInit) {
    Matrix4x4 composed = Matrix4x4::Identity();
    // Each part is multiplied on the left, so scale acts first, then rotation, then translation.
    // Mask 5 (scale and position) gives T * S, which is kept in slot 5 for later frames.
    for (const int part : {kScale, kRotation, kPosition}) {
      if (mask & part) composed = matrixs_[part].matrix * composed;
    }
    cached = {true, composed};
  }
  forceCalcMatrix_ = false;
  matrix = cached.matrix;
  return true;
}

int RGUIAvatarOffset::BuiltMatrixCount() const {
  return static_cast<int>(std::ranges::count_if(matrixs_, &MatrixItem::isInit));
}

void RGUIAvatarOffset::Correct() {
  Matrix4x4 offset;
  if (!TryGetOffsetMatrix(offset)) return;
  Transform& transform = *node->transform;
  // The offset stands on the left and so acts in the parent's space. With scale 2 and translation
  // (0,1,0), a local position of (1,0,0) becomes (2,1,0) when all parts changed.
  const Matrix4x4 m =
      offset * Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
  transform.SetLocalPosition(m.Position());
  transform.SetLocalRotation(Quaternion::LookRotation(m.columns[2].XYZ(), m.columns[1].XYZ()));
  transform.SetLocalScale({Length(m.columns[0].XYZ()), Length(m.columns[1].XYZ()), Length(m.columns[2].XYZ())});
  // The stored values are those just written; otherwise the next frame would take this correction
  // for a new change and offset the node again.
  lastLocalPosition_ = transform.LocalPosition();
  lastLocalRotation_ = transform.LocalRotation();
  lastLocalScale_ = transform.LocalScale();
}

void RGUIAvatarOffset::GetInspectorInfo(InspectorRows& rows) const {
  rows.Vector3("Position:", localPosition);
  rows.Vector3("Rotation:", localRotation.EulerAngles());
  rows.Vector3("Scale:", localScale);
}

}  // namespace Quorvel
