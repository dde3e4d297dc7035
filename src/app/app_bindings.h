/*
 * Declares the functions that bind the app's own code into the script globals.
 */
#pragma once

#include "platform/objects/object.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindGameRoot(ScriptModule& globals);
void BindScriptCall(ScriptModule& globals);
void BindEngineEvent(ScriptModule& globals);

}  // namespace Quorvel
