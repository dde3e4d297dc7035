#include "velmora/effects/effect_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/objects/transform.h"
#include "velmora/core/event_dispatcher.h"
#include "velmora/effects/effect_control.h"
#include "velmora/effects/projectiles.h"

namespace Velmora {

void BindEffectControls(ScriptModule& globals) {
  // The scripts set the five functions on the dispatcher that the game root carries.
  using Dispatcher = EventDispatcher;
  globals.Class<Dispatcher>("EventDispatcher")
      .StaticProperty("Instance", &Dispatcher::Instance)
      .Field("EnableGameObjAttachFunc", &Dispatcher::EnableGameObjAttachFunc)
      .Field("DisableGameObjAttachFunc", &Dispatcher::DisableGameObjAttachFunc)
      .Field("DestroyGameObjAttachFunc", &Dispatcher::DestroyGameObjAttachFunc)
      .Field("ProjectileSingleEffectFunc", &Dispatcher::ProjectileSingleEffectFunc)
      .Field("UIMouseClickEffectFunc", &Dispatcher::UIMouseClickEffectFunc);
  // An effect of engine objects, played as one: Reset and Play, then WaitFinsh(function() ... end) to hear its end.
  globals.Module("Velmora")
      .Class<EffectControl>("EffectControl")
      .Method("WaitFinsh", [](EffectControl& e, std::function<void()> callback) { e.WaitFinsh(std::move(callback)); })
      .Method("Play", [](EffectControl& e) { e.Play(); })
      .Method("Pause", [](EffectControl& e) { e.Pause(); })
      .Method("Resume", [](EffectControl& e) { e.Resume(); })
      .Method("Stop", [](EffectControl& e) { e.Stop(); })
      .Method("Reset", [](EffectControl& e) { e.Reset(); })
      .Property(
          "Duration", [](const EffectControl& e) { return e.Duration(); },
          [](EffectControl& e, float value) { e.SetDuration(value); });

  // Play(sourceScale, target, layer, hited, complete): flies to the target transform and calls back on arrival.
  globals.Class<Projectile>("Projectile").Method("Play", &Projectile::Play);
}

void RegisterEffectTypes() {
  StoredTypes::Add<EffectControl, FollowConstraint, LookAtConstraint, EventDispatcher>();
  StoredTypes::Add<ProjectileSingle, ProjectileMulitiply, RotateThis>();
}

}  // namespace Velmora
