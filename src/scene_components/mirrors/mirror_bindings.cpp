#include "scene_components/mirrors/mirror_bindings.h"

#include "platform/script/script_module.h"
#include "scene_components/mirrors/rgui_text_mesh.h"

namespace Quorvel {

/// `text` (write only): the text that the 3D text shows.
void BindSceneMirrors(ScriptModule& globals) {
  globals.Class<RGUITextMesh>("RGUITextMesh").WriteOnlyProperty("text", [](RGUITextMesh& self, std::string_view text) {
    self.SetText(text);
  });
}

}  // namespace Quorvel
