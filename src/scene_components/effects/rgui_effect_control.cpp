/*
 * Connects an EffectPlayback to the entity runtime: a pool record supplies the settings, and while
 * the component is enabled each late update advances the playback by the frame's delta time.
 */
#include "scene_components/effects/rgui_effect_control.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/objects/loop/time.h"
#include "velmora/effects/effect_control.h"

namespace Quorvel {

void EffectControlItem::Describe(RecordFields& f) {
  f.Field("looping", looping);
  f.Field("noScalable", noScalable);
  f.Field("delay", delay);
  f.Field("duration", duration);
  f.Field("fadeout", fadeout);
}

void EffectControlItem::ToClassic(ClassicNode& node) const {
  auto& effect = node.Add<Velmora::EffectControl>();
  effect.looping = looping;
  effect.noScalable = noScalable;
  effect.delay = delay;
  effect.duration = duration;
  effect.fadeout = fadeout;
}

void RGUIEffectControl::Release() { ClearPlayback(); }

// Every setting of the record is overwritten, so a reused component keeps none of the values that
// its previous record gave it.
void RGUIEffectControl::ReadInPool(int index) {
  const auto& item = Record<EffectControlItem>(index);
  looping = item.looping;
  noScalable = item.noScalable;
  delay = item.delay;
  duration = item.duration;
  fadeout = item.fadeout;
}

// The registration lasts from enable to disable, so OnLateUpdate does not advance a disabled
// effect.
void RGUIEffectControl::OnEnableInNodeTree() { RGUIRunners::AddLateUpdate(this, 1); }
void RGUIEffectControl::OnDisableInNodeTree() { RGUIRunners::RemoveLateUpdate(this); }
void RGUIEffectControl::OnLateUpdate() { Advance(Time::DeltaTime()); }

void RGUIEffectControl::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("looping", looping);
  rows.Toggle("noScalable", noScalable);
  rows.Float("delay", delay);
  rows.Float("duration", duration);
  rows.Float("fadeout", fadeout);
}

}  // namespace Quorvel
