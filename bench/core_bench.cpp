/*
 * Measures calls from Lua into C++ and the upkeep of large families of objects. The binding
 * benchmarks run their statement in the same Lua loop over one counter, bound through ScriptModule
 * or by hand with the Lua C API, so that the two method figures compare directly. The object
 * benchmarks build a parent with N children, then time moving one child or running idle frames.
 */
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "platform/objects/behaviour.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_state.h"

namespace Engine {
namespace {

constexpr int kCallsPerRun = 1000;

class Counter : public Component {
  ENGINE_OBJECT(Counter, Component);

 public:
  void Add(float amount) { total_ += amount; }
  float Total() const { return total_; }

 private:
  float total_ = 0;
};

// The statement reaches the counter as the local `c`, so the global is looked up once a run and
// not in each call. A run makes 1000 calls and KeepRunningBatch counts 1000 iterations for it, so
// the reported time is that of one call.
void RunStatement(benchmark::State& state, ScriptState& script, std::string_view statement) {
  *script.RunText(
      fmt::format("function Run() local c = counter; for i = 1, {} do {} end end", kCallsPerRun, statement));
  const ScriptFunction run = script.GetFunction("Run");
  while (state.KeepRunningBatch(kCallsPerRun)) *run.TryCall();
}

void Bound(benchmark::State& state, std::string_view statement) {
  Counter counter;
  ScriptState script;
  ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  globals.Class<Counter>("Counter").Method("Add", &Counter::Add).Property("total", &Counter::Total);
  globals.Constant("counter", &counter);
  RunStatement(state, script, statement);
}

void HandWritten(benchmark::State& state) {
  // The userdata below holds only a pointer to the counter, which must therefore outlive the
  // script: declared first, it is destroyed last.
  Counter counter;
  ScriptState script;
  lua_State* L = script.Lua();
  *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
  // The metatable becomes its own __index, so that `c:Add` is found in it. lua_setmetatable later
  // pops it, leaving the userdata on top for lua_setglobal.
  luaL_newmetatable(L, "Counter");
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, [](lua_State* thread) {
    (*static_cast<Counter**>(luaL_checkudata(thread, 1, "Counter")))->Add(luaL_checknumber(thread, 2));
    return 0;
  });
  lua_setfield(L, -2, "Add");
  lua_setmetatable(L, -2);
  lua_setglobal(L, "counter");
  RunStatement(state, script, "c:Add(1)");
}

BENCHMARK_CAPTURE(Bound, method, "c:Add(1)")->Name("Binding/Method");
BENCHMARK_CAPTURE(Bound, property, "local _ = c.total")->Name("Binding/Property");
BENCHMARK(HandWritten)->Name("Binding/MethodBaseline");

Transform& MakeFamily(int64_t children) {
  Transform& parent = New<SceneObject>()->GetTransform();
  for (int64_t i = 0; i < children; ++i) {
    New<SceneObject>()->AddComponent<Behaviour>()->GetTransform().SetParent(&parent, false);
  }
  return parent;
}

/// Takes a child out from among its siblings and puts it back there.
void Reparent(benchmark::State& state) {
  Transform& parent = MakeFamily(state.range(0));
  Transform& other = MakeFamily(0);
  Transform* child = parent.GetChild(parent.ChildCount() / 2);
  // Marks the child's place, so that every iteration starts from the same order. Of 25 children
  // the one at index 12 moves, and this is the one at index 13.
  Transform* next = child->NextSibling();
  for (auto _ : state) {
    child->SetParent(&other, false);
    child->SetParent(&parent, false);
    child->MoveBefore(next);
  }
  Application::Shutdown();
  // No frame ran, so the frame's lists of behaviours still name the 25,000 that are gone, and the library's next run
  // of this benchmark would add as many again: one frame lets go of them.
  PlayerLoop::RunFrame();
}
BENCHMARK(Reparent)->Name("Objects/Reparent")->Arg(25)->Arg(25000);

void IdleFrame(benchmark::State& state) {
  MakeFamily(state.range(0));
  // Untimed, so that the first frame after the objects are made does not count as an idle one.
  PlayerLoop::RunFrame();
  for (auto _ : state) PlayerLoop::RunFrame();
  Application::Shutdown();
}
BENCHMARK(IdleFrame)->Name("Objects/Idle")->Arg(0)->Arg(25000);

}  // namespace
}  // namespace Engine
