/*
 * Holds small components that carry scene data, with a little behaviour in some. The layer names
 * are copied into the upper slots of the caller's span, the mipmap bias is written straight to the
 * textures, and the detail scene is looked up by name and logged. The others only describe their
 * fields.
 */
#include "scenes/effects/scene_marks.h"

#include <filesystem>

#include "platform/assets/fields/fields.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"

namespace Quorvel {

void QZPipelineResources::GetRenderingLayerMaskNames(std::span<std::string> names) const {
  // Adding to i, rather than subtracting from the unsigned size, keeps a span shorter than 15 from
  // wrapping round. A span of 32 takes at most 17 names, in slots 15 to 31; slots without a name
  // keep what they held.
  for (size_t i = 0; i + kFirstSlot < names.size() && i < renderingLayerMaskNames.size(); ++i) {
    names[i + kFirstSlot] = renderingLayerMaskNames[i];
  }
}

void QZPipelineResources::Describe(Fields& f) {
  f.Array("renderingLayerMaskNames", renderingLayerMaskNames, [&](std::string& name) { f.Field({}, name); });
}

void MipmapControl::SetBias(float bias) {
  for (const Ref<Texture>& texture : textures) {
    if (Texture* t = texture.Get()) t->mipMapBias = bias;
  }
}

void MipmapControl::Describe(Fields& f) {
  f.Field("mipMapBias", mipMapBias);
  f.Array("textures", textures, [&](Ref<Texture>& texture) { f.Field({}, texture); });
}

void OcclusionObject::Describe(Fields& f) {
  f.Array("items", items, [&](OcclusionItme& item) {
    f.Record({}, [&] {
      f.Field("renderer", item.renderer);
      f.Field("occlusionMaterial", item.occlusionMaterial);
    });
  });
}

void SceneDetails::LoadScene(const Velmora::AssetID& asset) {
  // The result is dropped: the call is made for the line it logs.
  if (!asset.IsEmpty()) IsLoaded(asset);
}

bool SceneDetails::IsLoaded(const Velmora::AssetID& /*asset*/) const {
  // By the file name of the scene that this component names, whatever it is asked about.
  const std::string name = std::filesystem::path(detailScene.AssetName()).stem().string();
  const bool valid = Scenes::Find(name) != SceneId::None;
  Log::Info("{}, {}", valid, valid);
  return valid;
}

void SceneDetails::Describe(Fields& f) {
  f.Record("detailScene", [&] { detailScene.Describe(f); });
}

void TerrainKitBillBObjSC::Describe(Fields& f) {
  f.Field("Render", Render);
  f.Field("Transf", Transf);
}

}  // namespace Quorvel
