#pragma once

#include "platform/objects/object.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Every host's audio player.
void BindHostAudio(ScriptModule& globals);
void BindVideo(ScriptModule& globals);
/// The publisher's SDK and the other services of the host page.
void BindHostPage(ScriptModule& globals);
/// Rewarded videos, the game club and the host's keys.
void BindMiniGameServices(ScriptModule& globals);

}  // namespace Quorvel
