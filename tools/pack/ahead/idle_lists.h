#pragma once

namespace Quorvel::Pack {

class Context;

/// Turns idle.json into the lists of what the client downloads and loads in idle time. After WriteBundles.
void WriteIdleLists(Context& context);

}  // namespace Quorvel::Pack
