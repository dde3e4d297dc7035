/*
 * Registers the scene effect components, tying each ComType to the component class that serves it
 * and to the record struct that holds its data. A component added here needs all three to agree,
 * since the record is read back by its type.
 */
#include "scene_components/effects/effect_kinds.h"

#include "entity/data/com_kinds.h"
#include "scene_components/effects/rgui_effect.h"
#include "scene_components/effects/rgui_effect_control.h"
#include "scene_components/effects/rgui_fazhen.h"
#include "scene_components/effects/rgui_mesh_particle_renderer.h"
#include "scene_components/effects/rgui_particle_system.h"
#include "scene_components/effects/rgui_projectile.h"
#include "scene_components/effects/rgui_srp_effect.h"

namespace Quorvel {

void RegisterSceneEffectKinds() {
  // Names three types where the others name two: the platform's ParticleSystem stands between the
  // component and its record, as the component mirrors it.
  ComKinds::AddMirror<RGUIParticleSystem, ParticleSystem, ParticleSystemItem>(ComType::ParticleSystem);
  ComKinds::Add<RGUISRPEffect, SRPEffectItem>(ComType::SRPEffect);
  ComKinds::Add<RGUIEffectControl, EffectControlItem>(ComType::EffectControl);
  ComKinds::Add<RGUIEffect, RGUIEffectItem>(ComType::UIEffect);
  ComKinds::Add<RGUIFazhen, FazhenItem>(ComType::Fazhen);
  ComKinds::Add<RGUIMeshParticleRenderer, MeshParticleRendererItem>(ComType::MeshParticleRenderer);
  // Both kinds make the one projectile there is, from the records of the single projectile.
  ComKinds::Add<RGUIProjectileSingle, ProjectileSingleItem>(ComType::ProjectileSingle);
  ComKinds::AddSharingRecords<RGUIProjectileSingle, ProjectileSingleItem>(ComType::Projectile,
                                                                          ComType::ProjectileSingle);
}

}  // namespace Quorvel
