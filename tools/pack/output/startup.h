#pragma once

namespace Quorvel::Pack {

class Context;

/// Builds the start-up configuration, settles the content version, and publishes the start-up packs under it.
void WriteStartup(Context& context);

}  // namespace Quorvel::Pack
