#pragma once

#include "platform/graphics/scene/renderer.h"

namespace Engine {

class Sprite;

enum class SpriteDrawMode : uint8_t { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };
enum class SpriteSortPoint : uint8_t { Center, Pivot };

/// Draws a sprite in the scene: a quad around the sprite's pivot, at its pixels per unit. Without a material of its own
/// it is unlit and blended. The tint colours the quad's vertices; a flip mirrors it about the pivot.
///
/// Every draw mode draws the sprite once at its own size: a sliced or tiled sprite needs a size of its own, which
/// nothing here sets. The mask interaction and the sort point are kept for those who read them.
class SpriteRenderer : public Renderer {
  ENGINE_OBJECT(SpriteRenderer, Renderer);

 public:
  Sprite* GetSprite() const;
  void SetSprite(Sprite* sprite);

  Mesh* GetMesh() override;
  void Describe(Fields& f) override;
  /// Unlit and blended, drawn after the opaque queue; shared with other flat renderers of the scene.
  static Material* DefaultMaterial();

  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  SpriteSortPoint spriteSortPoint = SpriteSortPoint::Center;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Rebuild();

  struct Shape {
    Color color;
    bool flipX = false;
    bool flipY = false;
    bool operator==(const Shape&) const = default;
  };

  Ref<Sprite> sprite_;
  Ref<Mesh> quad_;
  Shape built_;
};

}  // namespace Engine
