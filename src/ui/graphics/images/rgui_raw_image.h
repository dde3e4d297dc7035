#pragma once

#include "ui/graphics/rgui_graphic.h"
#include "widgets/mesh/circle_mesh.h"

namespace Quorvel {

struct RawImageItem : GraphicItem {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Draws a whole texture into its node's rectangle, and nothing while it has none.
class RGUIRawImage : public RGUIGraphic {
  ENGINE_OBJECT(RGUIRawImage, RGUIGraphic);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  Texture* GetTexture() const;
  void SetTexture(Texture* value);

  Material* GetMaterial() const override { return GetPictureMaterial(); }
  void SetNativeSize() override;
  void ReadInPool(int index) override { ReadGraphic(Record<RawImageItem>(index)); }

 protected:
  virtual void WriteMesh(VertexWriter& stream) const;

 private:
  bool UpdateMesh() final;
};

struct CircleRawImageItem : RawImageItem {
  CircleFan fan;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// A raw image cut to a disc, or to a sector of one.
class RGUICircleRawImage final : public RGUIRawImage {
  ENGINE_OBJECT(RGUICircleRawImage, RGUIRawImage);

 public:
  CircleFan Fan() const { return fan_; }

  void Release() override;
  void ReadInPool(int index) override;

 private:
  void WriteMesh(VertexWriter& stream) const override;

  CircleFan fan_{0, 0};
};

}  // namespace Quorvel
