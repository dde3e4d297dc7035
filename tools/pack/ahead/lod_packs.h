#pragma once

namespace Quorvel::Pack {

class Context;

/// Makes the packs of reduced and minimal pictures that lods.json asks for, and enters them in the two settings.
/// After ImportAssets, and before the settings are written.
void WriteLodPacks(Context& context);

}  // namespace Quorvel::Pack
