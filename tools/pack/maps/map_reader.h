#pragma once

#include "scenes/streaming/scene_data.h"
#include "tools/pack/source/json_node.h"

namespace Quorvel::Pack {

class Context;

/// All of a map's file but its walk grid.
RSceneData ReadMap(Context& context, const JsonNode& root, std::string_view sceneName);

}  // namespace Quorvel::Pack
