/*
 * Registers one set of script methods on whichever actor render class is passed as T. Many entries
 * point straight at ActorRenderCore members, while Clear and the animator calls are taken from T,
 * which must therefore have them. ChangeRenderMaterial and FindNode each put two forms under one
 * script name; the casts pick the C++ overload, which the bare name would leave ambiguous.
 */
#pragma once

#include <vector>

#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "render/actors/actor_render_core.h"

namespace Quorvel {

/// The script members that the classic and the entity actor render share, on either's class.
template <class T>
void BindActorRenderCore(ScriptClass<T>& c) {
  using Core = ActorRenderCore;
  c.Method("GetRenderers",
           [](T& self) {
             // The span is a view into a list that the actor caches and clears in ResetState.
             // Copying it into a vector of references gives the script a list that does not depend
             // on that storage.
             const auto renderers = self.GetRenderers();
             return std::vector<Ref<Renderer>>(renderers.begin(), renderers.end());
           })
      .Method("GetMeshRenderers",
              [](T& self) {
                // Copied for the same reason as GetRenderers; the list holds just the items whose
                // renderer casts to MeshRenderer.
                const auto renderers = self.GetMeshRenderers();
                return std::vector<Ref<MeshRenderer>>(renderers.begin(), renderers.end());
              })
      .Method("GetSkinnedMeshRenderers",
              [](T& self) {
                // Again a copy of a cached, filtered list, here of the skinned renderers, so its
                // positions need not match those of GetRenderers.
                const auto renderers = self.GetSkinnedMeshRenderers();
                return std::vector<Ref<SkinnedMeshRenderer>>(renderers.begin(), renderers.end());
              })
      .Method("AddOcclusion", &Core::AddOcclusion)
      .Method("RemoveOcclusion", &Core::RemoveOcclusion)
      .Method("SetIsUseLODCulling", &Core::SetIsUseLODCulling)
      .Method("SetUseMeshLODLevel", &Core::SetUseMeshLODLevel)
      .Method("SetUseMaterialLODLevel", &Core::SetUseMaterialLODLevel)
      .Method("SetMaterialQuality", &Core::SetMaterialQuality)
      .Method("SetPostEffect", &Core::SetPostEffect)
      .Method("SetIsGray", &Core::SetIsGray)
      .Method("SetIsMultiColor", &Core::SetIsMultiColor)
      .Method("SetIsCastShadow", &Core::SetIsCastShadow)
      .Method("SetSkinQuality", &Core::SetSkinQuality)
      .Method("SetIsDisableAllAttachEffects", &Core::SetIsDisableAllAttachEffects)
      .Method("UpdateAttachVisibility", &Core::UpdateAttachVisibility)
      .Method("SetMainTexture", &Core::SetMainTexture)
      .Method("ResetMainTexture", &Core::ResetMainTexture)
      .Method("StopAllRenderEffects", &Core::StopAllRenderEffects)
      .Method("PlayDissolveEffect", &Core::PlayDissolveEffect)
      .Method("PlayFadeEffect", &Core::PlayFadeEffect)
      .Method("PlayBlinkEffect", &Core::PlayBlinkEffect)
      .Method("ChangeRenderMaterial",
              static_cast<void (Core::*)(Renderer*, Material*, Material*)>(&Core::ChangeRenderMaterial),
              static_cast<void (Core::*)(Renderer*, int, int)>(&Core::ChangeRenderMaterial))
      .Method("SetIsMainRole", &Core::SetIsMainRole)
      .Method("FindNode", static_cast<SceneObject* (Core::*)(int)>(&Core::FindNode),
              [](T& self, const std::string& name) { return self.FindNode(name); })
      .Method("Clear", &T::Clear)
      .Method("SetAnimatorIsInUI", &T::SetAnimatorIsInUI)
      .Method("SetAnimatorIsAlwaysAnimate", &T::SetAnimatorIsAlwaysAnimate)
      .Method("PreActiveAnimationClip", &T::PreActiveAnimationClip);
}

}  // namespace Quorvel
