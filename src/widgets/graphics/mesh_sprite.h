#pragma once

#include "platform/objects/component.h"

namespace Engine {

class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Sprite;

/// Draws a sprite through the mesh renderer on its object, with a mesh of its own that the sprite's picture spans,
/// around the sprite's pivot. All of them share one material of the shader "UI/SpriteMesh".
class MeshSprite final : public Component {
  ENGINE_OBJECT(MeshSprite, Component);

 public:
  static constexpr std::string_view kShader = "UI/SpriteMesh";
  static Material& SharedMaterial();

  Sprite* GetSprite() const;
  /// Shows its texture and builds the mesh again; none clears the renderer's properties.
  void SetSprite(Sprite* sprite);
  Mesh* GetMesh() const;
  void Describe(Fields& f) override;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void SetMainTexture();
  void GenerateFilter();

  Ref<Sprite> sprite_;
  Ref<MeshFilter> meshFilter_;
  Ref<MeshRenderer> meshRenderer_;
  /// Made on the first sprite and refilled for the next, so that no mesh is left behind.
  Ref<Mesh> mesh_;
};

}  // namespace Engine
