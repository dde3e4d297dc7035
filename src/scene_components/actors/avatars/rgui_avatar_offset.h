#pragma once

#include <array>

#include "entity/components/rgui_com.h"
#include "platform/math/matrix.h"

namespace Quorvel {

struct AvatarOffsetRecord {
  static constexpr std::string_view kPoolName = "RGUIAvatarOffsetDataPool";

  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();

  void Describe(RecordFields& f);
};

/// Puts a fixed offset on a node that the animation writes, after all updates of every frame: on the parts of its
/// transform that were written since the last correction, so that a part left alone is not offset twice. A part that
/// is written carries the offset matrix of all written parts, applied to the whole local transform.
class RGUIAvatarOffset final : public RGUICom {
  ENGINE_OBJECT(RGUIAvatarOffset, RGUICom);

 public:
  /// Bits of the parts that changed; also the index of their offset matrix.
  enum Part : int { kScale = 1, kRotation = 2, kPosition = 4 };

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  /// The offset of the parts that changed since the last correction; false, and the zero matrix, if none did.
  bool TryGetOffsetMatrix(Matrix4x4& matrix);
  /// How many of the cached matrices have been built.
  int BuiltMatrixCount() const;

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale;

 private:
  struct MatrixItem {
    bool isInit = false;
    Matrix4x4 matrix;
  };

  void Correct();

  std::array<MatrixItem, 8> matrixs_{};
  Vector3 lastLocalPosition_;
  Quaternion lastLocalRotation_;
  Vector3 lastLocalScale_;
  bool forceCalcMatrix_ = true;
};

}  // namespace Quorvel
