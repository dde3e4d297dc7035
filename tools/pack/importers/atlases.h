#pragma once

namespace Quorvel::Pack {

class Context;

/// Makes the pictures of each content folder whose name ends in "_atlas" one sprite atlas. Then makes the shared
/// atlases of alias_atlases.json from copies of those sprites, and the table that leads to the copies.
void DeclareAtlases(Context& context);

}  // namespace Quorvel::Pack
