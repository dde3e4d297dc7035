#pragma once

namespace Quorvel {

/// Makes known every component and asset that an archive may hold, and every kind of entity component.
/// The client and the packer both call it.
void RegisterStoredTypes();

}  // namespace Quorvel
