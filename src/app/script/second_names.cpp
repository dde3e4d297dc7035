/*
 * Makes values that are already registered reachable under a second name. BindSecondNames reads
 * each value by its existing path and stores it again as a constant, either shortened to a global
 * or placed inside a namespace module. It then declares the callback types under the full names of
 * their classes.
 */
#include "app/script/second_names.h"

#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

/// These are globals too, under the last word of their name.
constexpr std::string_view kAlsoGlobal[] = {
    "Velmora.UINameTable",
    "Velmora.UINameTable.BindPair",
    "Velmora.AccordionElement",
    "Velmora.MinimapCamera",
    "Velmora.EffectControl",
    "Velmora.UIGradient",
    "Velmora.AudioItem",
    "Velmora.AudioSourcePool",
    "Game.AttachSkin",
    "Game.AttachSkinObject",
    "Quorvel.Modules.SRPEffect",
    "Quorvel.WebGL.WebGLProfiles",
    "Quorvel.WebGL.BaseNetClient",
    "Quorvel.WebGL.WebSocketNetClient",
    "Quorvel.RenderTextures",
    "Quorvel.WebGL.RSceneEngine",
    "Quorvel.WebGL.RSceneLoads",
    "Quorvel.WebGL.RGUIGameObjecAttach",
    "Quorvel.WebGL.RGUIShadowProjector",
};

/// The callback types of global classes lie under the class's full name.
void BindCallbackTypes(ScriptModule module) {
  // The module passed in is Quorvel.WebGL, so this type lies at
  // Quorvel.WebGL.RGUIInputField.OnValidateInput.
  module.Module("RGUIInputField").Delegates({"OnValidateInput"});
  module.Module("RGUIRecyclingScroller")
      .Delegates({"CellViewVisibilityChangedDelegate", "CellViewWillRecycleDelegate", "ScrollerScrolledDelegate",
                  "ScrollerSnappedDelegate", "ScrollerScrollingChangedDelegate", "ScrollerTweeningChangedDelegate",
                  "ScrollerScrollingEndDelegate", "ScrollerSnapJumpToCenterDelegate"});
  module.Module("RGUIListViewSimpleDelegate")
      .Delegates({"NumberOfCellsDelegate", "CellSizeDelegate", "CellRefreshDelegate"});
  module.Module("RGUIPageViewSimpleDelegate")
      .Delegates({"CellRecycleDelegate", "NumberOfCellsDelegate", "CellRefreshDelegate"});
  module.Module("RGUIClickManager").Delegates({"ClickGroundDelegate"});
}

}  // namespace

void BindSecondNames(ScriptState& state) {
  ScriptModule globals = state.Globals();
  for (const std::string_view path : kAlsoGlobal) {
    // The text after the last dot is the new name: "Velmora.UINameTable.BindPair" becomes
    // BindPair. For a path without a dot, rfind gives npos, and adding 1 wraps to 0, which keeps
    // the whole path.
    globals.Constant(path.substr(path.rfind('.') + 1), state.GetValue(path));
  }
  // This and the next line go the other way: a global gains a name inside a module.
  globals.Module("Quorvel").Constant("Singleton_MaterialMgr", state.GetValue("Singleton_MaterialMgr"));
  globals.Module("Quorvel.WebGL").Constant("RGUIListView", state.GetValue("RGUIListView"));
  BindCallbackTypes(globals.Module("Quorvel.WebGL"));
}

}  // namespace Quorvel
