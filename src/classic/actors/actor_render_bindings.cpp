#include "render/actors/actor_render_bindings.h"
#include "classic/actors/actor_anim_controller.h"
#include "classic/actors/actor_fadeout.h"
#include "classic/actors/actor_render.h"
#include "classic/attachments/game_object_attach.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/mesh_attach.h"

namespace Quorvel {

void BindActorRender(ScriptModule& globals) {
  using A = ActorRender;
  auto c = globals.Class<A>("ActorRender");
  BindActorRenderCore(c);
  c.Method("GetAllAttachEffects",
           [](A& self) {
             const auto attachments = self.GetAllAttachEffects();
             return std::vector<Ref<GameObjectAttach>>(attachments.begin(), attachments.end());
           })
      .Method("TryGetBonesNameList", [](A& self) { return self.TryGetBonesNameList(); })
      .Method("GetGameObject", [](A& self) { return self.GetGameObject(); })
      .Field("materialAttach", &A::materialAttach)
      .Field("meshAttach", &A::meshAttach);
  globals.Class<ActorFadeout>("ActorFadeout")
      .Method("Fadeout", &ActorFadeout::Fadeout)
      .Method("Fadein", &ActorFadeout::Fadein)
      .Method("GetListSize", &ActorFadeout::GetListSize);
}

}  // namespace Quorvel
