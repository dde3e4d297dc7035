/*
 * Builds the script interface of one script state by passing its global module through the binding
 * functions of the layers. The places of the listed classes are reserved first, the layers fill
 * them from the platform up to the root, and the re-registration and second names come last, when
 * the rest is in place. Order carries meaning in two ways: classes outside the list are entered in
 * the order of the calls, and of two registrations of one member the later one holds. Nothing is
 * kept between calls, so another state needs its own call of Bind.
 */
#include "app/script/lua_binder.h"

#include "app/app_bindings.h"
#include "app/script/class_order.h"
#include "app/script/script_re_register.h"
#include "app/script/second_names.h"
#include "classic/classic_bindings.h"
#include "entity/creation/creation_bindings.h"
#include "entity/entity_bindings.h"
#include "entity/runtime/rgui_tweens.h"
#include "foundation/foundation_bindings.h"
#include "foundation/objects/animator_utility.h"
#include "foundation/objects/object_extensions.h"
#include "foundation/utilities/utility_bindings.h"
#include "hosts/android/channel_bindings.h"
#include "hosts/device/device_bindings.h"
#include "hosts/host_bindings.h"
#include "loading/loading_bindings.h"
#include "net/net_bindings.h"
#include "platform/animation/animation_bindings.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/graphics.h"
#include "platform/input/input_bindings.h"
#include "platform/media/media_bindings.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "platform/particles/particle_system.h"
#include "platform/script/script_module.h"
#include "platform/script/script_state.h"
#include "platform/skeleton2d/skeleton_bindings.h"
#include "platform/timeline/timeline_bindings.h"
#include "platform/tween/tween_bindings.h"
#include "pools/classic/attach_bindings.h"
#include "pools/scene/scene_pool_bindings.h"
#include "profiling/profiling_bindings.h"
#include "render/render_types.h"
#include "scene_components/attachments/attachment_bindings.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "scene_components/scene_component_bindings.h"
#include "scenes/path/path_bindings.h"
#include "scenes/quality/quality_config.h"
#include "scenes/scene_bindings.h"
#include "ui/controls/control_kinds.h"
#include "ui/graphics/graphic_kinds.h"
#include "ui/graphics/text/text_kinds.h"
#include "ui/layout/layout_kinds.h"
#include "ui/order/order_bindings.h"
#include "ui/scrolling/scroll_kinds.h"
#include "ui/text_entry/text_entry_kinds.h"
#include "velmora/animation/animator_bindings.h"
#include "velmora/audio/audio_bindings.h"
#include "velmora/core/core_bindings.h"
#include "velmora/effects/effect_bindings.h"
#include "velmora/scene/minimap_camera.h"
#include "velmora/tables/ui_name_table.h"
#include "velmora/ui/input_bindings.h"
#include "velmora/ui/toolkit_bindings.h"
#include "widgets/controls/control_bindings.h"
#include "widgets/emoji/emoji_bindings.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/layout/layout_bindings.h"

