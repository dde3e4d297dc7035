#pragma once

// Streamed maps. docs/content.md describes the source form.

namespace Quorvel::Pack {

class Context;
struct SourceAsset;

/// Publishes the map's pack, and declares its meshes, sky and low-detail textures as assets.
void ImportMap(Context& context, SourceAsset& asset);
/// Writes the walk grids of all maps, and supplies the scene and the sky material that maps need, unless the game does.
void WriteMapData(Context& context);

}  // namespace Quorvel::Pack
