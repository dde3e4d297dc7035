#pragma once

#include "platform/graphics/resources/material.h"
#include "platform/objects/scene_object.h"

namespace Engine {

/// A frustum along its transform's z axis, and a material for what lies inside. It draws nothing by itself: a render
/// feature does that.
class Projector : public Component {
  ENGINE_OBJECT(Projector, Component);

 public:
  Matrix4x4 ProjectionMatrix() const;
  void Describe(Fields& f) override;

  bool orthographic = false;
  /// Half the height of an orthographic frustum.
  float orthographicSize = 10;
  /// Vertical, in degrees.
  float fieldOfView = 60;
  float aspectRatio = 1;
  float nearClipPlane = 0.1f;
  float farClipPlane = 100;
  /// One bit for each layer that it passes over.
  int32_t ignoreLayers = 0;
  Ref<Material> material;
};

}  // namespace Engine
