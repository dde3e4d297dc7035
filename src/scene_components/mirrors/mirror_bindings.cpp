#include "scene_components/mirrors/mirror_bindings.h"

#include "platform/script/script_module.h"
#include "scene_components/mirrors/rgui_scene_helpers.h"
#include "scene_components/mirrors/rgui_text_mesh.h"

namespace Quorvel {

/// `text` (write only): the text that the 3D text shows. A billboard's camera and whether it stands in a renderer.
void BindSceneMirrors(ScriptModule& globals) {
  globals.Class<RGUITextMesh>("RGUITextMesh").WriteOnlyProperty("text", [](RGUITextMesh& self, std::string_view text) {
    self.SetText(text);
  });
  globals.Class<RGUIBillboard>("RGUIBillboard")
      .Field("isInRenderer", &RGUIBillboard::isInRenderer)
      .Property(
          "cam", [](const RGUIBillboard& b) { return b.cam.Get(); }, [](RGUIBillboard& b, Camera* c) { b.cam = c; });
}

}  // namespace Quorvel
