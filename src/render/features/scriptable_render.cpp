/*
 * Registers an asset as a feature with its own camera tag and pass event, and takes it out again.
 */
#include "render/features/scriptable_render.h"

#include "platform/assets/fields/fields.h"
#include "render/features/features.h"

namespace Quorvel {

void BaseScriptableRender::Startup() {
  // Makes a repeated Startup replace the registration, so a changed `passEvent` takes effect and
  // the feature is not entered twice.
  Stop();
  Features::Instance().AddFeature(this, cameraTagFlag, passEvent, isExecuteInEditMode, nullptr, false);
}

void BaseScriptableRender::Stop() { Features::Instance().RemoveFeature(this); }

void BaseScriptableRender::Describe(Fields& f) {
  f.VisitNumber("cameraTagFlag", NumberField::Of(cameraTagFlag));
  f.Enum("passEvent", passEvent,
         {"BeforeEarlyDrawPass", "AfterRenderingOpaques", "BeforeRenderingTransparents", "AfterRenderingTransparents",
          "BeforeRenderingPostProcessing", "AfterRenderingPostProcessing"});
  f.Field("isExecuteInEditMode", isExecuteInEditMode);
  f.VisitNumber("attributeFlag", NumberField::Of(attributeFlag));
}

}  // namespace Quorvel
