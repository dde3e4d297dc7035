/*
 * Gives scripts the minimap camera's current instance, its map texture and the conversions between
 * world positions and minimap coordinates, all under the Velmora module.
 */
#include "platform/graphics/resources/texture.h"
#include "platform/script/script_module.h"
#include "velmora/scene/minimap_camera.h"

namespace Velmora {

void BindMinimapCamera(ScriptModule& globals) {
  globals.Module("Velmora")
      .Class<MinimapCamera>("MinimapCamera")
      .StaticProperty("Instance", &MinimapCamera::Instance)
      .Field("MapTexture", &MinimapCamera::MapTexture)
      .Method("TransformWorldToUV", &MinimapCamera::TransformWorldToUV)
      .Method("TransformUVToWorld", &MinimapCamera::TransformUVToWorld);
}

}  // namespace Velmora
