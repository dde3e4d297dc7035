#pragma once

#include <vector>

#include "platform/graphics/scene/renderer.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"

namespace Engine {

/// Which way a strip's width lies: across the line of sight, or across the transform's z axis.
enum class LineAlignment : uint8_t { View, TransformZ };
/// How the texture's u runs along a strip: once over its length, once a world unit, over the points, once a segment.
enum class LineTextureMode : uint8_t { Stretch, Tile, DistributePerSegment, RepeatPerSegment };

/// A ribbon through a list of points, rebuilt after the late updates of each frame that it is enabled in. What the
/// points are is the kind's business; the ribbon's shape, width and colour along it are shared.
///
/// Corner and cap vertices are kept for the settings' sake: the ribbon joins its segments with mitred corners and ends
/// square.
class StripRenderer : public Renderer {
  ENGINE_OBJECT(StripRenderer, Renderer);

 public:
  Mesh* GetMesh() override;
  const Matrix4x4& MeshToWorld() const override;

  LineAlignment alignment = LineAlignment::View;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  int32_t numCornerVertices = 0;
  int32_t numCapVertices = 0;
  float widthMultiplier = 1;
  /// Along the strip, 0 at its start. Without keys the width is the kind's own.
  AnimationCurve widthCurve;
  /// Along the strip. Without keys the colour is the kind's own.
  Gradient colorGradient;
  float shadowBias = 0;
  bool generateLightingData = false;

  void Describe(Fields& f) override;

  /// Rebuilds every enabled strip; the frame does it after the late updates.
  static void UpdateAll();

 protected:
  struct Point {
    Vector3 position;
    /// 0 at the start of the strip, 1 at its end.
    float along = 0;
  };

  StripRenderer();
  /// Refreshes the points, in the space that PointsInWorld says.
  virtual void CollectPoints(std::vector<Point>& points) = 0;
  virtual bool PointsInWorld() const = 0;
  virtual bool IsLoop() const { return false; }
  /// Used when the curve and the gradient have no keys.
  virtual float OwnWidth(float /*along*/) const { return 1; }
  virtual Color OwnColor(float /*along*/) const { return Color::White(); }

  /// Where a ribbon that faces the view is seen from: a point, or a direction for an orthographic view.
  struct Viewer {
    Vector3 position;
    /// Toward the viewer, when it is a direction.
    Vector3 direction;
    bool isDirection = false;
  };
  /// Builds the ribbon now.
  void Rebuild(const Viewer& viewer);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<Point> points_;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Color32> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> indices_;
  Ref<Mesh> mesh_;
  size_t enabledIndex_ = 0;
};

}  // namespace Engine
