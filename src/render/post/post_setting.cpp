/*
 * Chooses the effect mask by the kind of camera and tests it, and names each setting for the field
 * visitor.
 */
#include "render/post/post_setting.h"

#include "platform/assets/fields/fields.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {

bool PipelinePostProcessingSetting::IsOpenPostComponent(const PipelineContext& context, int32_t flag) const {
  // A mask of 5 passes flags 1 and 4 but not 2; a flag of -1 passes with any mask but 0.
  return ((context.isUIcamera ? uiPostProcessing : scenePostProcessing) & flag) != 0;
}

void PipelinePostProcessingSetting::Describe(Fields& f) {
  f.Field("scenePostProcessing", scenePostProcessing);
  f.Field("uiPostProcessing", uiPostProcessing);
  f.VisitNumber("bloomPrefilterSize", NumberField::Of(bloomPrefilterSize));
  f.VisitNumber("bloomPyramidFormat", NumberField::Of(bloomPyramidFormat));
  f.Field("bloomPyramidSize", bloomPyramidSize);
  f.Field("bloomFrameRate", bloomFrameRate);
}

}  // namespace Quorvel
