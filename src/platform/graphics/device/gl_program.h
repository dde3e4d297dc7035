#pragma once

#include "platform/graphics/device/device.h"

namespace Engine {

/// Compiles and links a GL program, lists its uniforms and gives each sampler a unit. Leaves it in use.
/// Returns 0 and the driver's message on failure.
DeviceId BuildGlProgram(const ProgramText& text, std::vector<UniformInfo>& uniforms, std::string& error);

}  // namespace Engine
