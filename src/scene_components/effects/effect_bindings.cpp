#include "scene_components/effects/effect_bindings.h"
#include "scene_components/effects/rgui_effect.h"

#include "platform/script/script_module.h"
#include "scene_components/effects/rgui_effect_control.h"
#include "scene_components/effects/rgui_fazhen.h"
#include "scene_components/effects/rgui_mesh_particle_renderer.h"
#include "scene_components/effects/rgui_particle_system.h"
#include "scene_components/effects/rgui_projectile.h"
#include "scene_components/effects/rgui_srp_effect.h"

namespace Quorvel {

void BindSceneEffects(ScriptModule& globals) {
  // Scripts force an entity effect's quality level or its criteria; -1 gives the choice back.
  globals.Class<RGUIEffect>("RGUIEffect").Method("GetTarget", &RGUIEffect::GetTarget);
  globals.Class<RGUISRPEffect>("RGUISRPEffect")
      .Method("SetOverrideQualityLevel", &RGUISRPEffect::SetOverrideQualityLevel)
      .Method("SetOverrideCalcRenderingFlag", &RGUISRPEffect::SetOverrideCalcRenderingFlag);

  // An effect of entity data, played as one: Play, then WaitFinsh(function() ... end) to hear its end.
  globals.Class<RGUIEffectControl>("RGUIEffectControl")
      .Method("Play", &RGUIEffectControl::Play)
      .Method("Pause", &RGUIEffectControl::Pause)
      .Method("Resume", &RGUIEffectControl::Resume)
      .Method("Stop", &RGUIEffectControl::Stop)
      .Method("Reset", &RGUIEffectControl::Reset)
      .Method("WaitFinsh", &RGUIEffectControl::WaitFinsh)
      .Property("Duration", &RGUIEffectControl::Duration, &RGUIEffectControl::SetDuration);

  // Play(sourceScale, target, layer, hited, complete): flies to the target transform and calls back on arrival.
  globals.Class<RGUIProjectile>("RGUIProjectile").Method("Play", &RGUIProjectile::Play);
  globals.Class<RGUIProjectileSingle>("RGUIProjectileSingle");

  // A node's particle system is the engine's own; this gives its renderer.
  globals.Class<RGUIParticleSystem>("RGUIParticleSystem")
      .Method("GetParticleSystemRenderer", &RGUIParticleSystem::GetParticleSystemRenderer);
  // A mesh animated as one particle; Progress is how far into its life it is, 0 to 1.
  globals.Class<RGUIMeshParticleRenderer>("RGUIMeshParticleRenderer")
      .Property("Progress", &RGUIMeshParticleRenderer::Progress);
  // A magic circle of entity data: SetSize(size), SetRotateY(degrees), Play(elapsed, total seconds).
  globals.Class<RGUIFazhen>("RGUIFazhen")
      .Method("SetSize", &RGUIFazhen::SetSize)
      .Method("SetRotateY", &RGUIFazhen::SetRotateY)
      .Method("Play", &RGUIFazhen::Play);
}

}  // namespace Quorvel
