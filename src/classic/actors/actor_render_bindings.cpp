/*
 * Registers ActorRender as a script class and lets BindActorRenderCore fill it in.
 */
#include "render/actors/actor_render_bindings.h"
#include "classic/actors/actor_render.h"

namespace Quorvel {

void BindActorRender(ScriptModule& globals) {
  auto c = globals.Class<ActorRender>("ActorRender");
  BindActorRenderCore(c);
}

}  // namespace Quorvel
