#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/graphics/resources/material.h"

namespace Quorvel {

/// A set of default materials and shaders. The base has none.
class BasePipelineResources : public Asset {
  ENGINE_OBJECT(BasePipelineResources, Asset);

 public:
  virtual Material* DefaultMaterial() const { return nullptr; }
  virtual Material* DefaultParticleMaterial() const { return nullptr; }
  virtual Material* DefaultTerrainMaterial() const { return nullptr; }
  virtual Material* DefaultUIMaterial() const { return nullptr; }
  virtual Shader* DefaultShader() const { return nullptr; }
  virtual Shader* TerrainDetailGrassShader() const { return nullptr; }
  /// Writes the names that it knows into their slots.
  virtual void GetRenderingLayerMaskNames(std::span<std::string> /*names*/) const {}
};

/// The materials and shaders that the pipeline itself draws with.
class PipelineResources : public BasePipelineResources {
  ENGINE_OBJECT(PipelineResources, BasePipelineResources);

 public:
  Material* DefaultMaterial() const override { return defaultMaterials.pbrLit.Get(); }
  Material* DefaultParticleMaterial() const override { return defaultMaterials.particle.Get(); }
  Material* DefaultTerrainMaterial() const override { return defaultMaterials.terrainPbrLit.Get(); }
  Material* DefaultUIMaterial() const override { return defaultMaterials.uiDefault.Get(); }
  Shader* DefaultShader() const override { return builtinShaders.pbrLit.Get(); }
  Shader* TerrainDetailGrassShader() const override { return terrainShaders.grass.Get(); }
  void GetRenderingLayerMaskNames(std::span<std::string> names) const override;

  /// Gives each empty slot that the pipeline needs the client's own shader, so a game names only what it replaces.
  void UseBuiltInsWhereEmpty();

  void Describe(Fields& f) override;

  struct {
    Ref<Material> pbrLit, phongLit, particle, terrainPbrLit, uiDefault;
  } defaultMaterials;
  struct {
    Ref<Material> blur, lensFlare, ssao;
  } featureMaterials;
  struct {
    Ref<Shader> bloom, depthOfField, colorLut, uber, ambientOcclusion;
  } postShaders;
  struct {
    Ref<Shader> pbrLit, phongLit, blit, blendBlit, finalBlit, copyDepth, copyDepthCS;
  } builtinShaders;
  struct {
    Ref<Shader> grass;
  } terrainShaders;
  std::vector<std::string> renderingLayerMaskNames;

 private:
  void OnDestroy() override;

  std::vector<Ref<Material>> madeMaterials_;
};

}  // namespace Quorvel
