/*
 * Binds the actor render component for scripts with the shared core members, Release, OnUpdate and
 * its two attachments. The attachments have getters only, so scripts can read but not assign them
 * here.
 */
#include "render/actors/actor_render_bindings.h"
#include "scene_components/actors/rgui_actor_anim_controller.h"
#include "scene_components/actors/rgui_actor_render.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"
#include "scene_components/scene_component_bindings.h"

namespace Quorvel {

void BindRGUIActorRender(ScriptModule& m) {
  using A = RGUIActorRender;
  auto c = m.Class<A>("RGUIActorRender");
  BindActorRenderCore(c);
  c.Method("Release", &A::Release)
      .Method("OnUpdate", &A::OnUpdate)
      .Property("materialAttach",
                [](A& self) {
                  // GetAttach reports both attachments at once through its parameters. Starting
                  // from null means that one it does not set is returned as null.
                  RGUIMeshAttach* mesh = nullptr;
                  RGUIMaterialAttach* material = nullptr;
                  self.GetAttach(mesh, material);
                  return material;
                })
      .Property("meshAttach", [](A& self) {
        RGUIMeshAttach* mesh = nullptr;
        RGUIMaterialAttach* material = nullptr;
        self.GetAttach(mesh, material);
        return mesh;
      });
}

}  // namespace Quorvel
