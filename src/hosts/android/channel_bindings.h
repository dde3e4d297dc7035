#pragma once

#include "platform/objects/object.h"

namespace Engine {
class ScriptModule;
}

namespace Velmora {

/// ChannelAgent and ChannelUserInfo.
void BindChannelAgent(ScriptModule& globals);
void BindDeviceTool(ScriptModule& globals);

}  // namespace Velmora
