/*
 * Mesh effects that add offset copies of a graphic's quads, configured by one shared style value.
 */
#pragma once

#include "widgets/graphics/graphic.h"
#include "widgets/mesh/mesh_effects.h"

namespace Engine {

/// Draws a copy of the classic graphic beside it underneath that graphic.
class Shadow : public BaseMeshEffect {
  ENGINE_OBJECT(Shadow, BaseMeshEffect);

 public:
  void SetStyle(const ShadowStyle& value);
  Color EffectColor() const { return style.effectColor; }
  // Each setter rebuilds the whole style around the one new value, so every change passes the
  // comparison in SetStyle.
  void SetEffectColor(Color value) { SetStyle({value, style.effectDistance, style.useGraphicAlpha}); }
  Vector2 EffectDistance() const { return style.effectDistance; }
  void SetEffectDistance(Vector2 value) { SetStyle({style.effectColor, value, style.useGraphicAlpha}); }

  void ModifyMesh(VertexWriter& stream) override { AddShadow(stream, style); }
  void Describe(Fields& f) override;

 protected:
  ShadowStyle style;
};

/// Four such copies.
class Outline final : public Shadow {
  ENGINE_OBJECT(Outline, Shadow);

 public:
  // The style and its setters are inherited; only the mesh step differs.
  void ModifyMesh(VertexWriter& stream) override { AddOutline(stream, style); }
};

}  // namespace Engine
