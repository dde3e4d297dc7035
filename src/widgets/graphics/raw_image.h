#pragma once

#include "widgets/graphics/graphic.h"

namespace Engine {

/// The classic widget that draws a texture, or a plain quad while it has none.
class RawImage : public Graphic {
  ENGINE_OBJECT(RawImage, Graphic);

 public:
  Texture* GetTexture() const;
  void SetTexture(Texture* texture);
  /// The part of the texture that is shown.
  Rect UVRect() const { return uvRect_; }
  void SetUVRect(Rect rect) { SetShape(uvRect_, rect); }

  Texture* MainTexture() const override;
  void SetNativeSize() override;
  void Describe(Fields& f) override;

 protected:
  void OnPopulateMesh(VertexWriter& stream) override;

 private:
  Ref<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine
