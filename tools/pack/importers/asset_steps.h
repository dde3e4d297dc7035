#pragma once

namespace Quorvel::Pack {

class Context;

/// Declares an asset for each unclaimed file of package/ and content/ that has an importer.
void DeclareAssets(Context& context);
void DeclareDefaultSettings(Context& context);
/// Imports all that is declared, also what importers declare on the way.
void ImportAssets(Context& context);
void RefuseUnclaimedFiles(Context& context);

}  // namespace Quorvel::Pack
