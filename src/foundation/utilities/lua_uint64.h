#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// Registers LuaUInt64, which holds the ids that are too large for a script's numbers. One is made from its decimal
/// digits or from its high and low halves; it can be compared and printed, and gives its halves back.
void BindLuaUInt64(Engine::ScriptModule& globals);

}  // namespace Quorvel
