#pragma once

#include "platform/assets/object_template.h"
#include "tools/pack/entity/window_source.h"

namespace Quorvel::Pack {

class Context;

/// Gives `asset` the window's tree as plain objects, with the classic form of each component that has one.
void BuildClassicTemplate(Context& context, const WindowSource& window, Engine::ObjectTemplate& asset);

}  // namespace Quorvel::Pack
