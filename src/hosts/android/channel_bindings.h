#pragma once

#include "platform/objects/object.h"

namespace Engine {
class ScriptModule;
}

namespace Velmora {

/// ChannelAgent and ChannelUserInfo.
void BindChannelAgent(ScriptModule& globals);
void BindDeviceTool(ScriptModule& globals);
/// The other device services of the Android side.
void BindDeviceBridges(ScriptModule& globals);

}  // namespace Velmora
