#pragma once

#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {
class ScriptModule;
class Texture;
}  // namespace Engine

namespace Velmora {

/// Maps the square of ground below a camera to the minimap, which runs from -0.5 to 0.5 with the camera at its middle.
struct MinimapProjection {
  Vector2 WorldToUV(Vector3 position) const;
  /// At height 0.
  Vector3 UVToWorld(Vector2 uv) const;

  Vector3 center;
  /// Half the side of the square.
  float halfSize = 1;
  /// The picture's height over its width.
  float ratio = 1;
  float yaw = 0;
};

/// Sits on the orthographic camera that looks down on a scene, and switches that off, so that it draws only on request.
class MinimapCamera : public Component {
  ENGINE_OBJECT(MinimapCamera, Component);

 public:
  /// The one that woke or was enabled last, or null if any has been destroyed since.
  static MinimapCamera* Instance();

  /// Takes in the camera's place and size, and the fields below.
  void Refresh();
  Vector2 TransformWorldToUV(Vector3 pos) const { return projection_.WorldToUV(pos); }
  Vector3 TransformUVToWorld(Vector2 uv) const { return projection_.UVToWorld(uv); }

  void Describe(Fields& f) override;

  Ref<Texture> MapTexture;
  int32_t MapTextureWidth = 512;
  int32_t MapTextureHeight = 512;
  /// In degrees. Refresh replaces 0 with the object's own yaw.
  float SnapEulerAnglesY = 0;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  MinimapProjection projection_;
};

void BindMinimapCamera(ScriptModule& globals);

}  // namespace Velmora
