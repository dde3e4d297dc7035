/*
 * Builds the script module "Engine" and fills it. BindEngineCore creates the module inside the
 * globals it is given, then passes it to one binder per subject; those for time, application and
 * assets stand here. Each binder chains calls that pair a script name with a C++ function, and
 * small lambdas step in where a script may leave an argument out.
 */
#include "platform/script/bindings/core_bindings.h"

#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/assets/scenes.h"
#include "platform/objects/layers.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/time.h"
#include "platform/physics/physics_bindings.h"
#include "platform/script/script_state.h"

namespace Engine {
namespace {

// Takes its module by value, so the caller can pass the result of Module("Time") directly. Of
// these entries only timeScale has a setter; fixedDeltaTime is a constant, not a getter.
void BindTime(ScriptModule time) {
  time.StaticProperty("time", &Time::GameTime)
      .StaticProperty("unscaledTime", &Time::UnscaledTime)
      .StaticProperty("realTime", &Time::RealTime)
      .StaticProperty("fixedTime", &Time::FixedTime)
      .StaticProperty("timeSinceSceneLoad", &Time::TimeSinceSceneLoad)
      .StaticProperty("deltaTime", &Time::DeltaTime)
      .StaticProperty("unscaledDeltaTime", &Time::UnscaledDeltaTime)
      .StaticProperty("frameCount", &Time::FrameCount)
      .StaticProperty("timeScale", &Time::TimeScale, &Time::SetTimeScale)
      .Constant("fixedDeltaTime", Time::kFixedDeltaTime);
}

void BindApplication(ScriptModule& engine) {
  // Quit without a code exits with 0.
  engine.Module("Application")
      .Function("Quit", [](std::optional<int> code) { Application::Quit(code.value_or(0)); })
      .StaticProperty("isFocused", &Application::IsFocused)
      .StaticProperty("targetFrameRate", &Application::TargetFrameRate, &Application::SetTargetFrameRate);

  engine.Enum<LogType>("LogType", {"Error", "Assert", "Warning", "Log", "Exception"});
  // Info writes at the level LogType::Log; Assert and Exception have no function of their own
  // here.
  engine.Module("Log")
      .Function("Info", [](std::string_view text) { Log::Write(LogType::Log, text); })
      .Function("Warning", [](std::string_view text) { Log::Write(LogType::Warning, text); })
      .Function("Error", [](std::string_view text) { Log::Write(LogType::Error, text); });
}

void BindAssets(ScriptModule& engine) {
  engine.Class<Asset>("Asset").Property("byteSize", &Asset::ByteSize);
  // The return type is spelled out because a deduced one would return the text by value; this way
  // the script layer gets a view of the asset's own text.
  engine.Class<TextAsset>("TextAsset").Property("text", [](TextAsset& asset) -> std::string_view {
    return asset.text;
  });
  engine.Class<ObjectTemplate>("ObjectTemplate").Property("root", &ObjectTemplate::Root);
  // A null type falls back to Asset::kType, so the reference passed on is never made from a null
  // pointer.
  engine.Module("Resources").Function("Load", [](std::string_view path, const Type* type) {
    return Resources::Load(path, type ? *type : Asset::kType);
  });

  engine.Enum<LoadSceneMode>("LoadSceneMode", {"Single", "Additive"});
  engine.Module("Scenes")
      .Function("Load",
                [](std::string_view name, std::optional<LoadSceneMode> mode) {
                  // A missing mode counts as Single.
                  return Scenes::Load(name, mode.value_or(LoadSceneMode::Single));
                })
      .Function("Unload", &Scenes::Unload)
      .Function("IsLoaded", [](std::string_view name) { return Scenes::Find(name) != SceneId::None; })
      .StaticProperty("activeName", [] { return Scenes::NameOf(Scenes::Active()); });
}

}  // namespace

void BindEngineCore(ScriptModule& globals) {
  ScriptModule engine = globals.Module("Engine");
  BindMath(engine);
  BindSceneObjects(engine);
  BindTransforms(engine);
  BindPhysics(engine);
  BindTime(engine.Module("Time"));
  BindApplication(engine);
  BindAssets(engine);
  engine.Module("Layers").Function("NameToLayer", &Layers::NameToLayer).Function("LayerToName", &Layers::LayerToName);
}

}  // namespace Engine
