/*
 * Fills the registry of stored types in a single pass that has no branches, takes no input and
 * returns nothing. Layers with several types of their own bring a function that registers them,
 * while the remaining types are named here as template arguments of StoredTypes::Add. The pass
 * climbs from the platform through the widgets, pools, entity runtime and maps to the root.
 * Because the client and the packer run the same list, a type added here is known to both, and one
 * left out is unknown to both unless something else registers it.
 */
#include "app/orders/stored_type_list.h"

#include "app/game_root.h"
#include "classic/classic_bindings.h"
#include "entity/data/com_kinds.h"
#include "entity/runtime/rgui_engine.h"
#include "hosts/audio/audio_setting.h"
#include "hosts/audio/timed_sound.h"
#include "hosts/device/plat_setting.h"
#include "hosts/keyboards/wx_input_field.h"
#include "hosts/page/page_services.h"
#include "hosts/video/video_setting.h"
#include "loading/residency/base_res.h"
#include "loading/tables/string_pool.h"
#include "platform/animation/animation_system.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/graphics.h"
#include "platform/media/media_bindings.h"
#include "platform/particles/particle_system.h"
#include "platform/skeleton2d/skeleton_data_asset.h"
#include "platform/timeline/timeline.h"
#include "pools/animation/actor_anim_controller_setting.h"
#include "pools/animation/animation_attach.h"
#include "pools/animation/avatar_pools.h"
#include "pools/animation/timeline_asset_attach.h"
#include "pools/classic/attach_bindings.h"
#include "pools/interface/text_warmup.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"
#include "pools/scene/reflection_probe_attach.h"
#include "pools/scene/scene_pool_bindings.h"
#include "profiling/devtools/scene_driver.h"
#include "profiling/devtools/show_fps.h"
#include "profiling/devtools/tool_params_setting.h"
#include "render/render_types.h"
#include "scene_components/attachments/attachment_kinds.h"
#include "scene_components/mirrors/rgui_animation.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "scene_components/scene_component_kinds.h"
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
#include "velmora/effects/effect_bindings.h"
#include "velmora/tables/ui_name_table.h"
#include "velmora/tables/ui_variable_table.h"
#include "velmora/ui/input_bindings.h"
#include "velmora/ui/toolkit_bindings.h"
#include "widgets/controls/control_bindings.h"
#include "widgets/emoji/emoji_bindings.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/layout/node_prefab_list.h"
#include "widgets/layout/resolution_adapters.h"
#include "widgets/layout/safe_area_adpater.h"

namespace Quorvel {

// By layer, lowest first.
void RegisterStoredTypes() {
  // The platform's types come first, since the components registered further down build on
  // graphics, animation and media.
  Graphics::Install();
  ParticleSystem::Install();
  AnimationSystem::Install();
  InstallTimeline();
  InstallMediaTypes();
  InstallSkeletonTypes();

  // The classic widgets and the older framework.
  InstallClassicGraphics();
  InstallEmojiTypes();
  RegisterControlTypes();
  LayoutRebuilder::Install();
  // One call takes several types, named by their C++ classes. A misspelt or deleted class
  // therefore fails to compile here instead of going missing when an archive is read.
  StoredTypes::Add<SafeAreaAdpater, NodePrefabList, ResolutionAdapter, ResolutionImageAdapter>();
  StoredTypes::Add<UIReAdjustLocalPosToInt, UIPrefabPanel, UIBundleDependChecker>();
  // These classes live in the Velmora namespace, so they need the prefix; the calls below carry it
  // for the same reason.
  StoredTypes::Add<Velmora::UINameTable, Velmora::UIVariableTable>();
  Velmora::RegisterInputComponentTypes();
  Velmora::RegisterAudioTypes();
  Velmora::RegisterToolkitTypes();
  Velmora::RegisterAnimatorTypes();
  Velmora::RegisterEffectTypes();

  // Loading and the pools.
  StoredTypes::Add<WebGLBaseResSetting, WebGLStringPoolSetting>();
  StoredTypes::Add<UILodsSetting, UIMinLodsSetting, TextWarmupSetting>();
  RegisterScenePoolTypes();
  // These attachments are listed by hand, whereas the scene pools above and the picture
  // attachments below come through functions of their layer. Look in those functions before adding
  // a type, so that it is not entered twice.
  StoredTypes::Add<AvatarAttach, AnimationAttach, ActorAnimControllerSetting, TimelineAssetAttach>();
  StoredTypes::Add<ReflectionProbeAttach>();
  RegisterPictureAttachmentTypes();

  // The entity runtime.
  StoredTypes::Add<RGUISetting>();
  // From here on, kinds of entity components are registered as well as stored types. The general
  // kinds go in before the animator and animation kinds.
  RegisterEntityKinds();
  RegisterAnimatorKinds();
  RegisterAnimationKinds();

  // Drawing.
  RegisterRenderTypes();
  // The quality types are added directly, after the render types of the same layer.
  StoredTypes::Add<QualityConfig, QualityControlActive>();

  // The entity interface.
  RegisterGraphicKinds();
  RegisterTextKinds();
  RegisterControlKinds();
  RegisterOrderKinds();
  RegisterLayoutKinds();
  RegisterTextEntryKinds();

  // The maps.
  RegisterSceneTypes();
  // Attachments and scrolling are registered with the maps, after the interface kinds. The binder
  // for scripts has a separate order of its own, so a change to one list does not carry over to
  // the other.
  RegisterSceneAttachmentKinds();
  RegisterScrollKinds();

  // The scene components.
  RegisterSceneComponentKinds();
  RegisterClassicTypes();

  // The developer's tools.
  StoredTypes::Add<ShowFPS, ToolParamsSetting, SrpToolParamsSetting, LimitSceneEffects, DrawColorBoxColider,
                   ParticleAnimationTexMaker, TestCase, SceneDriver>();

  // Hosts and the root.
  StoredTypes::Add<WebGLWXAudioSetting, WebGLWXAudioSource, WebGLVideoSetting>();
  StoredTypes::Add<WxInputField, MiGameHelper, RTSystemInfoGet>();
  // The root closes the list, together with the platform setting that its InitializeModules reads
  // through Current().
  StoredTypes::Add<WebGLPlatSetting, GameRoot>();
}

}  // namespace Quorvel
