#pragma once

namespace Quorvel::Pack {

class Context;

/// Checks the syntax of every script, builds one pack for each folder of scripts/, and writes their list.
void WriteScriptPacks(Context& context);

}  // namespace Quorvel::Pack
