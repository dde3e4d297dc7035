/*
 * Declares the call that registers the path grid's script class.
 */
#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

void BindGridFindWay(Engine::ScriptModule& globals);

}  // namespace Quorvel
