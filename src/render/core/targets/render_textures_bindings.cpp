/*
 * Opens the temporary render textures to scripts, in the module Quorvel. Each call is passed
 * straight on to RenderTextures, so textures taken by scripts are handled the same way as the
 * pipeline's own, and a script has to give back what it took through ReleaseTemporary.
 */
#include "platform/script/script_module.h"
#include "render/core/targets/render_textures.h"
#include "render/render_types.h"

namespace Quorvel {

void BindRenderTextures(ScriptModule& m) {
  using enum RtDimensionSize;
  ScriptModule quorvel = m.Module("Quorvel");
  // Scripts can pass only the sizes listed here, so a new member of RtDimensionSize needs its own
  // line.
  quorvel.Enum<RtDimensionSize>("RtDimensionSize", {{"Full", Full},
                                                    {"Percent90", Percent90},
                                                    {"Percent80", Percent80},
                                                    {"Percent70", Percent70},
                                                    {"Percent60", Percent60},
                                                    {"Percent50", Percent50},
                                                    {"Percent40", Percent40},
                                                    {"Percent30", Percent30},
                                                    {"Percent20", Percent20},
                                                    {"Percent10", Percent10}});
  // GetTemporary is overloaded, so a lambda with explicit parameter types picks each form;
  // ReleaseTemporary has one form and is bound by its address.
  quorvel.Module("RenderTextures")
      .Function(
          "GetTemporary",
          [](const RenderTextureDescriptor& descriptor) { return RenderTextures::GetTemporary(descriptor); },
          [](int width, int height, int depthBits) { return RenderTextures::GetTemporary(width, height, depthBits); },
          [](RtDimensionSize size, int depthBits, RenderTextureFormat format) {
            return RenderTextures::GetTemporary(size, depthBits, format);
          },
          [](int width, int height, int depthBits, RenderTextureFormat format) {
            return RenderTextures::GetTemporary(width, height, depthBits, format);
          })
      .Function("ReleaseTemporary", &RenderTextures::ReleaseTemporary);
}

}  // namespace Quorvel
