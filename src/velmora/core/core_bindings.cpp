/*
 * Exposes the scheduler, signal handles and transform helpers to scripts. Each Bind function adds
 * its names to the module it is given, and small adapters turn optional script arguments into the
 * matching C++ calls.
 */
#include "velmora/core/core_bindings.h"

#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "velmora/core/extensions.h"
#include "velmora/core/scheduler.h"
#include "velmora/core/signal.h"

namespace Velmora {
namespace {

// An empty task is refused here, so the script gets the error at its own call and not when the
// task would run. Without seconds the overload that takes only the task is used.
void DelayScriptTask(Scheduler::Task task, std::optional<float> seconds) {
  if (!task) throw std::invalid_argument("Scheduler.Delay needs a function");
  seconds ? Scheduler::Delay(std::move(task), *seconds) : Scheduler::Delay(std::move(task));
}

}  // namespace

void BindScheduler(ScriptModule& m) {
  // Scripts reach it both with and without its namespace.
  for (const char* path : {"Scheduler", "Velmora.Scheduler"}) {
    m.Module(path).Function("Clear", &Scheduler::Clear).Function("Delay", &DelayScriptTask);
  }
}

void BindSignalHandle(ScriptModule& m) {
  m.Class<SignalHandle>("SignalHandle").Method("Dispose", &SignalHandle::Dispose);
}

void BindTransformExtensions(ScriptModule& m) {
  using Name = std::string_view;
  // FindByName has one form for each count of names, from one to three.
  m.Module("Engine")
      .Class<Transform>("Transform")
      .Method("SetPosition", &SetPosition)
      .Method("SetLocalPosition", &SetLocalPosition)
      .Method("SetLocalScale", &SetLocalScale)
      .Method("FindHard", [](Transform& start, std::optional<Name> path) { return FindHard(start, path.value_or("")); })
      .Method(
          "FindByName", [](Transform& root, Name a) { return FindByName(root, a); },
          [](Transform& root, Name a, Name b) {
            return FindByName(root, {a, b});
          },
          [](Transform& root, Name a, Name b, Name c) {
            return FindByName(root, {a, b, c});
          });
}

}  // namespace Velmora
