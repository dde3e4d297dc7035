/*
 * Exposes the material manager, the shared material lookup and scene loading to scripts, and
 * registers the stored types of this area. The Bind functions add names to the module they are
 * given, while RegisterScenePoolTypes needs no script module: it fills the table of stored types
 * and sets one section reader. No material or scene is loaded here; the bound functions do their
 * work when a script calls them.
 */
#include "pools/scene/scene_pool_bindings.h"

#include "loading/tables/init_cfg_bundle.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "pools/materials/material_attach.h"
#include "pools/materials/material_mgr.h"
#include "pools/materials/shader_warmup.h"
#include "pools/meshes/mesh_attach.h"
#include "pools/meshes/shape_mesh_attach.h"
#include "pools/scene/authoring_types.h"
#include "pools/scene/scene_loads.h"

namespace Quorvel {
namespace {

// Turns a null pointer into an empty optional and otherwise copies what it points to, so the
// script gets a value or nil and never the pointer.
std::optional<MaterialMgr::Materials> OrNil(const MaterialMgr::Materials* materials) {
  return materials ? std::optional(*materials) : std::nullopt;
}

}  // namespace

void BindMaterials(ScriptModule& globals) {
  globals.Module("Engine").Class<ShaderVariantCollection>("ShaderVariantCollection");
  // A listed class, so a global under its short name, and the function's own home under its module.
  for (const std::string_view name : {"MaterialDatas", "Quorvel.WebGL.MaterialDatas"}) {
    globals.Module(name).Function("GetMiscSharedMaterial", &MaterialDatas::GetMiscSharedMaterial);
  }

  // The manager is fetched when a script reads the property, not while binding, and the script
  // gets a pointer to the one instance, not a copy.
  globals.Module("Singleton_MaterialMgr").StaticProperty("Instance", [] {
    return Borrowed<MaterialMgr>{&MaterialMgr::Instance()};
  });
  globals.Class<MaterialMgr>("MaterialMgr")
      .Singleton()
      .Method("GetClonedMaterials", &MaterialMgr::GetClonedMaterials)
      .Method("GetClonedMaterial", &MaterialMgr::GetClonedMaterial)
      .Method("GetSharedKeywordClonedMaterials", &MaterialMgr::GetSharedKeywordClonedMaterials)
      .Method("GetSharedKeywordClonedMaterial", &MaterialMgr::GetSharedKeywordClonedMaterial)
      .Method("TryGetClonedMaterials",
              [](MaterialMgr& self, Renderer* renderer) { return OrNil(self.TryGetClonedMaterials(renderer)); })
      .Method("TryGetSharedMaterials",
              [](MaterialMgr& self, Renderer* renderer) { return OrNil(self.TryGetSharedMaterials(renderer)); })
      .Method("ResumeSharedMaterials", &MaterialMgr::ResumeSharedMaterials)
      .Method("TryAddSharedMaterial", &MaterialMgr::TryAddSharedMaterial)
      .Method("TryRemoveSharedMaterial", &MaterialMgr::TryRemoveSharedMaterial)
      .Method("Update", &MaterialMgr::Update)
      .Method("OnGameStop", &MaterialMgr::OnGameStop);
}

void BindSceneLoads(ScriptModule& globals) {
  // Only the request is bound; Initialize, Update and OnGameStop are not, so this module gives
  // scripts no hold on the service's life.
  globals.Module("SceneLoads").Function("LoadScene", &SceneLoads::LoadScene);
}

void RegisterScenePoolTypes() {
  StoredTypes::Add<MaterialAttach, MeshAttach, ShapeMeshAttach, ShaderVariantCollection, ShaderWarmupSetting>();
  StoredTypes::Add<WebGLXinshouAssets, WebGLAliasAtlasData, MaterialDatasSetting, AnimatorBoneOptimizer>();
  // The reader has to be in place before the bundle's MaterialDatas section is read.
  WebGLInitCfgLzmaBundle::SetSectionReader(WebGLInitCfgLzmaBundle::SerializeID::MaterialDatas,
                                           MaterialDatas::ReadDataInBuffer);
}

}  // namespace Quorvel
