#pragma once

#include <string_view>

namespace Quorvel {
struct RSceneData;
}

namespace Quorvel::Pack {

class Context;

/// Writes a map also as a classic scene: an engine scene in the bundle "scenes/map/NAME_main", with the map's objects
/// under "Main" and, on "Main", what the classic scene's optimiser needs. It shares the map's meshes and textures.
void AddClassicScene(Context& context, std::string_view file, const RSceneData& data, std::string_view sceneName);

}  // namespace Quorvel::Pack
