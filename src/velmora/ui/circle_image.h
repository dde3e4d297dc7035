#pragma once

#include "widgets/graphics/image.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/mesh/circle_mesh.h"

namespace Velmora {

/// An image drawn as a disc, or a sector of one, around its pivot: for round portraits and radial progress.
class CircleImage : public Image {
  ENGINE_OBJECT(CircleImage, Image);

 public:
  int SegmentCount() const { return fan_.segmentCount; }
  void SetSegmentCount(int count);
  int FillPercent() const { return fan_.fillPercent; }
  void SetFan(CircleFan fan);

  void Describe(Fields& f) override;

 protected:
  void OnPopulateMesh(VertexWriter& stream) override;

 private:
  CircleFan fan_;
};

/// A raw image drawn as a disc; the picture spans the rectangle, whatever its own texture rectangle.
class CircleRawImage : public RawImage {
  ENGINE_OBJECT(CircleRawImage, RawImage);

 public:
  int SegmentCount() const { return fan_.segmentCount; }
  void SetSegmentCount(int count);
  int FillPercent() const { return fan_.fillPercent; }
  void SetFan(CircleFan fan);

  void Describe(Fields& f) override;

 protected:
  void OnPopulateMesh(VertexWriter& stream) override;

 private:
  CircleFan fan_;
};

}  // namespace Velmora
