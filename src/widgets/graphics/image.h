#pragma once

#include "widgets/graphics/data/layout_source.h"
#include "widgets/graphics/graphic.h"
#include "widgets/mesh/image_mesh.h"

namespace Engine {

/// The classic widget that draws a sprite, or a plain quad while it has none.
class Image : public Graphic, public ILayoutElement {
  ENGINE_OBJECT(Image, Graphic);

 public:
  Sprite* GetSprite() const;
  void SetSprite(Sprite* sprite);
  /// Drawn in place of the sprite while set, for a control's states. Not stored.
  Sprite* OverrideSprite() const;
  void SetOverrideSprite(Sprite* sprite);
  /// The one that is drawn.
  Sprite* ActiveSprite() const;

  ImageType GetImageType() const { return type_; }
  void SetImageType(ImageType type);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { SetShape(preserveAspect_, value); }

  float FillAmount() const { return fill_.amount; }
  void SetFillAmount(float amount) { SetShape(fill_.amount, Math::Clamp01(amount)); }
  FillMethod GetFillMethod() const { return fill_.method; }
  /// A new method starts at origin 0.
  void SetFillMethod(FillMethod method);
  int FillOrigin() const { return fill_.origin; }
  void SetFillOrigin(int origin) { SetShape(fill_.origin, origin); }
  bool FillClockwise() const { return fill_.clockwise; }
  void SetFillClockwise(bool value) { SetShape(fill_.clockwise, value); }

  /// Sprite pixels to a unit at the native size.
  float PixelsPerUnit() const;

  Texture* MainTexture() const override;
  void SetNativeSize() override;
  LayoutRequest GetLayoutRequest(int axis) override;
  void Describe(Fields& f) override;

 protected:
  void OnPopulateMesh(VertexWriter& stream) override;

 private:
  Ref<Sprite> sprite_;
  Ref<Sprite> overrideSprite_;
  ImageType type_ = ImageType::Simple;
  bool preserveAspect_ = false;
  ImageFill fill_;
};

}  // namespace Engine
