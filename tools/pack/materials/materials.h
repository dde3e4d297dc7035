#pragma once

#include <cstdint>
#include <functional>

// Shaders, materials and the material table. docs/content.md describes the source forms.
namespace Quorvel::Pack {

class Context;
class JsonNode;
struct SourceAsset;

void ImportShader(Context& context, SourceAsset& asset);
/// A row of the material table; or an asset, in the package or where the file asks for one.
void ImportMaterial(Context& context, SourceAsset& asset);

/// The id in the material table of the material that a JSON text names.
int32_t MaterialId(Context& context, const JsonNode& name);
/// Gives each texture of a table material that has no "lod1" the one whose id `reduce` makes for its name.
void AddReducedTextures(Context& context, int32_t materialId, const std::function<int32_t(const JsonNode&)>& reduce);
/// Lets entity templates name materials.
void OfferMaterialNames(Context& context);

/// Writes the table, and adds to the bundle "shaders" what brings its shaders along and warms them up.
void WriteMaterialTable(Context& context);

}  // namespace Quorvel::Pack
