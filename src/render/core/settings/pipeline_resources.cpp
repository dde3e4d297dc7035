/*
 * Supplies the pipeline's own materials and shaders and fills the empty slots it needs. Shaders
 * are looked up by name, while materials are newly made and recorded in madeMaterials_, so that
 * OnDestroy destroys those and not the ones a game has assigned.
 */
#include "render/core/settings/pipeline_resources.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void PipelineResources::GetRenderingLayerMaskNames(std::span<std::string> names) const {
  // Copies as many names as both sides have room for. With 32 slots, 40 names give the first 32,
  // and 3 names leave slots 3 to 31 as they were.
  std::copy_n(renderingLayerMaskNames.begin(), std::min(names.size(), renderingLayerMaskNames.size()), names.begin());
}

// The pipeline asset calls this on every GetSetting. Filled slots are skipped, so a repeated call
// makes no further materials, and a slot emptied in between is filled again. Slots not listed
// here, such as phongLit or depthOfField, may stay empty.
void PipelineResources::UseBuiltInsWhereEmpty() {
  const auto fill = [](Ref<Shader>& slot, std::string_view name) {
    if (!slot) slot = Shader::Find(name);
  };
  fill(builtinShaders.pbrLit, "Quorvel/Lit");
  fill(builtinShaders.blit, "Hidden/Blit");
  fill(builtinShaders.finalBlit, "Hidden/FinalBlit");
  fill(builtinShaders.copyDepth, "Hidden/CopyDepth");
  fill(builtinShaders.copyDepthCS, "Hidden/CopyDepthCompute");
  fill(postShaders.bloom, "Hidden/Bloom");
  fill(postShaders.uber, "Hidden/Uber");

  const auto make = [this](Ref<Material>& slot, std::string_view shaderName) {
    if (!slot) madeMaterials_.push_back(slot = New<Material>(Shader::Find(shaderName)));
  };
  make(featureMaterials.blur, "Hidden/Blur");
  make(featureMaterials.ssao, "Hidden/SSAO");
}

void PipelineResources::OnDestroy() {
  // Works from the record and not from the slots, so a made material is destroyed even if its slot
  // was given another one later.
  for (const Ref<Material> material : madeMaterials_) DestroyImmediate(material);
}

void PipelineResources::Describe(Fields& f) {
  // These groups are unnamed structs without a Describe of their own, so each is written out in
  // place as a record.
  f.Record("defaultMaterials", [&] {
    f.Field("pbrLit", defaultMaterials.pbrLit);
    f.Field("phongLit", defaultMaterials.phongLit);
    f.Field("particle", defaultMaterials.particle);
    f.Field("terrainPbrLit", defaultMaterials.terrainPbrLit);
    f.Field("uiDefault", defaultMaterials.uiDefault);
  });
  f.Record("featureMaterials", [&] {
    f.Field("blur", featureMaterials.blur);
    f.Field("lensFlare", featureMaterials.lensFlare);
    f.Field("ssao", featureMaterials.ssao);
  });
  f.Record("postShaders", [&] {
    f.Field("bloom", postShaders.bloom);
    f.Field("depthOfField", postShaders.depthOfField);
    f.Field("colorLut", postShaders.colorLut);
    f.Field("uber", postShaders.uber);
    f.Field("ambientOcclusion", postShaders.ambientOcclusion);
  });
  f.Record("builtinShaders", [&] {
    f.Field("pbrLit", builtinShaders.pbrLit);
    f.Field("phongLit", builtinShaders.phongLit);
    f.Field("blit", builtinShaders.blit);
    f.Field("blendBlit", builtinShaders.blendBlit);
    f.Field("finalBlit", builtinShaders.finalBlit);
    f.Field("copyDepth", builtinShaders.copyDepth);
    f.Field("copyDepthCS", builtinShaders.copyDepthCS);
  });
  f.Record("terrainShaders", [&] { f.Field("grass", terrainShaders.grass); });
  f.Field("renderingLayerMaskNames", renderingLayerMaskNames);
}

}  // namespace Quorvel
