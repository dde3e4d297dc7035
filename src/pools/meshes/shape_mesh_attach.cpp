/*
 * Describes the component's stored data: the list of particle systems with their mesh ids, and the
 * load priority as one of the names below.
 */
#include "pools/meshes/shape_mesh_attach.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void ShapeMeshAttach::Describe(Fields& f) {
  f.Field("meshs", meshs);
  f.Enum("loadPriority", loadPriority,
         {"Steal", "AttachEffect", "SceneLow", "Low", "SceneActorLow", "SceneActorNormal", "Normal",
          "ActorAnimationClip", "SceneActorHigh", "UISprite", "UIRawImage", "High", "RenderSync", "UIRenderSync",
          "Sync", "LogicSync", "WxSync"});
}

}  // namespace Quorvel
