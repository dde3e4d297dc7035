#include "platform/script/script_module.h"
#include "render/modules/srp_effect.h"
#include "render/render_types.h"

namespace Quorvel {

void BindEffects(ScriptModule& globals) {
  // Scripts only switch an effect's optimisations: off while it is shown in a window, and back on after.
  globals.Module("Quorvel.Modules")
      .Class<SRPEffect, Component>("SRPEffect")
      .Method("DisableOptimizeInUI", &SRPEffect::DisableOptimizeInUI)
      .Method("ResumeOptimizeInUI", &SRPEffect::ResumeOptimizeInUI)
      .Method("SetOverrideCalcRenderingFlag", &SRPEffect::SetOverrideCalcRenderingFlag)
      .Method("SetOverrideQualityLevel", &SRPEffect::SetOverrideQualityLevel);
}

}  // namespace Quorvel
