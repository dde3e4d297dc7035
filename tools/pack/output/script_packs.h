#pragma once

#include <string>

namespace Quorvel::Pack {

class Context;

/// Checks the syntax of every script, builds one pack for each folder of scripts/, and writes their list.
void WriteScriptPacks(Context& context);
/// Adds a script that the packer has written to the pack that the client loads first.
void AddLoginScript(Context& context, std::string_view name, std::string text);

}  // namespace Quorvel::Pack
