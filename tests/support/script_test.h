#pragma once

#include "platform/script/script_state.h"
#include "tests/support/engine_test.h"

namespace Engine {

/// An engine test with a script state in which the core of the "Engine" module is registered.
class ScriptTest : public EngineTest {
 protected:
  ScriptTest() { BindEngineCore(globals); }

  /// For `EXPECT_TRUE(RunLua("assert(...)"))`: a failure shows the script's error and traceback.
  testing::AssertionResult RunLua(std::string_view text) {
    const Result<> result = script.RunText(text);
    return result ? testing::AssertionSuccess() : testing::AssertionFailure() << result.Error();
  }

  /// The error that the text ends in, or nothing.
  std::string LuaError(std::string_view text) { return script.RunText(text).Error(); }

  ScriptState script;
  ScriptModule globals = script.Globals();
};

}  // namespace Engine
