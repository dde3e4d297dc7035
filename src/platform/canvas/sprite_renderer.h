#pragma once

#include "platform/graphics/scene/renderer.h"

namespace Engine {

class Sprite;

/// Draws a sprite in the scene: a quad around the sprite's pivot, at its pixels per unit. Without a material of its own
/// it is unlit and blended.
class SpriteRenderer : public Renderer {
  ENGINE_OBJECT(SpriteRenderer, Renderer);

 public:
  Sprite* GetSprite() const;
  void SetSprite(Sprite* sprite);

  Mesh* GetMesh() override;
  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Rebuild();

  Ref<Sprite> sprite_;
  Ref<Mesh> quad_;
};

}  // namespace Engine
