#pragma once

// Static meshes. docs/content.md describes the source forms.
namespace Quorvel::Pack {

class Context;
struct SourceAsset;

/// The whole scene of a glTF file as one mesh, with a sub-mesh for each of its materials.
void ImportGltfMesh(Context& context, SourceAsset& asset);
/// A box, quad, plane, sphere or cylinder.
void ImportPrimitiveMesh(Context& context, SourceAsset& asset);

}  // namespace Quorvel::Pack
