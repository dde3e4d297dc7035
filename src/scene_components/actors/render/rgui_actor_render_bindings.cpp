/*
 * Exposes the actor render component and its render items to scripts. The members shared with
 * other actor renders are bound first by BindActorRenderCore, and the ones particular to this
 * class are chained onto the same class object. The mesh and material attachments are read through
 * GetAttach and written through their own setters, while the link ids go through accessor pairs.
 */
#include "render/actors/actor_render_bindings.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"
#include "scene_components/scene_component_bindings.h"

namespace Quorvel {

void BindRGUIActorRender(ScriptModule& m) {
  using A = RGUIActorRender;
  auto c = m.Class<A>("RGUIActorRender");
  BindActorRenderCore(c);
  // render:GetAttach() gives the mesh and the material attachment. The record's fields and the lists are copies:
  // render.renderList = list replaces the render items, and render.nodeArray the named nodes.
  c.Method("Release", &A::Release)
      .Method("OnUpdate", &A::OnUpdate)
      .Method("SetForceRenderingOffInAnim", &ActorRenderCore::SetForceRenderingOffInAnim)
      .Method("GetBoundExtents", &ActorRenderCore::GetBoundExtents)
      .Property("actorAnimController", [](A& self) { return self.actorAnimController(); })
      .Property("materialQuality", [](A& self) { return self.materialQuality; })
      .Method("GetAttach",
              [](const A& self) {
                // GetAttach fills both pointers through its parameters. They start as null, so a
                // side it leaves unset reaches the script as null and not as a stray address. The
                // mesh comes first in the result, then the material.
                RGUIMeshAttach* mesh = nullptr;
                RGUIMaterialAttach* material = nullptr;
                self.GetAttach(mesh, material);
                return std::tuple(mesh, material);
              })
      .Property(
          "materialAttach",
          [](const A& self) {
            // GetAttach has no form for one side alone, so the mesh is fetched too and dropped.
            RGUIMeshAttach* mesh = nullptr;
            RGUIMaterialAttach* material = nullptr;
            self.GetAttach(mesh, material);
            return material;
          },
          &A::SetMaterialAttach)
      .Property(
          "meshAttach",
          [](const A& self) {
            RGUIMeshAttach* mesh = nullptr;
            RGUIMaterialAttach* material = nullptr;
            self.GetAttach(mesh, material);
            return mesh;
          },
          &A::SetMeshAttach)
      .Property("meshAttachLinkId", &A::MeshAttachLinkId, &A::SetMeshAttachLinkId)
      .Property("materialAttachLinkId", &A::MaterialAttachLinkId, &A::SetMaterialAttachLinkId)
      .Property(
          "nodeArrayLinkIds",
          [](const A& self) {
            // A span only views ids that are stored elsewhere. Copying them into a vector gives
            // the script a list of its own, which stays valid when the component's links change.
            const std::span<const LinkId> links = self.NodeArrayLinkIds();
            return std::vector<LinkId>(links.begin(), links.end());
          },
          &A::SetNodeArrayLinkIds)
      .Field("renderList", &A::renderList)
      .Field("nodeArray", &A::nodeArray);
  // One of an actor's renderers with its two materials and their table ids.
  m.Class<RenderItem>("RenderItem")
      .Constructor([] { return RenderItem{}; })
      .Field("renderer", &RenderItem::renderer)
      .Field("pbrMaterial", &RenderItem::pbrMaterial)
      .Field("pbrMaterialId", &RenderItem::pbrMaterialId)
      .Field("uiMaterial", &RenderItem::uiMaterial)
      .Field("uiMaterialId", &RenderItem::uiMaterialId);
}

}  // namespace Quorvel