namespace Quorvel {

// The client's classes take their places in the fixed order first; the layers then fill them, lowest first, and
// add what the list does not hold after it. A member that is registered again replaces the earlier one.
void LuaBinder::Bind(ScriptState& state) {
  // Read before the order is reserved, so the time logged at the end covers the whole binding.
  const float start = Time::RealTime();
  ScriptModule globals = state.Globals();
  // Has to come before the first binding call. A listed class that is bound as late as
  // BindGameRoot then still stands ahead of an unlisted one that BindEngineCore adds, and
  // enumerations that share a short name get their codes by the list. Reserved later, the classes
  // already bound would have taken their places by layer.
  ReserveClassOrder(globals);

  // The platform.
  BindEngineCore(globals);
  BindGraphics(globals);
  BindParticles(globals);
  BindCanvas(globals);
  BindInput(globals);
  BindTweens(globals);
  BindAnimation(globals);
  BindTimeline(globals);
  BindSkeletons(globals);
  BindMedia(globals);
  // Registered already, but scripts require them. Registering them only then would leave an object that a script
  // was handed before without the members of its class.
  for (const char* preloaded :
       {"Engine.MeshRenderer", "Engine.Animation", "Engine.AnimationClip", "Engine.AnimationState"})
    state.Preload(preloaded, [](ScriptModule&) {});
  // Enters the delegates by name alone, in the System module; no C++ type is tied to them here. A
  // new delegate type for scripts has to be added to this list.
  globals.Module("System").Delegates({"Action", "Action_bool", "Action_int", "Action_float", "Action_string",
                                      "Action_bool_string", "Func_bool", "Func_int", "Func_float"});

  // The foundation.
  BindGameLayers(globals);
  BindStreamingAssets(globals);
  BindEncryptMgr(globals);
  BindUtilities(globals);
  BindObjectExtensions(globals);
  BindAnimatorUtility(globals);

  // The classic widgets and the older framework.
  BindClassicGraphics(globals);
  BindEmojiTexts(globals);
  BindControls(globals);
  BindLayout(globals);
  // The older framework binds through functions in the Velmora namespace. They come after the
  // classic widgets and are subject to the same rule on repeated members.
  Velmora::BindScheduler(globals);
  Velmora::BindSignalHandle(globals);
  Velmora::BindAnimatorEvents(globals);
  Velmora::BindTransformExtensions(globals);
  Velmora::BindUINameTable(globals);
  Velmora::BindInputComponents(globals);
  Velmora::BindMinimapCamera(globals);
  Velmora::BindAudio(globals);
  Velmora::BindToolkit(globals);
  Velmora::BindEffectControls(globals);

  // Loading and the pools.
  BindPlayerPrefs(globals);
  BindLoading(globals);
  BindMaterials(globals);
  BindSceneLoads(globals);
  BindPictureAttachments(globals);

  // The entity runtime.
  BindEntityCore(globals);
  BindComTweens(globals);
  BindCreation(globals);

  // Drawing.
  BindRenderTextures(globals);
  BindKeywordTable(globals);
  BindEffects(globals);
  BindQualityConfig(globals);

  // The entity interface.
  BindEntityGraphics(globals);
  BindEntityTexts(globals);
  BindEntityControls(globals);
  BindOrderGroups(globals);
  BindEntityLayout(globals);
  BindTextEntry(globals);
  // Attachments are bound between text entry and scrolling here, while the stored types register
  // them with the maps. The two lists agree on the layers but not on each line.
  BindSceneAttachments(globals);
  BindScrolling(globals);

  // The scene components.
  BindSceneComponents(globals);
  // Follows the general scene components, so its members win wherever both register the same one.
  BindAnimatorComponents(globals);
  BindClassicGameplay(globals);

  // Hosts.
  BindDevice(globals);
  BindHostAudio(globals);
  BindVideo(globals);
  BindHostPage(globals);
  BindMiniGameServices(globals);
  // The channel and device bindings of the older framework close the hosts' group, after the
  // bindings for the device, audio, video and page.
  Velmora::BindChannelAgent(globals);
  Velmora::BindDeviceTool(globals);
  Velmora::BindDeviceBridges(globals);

  // The maps.
  BindStreamedScenes(globals);
  BindGridFindWay(globals);

  // The game server's connection.
  BindNet(globals);

  // The profiles.
  BindProfiles(globals);

  // The root.
  BindGameRoot(globals);
  BindScriptCall(globals);
  BindEngineEvent(globals);

  // Runs once the layers have finished, so a member that it registers again is the one that stays.
  ScriptReRegister::Bind(globals);
  // Takes the state itself and not the global module. It comes after the bindings so that the
  // classes it refers to already exist.
  BindSecondNames(state);
  // Logs the difference between two readings of the same clock: a start at 12.5 and an end at
  // 12.75 give 0.25. The re-registration and the second names are included.
  Log::Info("Register lua type cost time: {}", Time::RealTime() - start);
}

}  // namespace Quorvel
