#pragma once

#include "platform/math/color.h"
#include "platform/objects/component.h"
#include "render/features/feature.h"

namespace Engine {
class Material;
class Mesh;
class Shader;
class Texture;
}  // namespace Engine

namespace Quorvel {

/// A textured mesh that the pipeline draws in place of the sky.
class SkyDome : public ISkybox {
 public:
  /// Draws nothing, and says false, while it lacks mesh, texture or material.
  bool Draw(PipelineContext& context) override;

 protected:
  /// Gives the mesh bounds that nothing culls.
  void SetMesh(Mesh* mesh);
  void SetTexture(Texture* texture);
  void BecomeSky();
  /// Leaves another dome that has taken over alone.
  void StopBeingSky();

  Ref<Mesh> mesh_;
  Ref<Texture> texture_;
  /// Its own.
  Ref<Material> material_;
};

/// The dome of a streamed map. It takes the sky over once it has both mesh and texture.
class RBackgroundDome final : public SkyDome {
 public:
  /// The material that it draws a copy of.
  static constexpr std::string_view kMaterialBundle = "misc/material";
  static constexpr std::string_view kMaterialName = "skybox.mat";

  void Initialize(Vector4 mainTextureScaleOffset);
  /// It stays the sky, and an empty one, until another dome takes over.
  void Release();
  void ChangeMesh(Mesh* mesh);
  void ChangeTexture(Texture* texture);

 private:
  void TrySetOverrideSkybox();
};

/// The dome of a scene file. It is the sky while it is enabled.
class BackgroundDome final : public Component, public SkyDome {
  ENGINE_OBJECT(BackgroundDome, Component);

 public:
  void ChangeMesh(Mesh* mesh) { SetMesh(mesh); }
  void ChangeTexture(Texture* texture);
  Material* GetMaterial();

  /// These two only choose CurTexture, which nothing draws.
  void ChangeSceneAtmosphere(Color fogColor, float fogStatDis, float fogEndDis, bool isChangeSky);
  void RecoverSceneAtmosphere();
  Texture* CurTexture() const;

  void Describe(Fields& f) override;

  /// The object whose mesh it takes, if it has none.
  Ref<SceneObject> skyDome;
  /// The built-in dome shader, if null.
  Ref<Shader> shader;
  Vector4 MainTexST{1, 1, 0, 0};
  Ref<Texture> preTexture;

 private:
  void OnCreate() override { showTexture_ = texture_; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Ref<Texture> showTexture_;
  Ref<Texture> curTexture_;
};

}  // namespace Quorvel
