#pragma once

#include "platform/objects/object.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// WebGLChannelAgent, WebGLDevice and AlipayDevice.
void BindDevice(ScriptModule& globals);

}  // namespace Quorvel
