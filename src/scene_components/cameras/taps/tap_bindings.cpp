/*
 * Exposes the entity click manager to scripts, with its ground listeners bound by the shared
 * template.
 */
#include "scene_components/cameras/taps/tap_bindings.h"

#include "scene_components/cameras/taps/rgui_click_manager.h"

namespace Quorvel {

void BindTaps(ScriptModule& globals) {
  auto clicks = globals.Class<RGUIClickManager>("RGUIClickManager");
  BindClickGround(clicks);
}

}  // namespace Quorvel
