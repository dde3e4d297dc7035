#pragma once

// Templates and scenes of plain components, written as trees of named objects. docs/content.md describes the form.
namespace Quorvel::Pack {

class Context;
struct SourceAsset;

void ImportTemplate(Context& context, SourceAsset& asset);
void ImportScene(Context& context, SourceAsset& asset);

}  // namespace Quorvel::Pack
