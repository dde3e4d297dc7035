#pragma once

// The importer of 2D skeletons. docs/content.md describes the source form.
namespace Quorvel::Pack {

class Context;
struct SourceAsset;

/// "name.skel.json", the skeleton data, with "name.atlas" beside it and the atlas's page pictures in the same bundle:
/// a skeleton data asset with its atlas and one material for each page.
void ImportSkeleton(Context& context, SourceAsset& asset);

}  // namespace Quorvel::Pack
