/*
 * Gives each supported kind of renderer its mesh and names the assets that a template needs.
 * MeshAttachLogic decides when a mesh is loaded or dropped, and calls back into ApplyMesh with the
 * mesh, or with null to show none.
 */
#include "pools/meshes/mesh_attach.h"

#include "loading/tables/database.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/particles/particle_system_renderer.h"
#include "platform/physics/mesh_collider.h"

namespace Quorvel {

void MeshAttach::Describe(Fields& f) {
  f.Field("meshs", meshs);
  f.Enum("lodEnableMethod", lodEnableMethod,
         {"AutoEnableLevel0", "AutoEnableLevel1", "DynamicEnable", "AutoEnableLevel2"});
  f.Enum("loadPriority", loadPriority,
         {"Steal", "AttachEffect", "SceneLow", "Low", "SceneActorLow", "SceneActorNormal", "Normal",
          "ActorAnimationClip", "SceneActorHigh", "UISprite", "UIRawImage", "High", "RenderSync", "UIRenderSync",
          "Sync", "LogicSync", "WxSync"});
  f.Enum("memoryTag", memoryTag,
         {"Defualt", "SceneTexture", "SceneMesh", "ActorTexture", "ActorMesh", "UIRawImage", "UIIconSpriteAtlas"});
}

void MeshAttach::GetAttachABNames(std::set<std::string>& bundleNames) const {
  for (const MeshItem& item : meshs) {
    // Ids without a path are skipped, and the set merges meshes that share a bundle.
    if (const auto path = WebGLDatabase::GuidToPath(item.guidStrId)) bundleNames.emplace(path->bundleName);
  }
}

void MeshAttach::ListKeptAssets(std::vector<int32_t>& guidStrIds) const {
  // The reduced meshes are left out here too. Ids are not merged: two renderers with one mesh give
  // it twice.
  for (const MeshItem& item : meshs) guidStrIds.push_back(item.guidStrId);
}

void MeshAttach::ApplyMesh(Renderer& renderer, Mesh* mesh) {
  if (auto* skinned = Cast<SkinnedMeshRenderer>(&renderer)) {
    skinned->sharedMesh = mesh;
    return;
  }
  // That kind exactly: a kind made from it draws something else.
  if (&renderer.GetType() == &ParticleSystemRenderer::kType) {
    static_cast<ParticleSystemRenderer&>(renderer).mesh = mesh;
    return;
  }
  // What is left must be a MeshRenderer, whose mesh is set on the MeshFilter beside it. Anything
  // else is logged and left as it was.
  if (!renderer.IsA(MeshRenderer::kType)) {
    return Log::Error("[MeshAttach] TryGetMesh, 不支持的Renderer类似应该在脚本生成时剔除, {}, {}", Name(),
                      renderer.Name());
  }
  // A collider beside it takes the same shape, so that what is hit is what is drawn.
  SceneObject& object = renderer.GetObject();
  if (auto* filter = object.GetComponent<MeshFilter>()) filter->sharedMesh = mesh;
  if (auto* collider = object.GetComponent<MeshCollider>()) collider->sharedMesh = mesh;
}

}  // namespace Quorvel
