#pragma once

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

/// The last pass of the script interface. It replaces some members of the platform's classes by ones that go through
/// the entity runtime while that is on, so that one script works in both modes.
class ScriptReRegister {
 public:
  static void Bind(Engine::ScriptModule& globals);
};

}  // namespace Quorvel
