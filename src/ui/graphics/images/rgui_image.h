#pragma once

#include "ui/graphics/rgui_graphic.h"
#include "widgets/mesh/circle_mesh.h"
#include "widgets/mesh/image_mesh.h"

namespace Engine {
class Image;
}

namespace Quorvel {

/// What an image is set up with besides its graphic's settings. The record and the component hold the same struct, so
/// a read is one copy.
struct ImageSettings {
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  /// A record holds its method and amount; the rest keeps its defaults.
  ImageFill fill;
};

/// It holds no sprite: an attachment or a script brings that.
struct ImageItem : GraphicItem, ImageSettings {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
  void ApplyImageTo(Image& image, ClassicNode& node) const;

 protected:
  /// The fields that images and circle images begin with.
  void DescribeStart(RecordFields& f);
};

/// Draws a sprite into its node's rectangle, or a plain quad while it has none.
class RGUIImage : public RGUIGraphic, private ImageSettings {
  ENGINE_OBJECT(RGUIImage, RGUIGraphic);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  Sprite* GetSprite() const;
  void SetSprite(Sprite* value);

  ImageType GetImageType() const { return type; }
  float FillAmount() const { return fill.amount; }
  void SetFillAmount(float value);
  FillMethod GetFillMethod() const { return fill.method; }
  void SetFillMethod(FillMethod value);

  /// Sprite pixels to a unit at the native size.
  float GetPixelsPerUnit();

  Material* GetMaterial() const override { return GetPictureMaterial(); }
  void SetNativeSize() override;
  LayoutRequest GetLayoutElementSize(int axis) override;
  void Release() override;
  void ReadInPool(int index) override { ReadImage(Record<ImageItem>(index)); }

 protected:
  void ReadImage(const ImageItem& item);
  virtual void WriteMesh(VertexWriter& stream) const;

 private:
  bool UpdateMesh() final;
  bool MeshStaysInRect() const final { return true; }
  void UpdateMaterial() final;

  Ref<Sprite> sprite_;
  float cachedReferencePixelsPerUnit_ = RGUICore::pixelPixelsPerUnit;
};

struct CircleImageItem : ImageItem {
  CircleFan fan;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// An image cut to a disc, or to a sector of one. Its type and fill settings do not shape it.
class RGUICircleImage final : public RGUIImage {
  ENGINE_OBJECT(RGUICircleImage, RGUIImage);

 public:
  CircleFan Fan() const { return fan_; }

  void Release() override;
  void ReadInPool(int index) override;

 private:
  void WriteMesh(VertexWriter& stream) const override;

  CircleFan fan_{0, 0};
};

}  // namespace Quorvel
