#pragma once

#include <string>

#include "platform/objects/object.h"

namespace Engine {
class SceneObject;
class ScriptState;
}  // namespace Engine

namespace Quorvel {

/// Small calls between the client and the scripts. Those that only the scripts make are with the bindings.
class ScriptCall {
 public:
  /// How often a frame runs its loading block while a full-screen view is open. A restart does not reset it.
  static inline int updateLoopInHighPriority = 2;

  /// Fetches the scripts' two callback functions and hands the lower layers the way to them.
  static void Initialize(ScriptState& state);

  static std::string C2LuaGetSceneName(int sceneId);
  /// These two tell the scripts that the load or creation which they know as `funId` has ended.
  static void C2LuaInvokeFun_Param_Int_Object(int funId, int id, Object* asset);
  static void C2LuaInvokeFun_Param_Int_Go(int funId, int id, SceneObject* object);
};

}  // namespace Quorvel
