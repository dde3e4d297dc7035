#pragma once

#include "tests/support/content/game_sources.h"

namespace Quorvel {

/// An actor template: a mesh with three levels of detail, a scene and an interface material of the actor shader, and
/// two named seats of the same name. It fades in over two seconds.
inline GameSources ActorSources() {
  return {
      {"content/near/near.mesh.json", R"({"shape": "Sphere"})"},
      {"content/middle/middle.mesh.json", R"({"shape": "Cylinder"})"},
      {"content/far/far.mesh.json", R"({"shape": "Box"})"},
      {"content/skin/skin.png", PngFile(8, 8)},
      {"content/cape/cape.png", PngFile(4, 4)},
      {"content/hero/skin.mat.json", R"({"shader": "Shaders/Quorvel/Actor", "properties": {"_MainTex": "skin.png"}})"},
      {"content/hero/cape.mat.json", R"({"shader": "Shaders/Quorvel/Actor", "properties": {"_MainTex": "cape.png"}})"},
      {"content/hero/hero.entity.json", R"({"components": {"Transform": {}, "MeshFilter": {}, "MeshRenderer": {},
          "MeshAttach": {"lodEnableMethod": "DynamicEnable", "meshs": [{"renderer": ".", "guidStrId": "near.mesh",
            "guidStrIdLod1": "middle.mesh", "guidStrIdLod2": "far.mesh"}]},
          "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "skin.mat"}],
            "materials": [{"materialId": "skin.mat", "isAutoEnable": false},
                          {"materialId": "cape.mat", "isAutoEnable": false}]},
          "ActorRender": {"meshAttach": ".", "materialAttach": ".", "nodeArray": ["Seat", "Seat/Seat"],
            "rendererItems": [{"renderer": ".", "pbrMaterialId": "skin.mat", "uiMaterialId": "cape.mat"}]},
          "AsyncCreatePolicy": {"appearType": "FadeIn", "fadeInTime": 2}},
          "children": [{"name": "Seat", "components": {"Transform": {}},
            "children": [{"name": "Seat", "components": {"Transform": {}}}]}]})"},
  };
}

}  // namespace Quorvel
