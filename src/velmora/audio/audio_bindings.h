#pragma once

#include "platform/script/script_module.h"

namespace Velmora {

/// Registers the sound items, the source pool and what playing an item gives back.
void BindAudio(ScriptModule& globals);

/// Lets archives hold sound items and groups.
void RegisterAudioTypes();

}  // namespace Velmora
