#pragma once

#include "widgets/graphics/graphic.h"
#include "widgets/mesh/mesh_effects.h"

namespace Engine {

/// A drop shadow for the emoji text on its object that leaves the emoji without one. Without an emoji text it does
/// nothing.
class EmojiTextShadow final : public BaseMeshEffect {
  ENGINE_OBJECT(EmojiTextShadow, BaseMeshEffect);

 public:
  /// Each component is kept within 600 of zero.
  static constexpr float kFarthest = 600;

  Color EffectColor() const { return style_.effectColor; }
  void SetEffectColor(Color value);
  Vector2 EffectDistance() const { return style_.effectDistance; }
  void SetEffectDistance(Vector2 value);
  bool UseGraphicAlpha() const { return style_.useGraphicAlpha; }
  void SetUseGraphicAlpha(bool value);

  void ModifyMesh(VertexWriter& stream) override;
  void Describe(Fields& f) override;

 private:
  ShadowStyle style_;
};

}  // namespace Engine
