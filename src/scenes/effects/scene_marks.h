#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/behaviour.h"
#include "render/core/settings/pipeline_resources.h"
#include "velmora/core/asset_id.h"

namespace Quorvel {

/// The game's names of rendering layers, from slot 15 on; the slots before are the pipeline's own.
class QZPipelineResources final : public BasePipelineResources {
  ENGINE_OBJECT(QZPipelineResources, BasePipelineResources);

 public:
  static constexpr size_t kFirstSlot = 15;

  void GetRenderingLayerMaskNames(std::span<std::string> names) const override;
  void Describe(Fields& f) override;

  std::vector<std::string> renderingLayerMaskNames;
};

/// Biases the mipmaps of its textures while it is enabled.
class MipmapControl final : public Behaviour {
  ENGINE_OBJECT(MipmapControl, Behaviour);

 public:
  void Describe(Fields& f) override;

  float mipMapBias = -1;
  std::vector<Ref<Texture>> textures;

 protected:
  void OnEnable() override { SetBias(mipMapBias); }
  void OnDisable() override { SetBias(0); }

 private:
  void SetBias(float bias);
};

/// Which renderers an occlusion pass draws with which material. It only carries the data.
class OcclusionObject final : public Component {
  ENGINE_OBJECT(OcclusionObject, Component);

 public:
  struct OcclusionItme {
    Ref<Object> renderer;
    Ref<Material> occlusionMaterial;
  };

  const std::vector<OcclusionItme>& Items() const { return items; }
  void Describe(Fields& f) override;

  std::vector<OcclusionItme> items;
};

/// Names the detail scene of a map and tells, when made, whether it is there. It loads nothing.
class SceneDetails final : public Component {
  ENGINE_OBJECT(SceneDetails, Component);

 public:
  void LoadScene(const Velmora::AssetID& asset);
  /// Whether the scene that `detailScene` names is loaded; logged too.
  bool IsLoaded(const Velmora::AssetID& asset) const;
  void Describe(Fields& f) override;

  Velmora::AssetID detailScene;

 protected:
  void OnCreate() override { LoadScene(detailScene); }
};

// Marks of the objects of the terrain kit; they do nothing.
class TerrainKitBillBObjSC final : public Component {
  ENGINE_OBJECT(TerrainKitBillBObjSC, Component);

 public:
  void Describe(Fields& f) override;

  Ref<Renderer> Render;
  Ref<Transform> Transf;
};
class TerrainKitPartSC final : public Component {
  ENGINE_OBJECT(TerrainKitPartSC, Component);

 public:
  void Describe(Fields&) override {}
};
class TerrainKitPlantObjSC final : public Component {
  ENGINE_OBJECT(TerrainKitPlantObjSC, Component);

 public:
  void Describe(Fields&) override {}
};

}  // namespace Quorvel
