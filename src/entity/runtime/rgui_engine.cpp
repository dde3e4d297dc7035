/*
 * Starts, drives and stops the services of the entity runtime in a fixed order. Initialize stores
 * the switch and the interface layer's services, starts the runtime's own and then adopts the
 * scene's root; the frame hooks pass each phase on to them until OnGameStop takes everything down.
 * Two flags are kept: isOpen_ holds the decision of the last start, while isRunning also turns
 * false at the stop and gates the services and most of the frame's work.
 */
#include "entity/runtime/rgui_engine.h"

#include "entity/components/rgui_com_block.h"
#include "entity/data/rgui_datas.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_node_tree_batcher.h"
#include "entity/nodes/rgui_runners.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_pools.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "entity/runtime/rgui_tweens.h"
#include "foundation/tables/srp_player_prefs.h"
#include "foundation/tables/system_infos.h"
#include "loading/player_prefs.h"
#include "loading/tables/init_cfg_bundle.h"
#include "platform/input/events/event_dispatch.h"
#include "platform/objects/log.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"

namespace Quorvel {
namespace {

/// Finds the handlers of an event among a node's components.
class RGUIExcuteEvent final : public IRGUIExecuteEvent {
 public:
  // An object without a node, or with an inactive one, adds nothing. Handlers are listed in the
  // order of the node's components.
  void GetEventList(EventKind kind, SceneObject& object, HandlerList& handlers) override {
    const RGUINode* node = RGUINodeTree::GetNodeInGo(&object);
    if (!node || !node->IsActive()) return;
    for (RGUICom* com : node->comBlock->Coms()) {
      auto* handler = com->IsEnabled() ? dynamic_cast<EventHandler*>(com) : nullptr;
      if (handler && handler->HandledEvents().Has(kind)) handlers.emplace_back(*com, *handler);
    }
  }

  /// The loading screen is made of classic widgets, whose buttons must work for as long as those are still drawn.
  bool AnswersFor(const SceneObject& object) const override {
    return CanvasUpdateRegistry::IsUseRGUI() || RGUINodeTree::GetNodeInGo(&object);
  }
};

RGUIExcuteEvent eventLookup;
RGUIEngine::Services services;
/// Started, with the runtime on, and not stopped since.
bool isRunning = false;

// Does nothing for a service that was left null, or once isRunning is false.
template <class... Args>
void CallService(void (*service)(Args...), Args... args) {
  if (isRunning && service) service(args...);
}

// With the runtime off the section is left unread and still counts as a success, so only a real
// read error is reported as false.
bool ReadIndex(ByteSpan section) {
  if (!RGUIEngine::IsOpen()) return true;
  const Result<> read = RGUIDatas::ReadDataInBuffer(section);
  if (!read) Log::Error("[RGUIDatas] ReadDataInBuffer, {}", read.Error());
  return static_cast<bool>(read);
}

void AdoptGameRoot() {
  RGUINodeTree::donotResetEngineComponent = true;
  const RGUINode* root = RGUINodeTree::CreateNodes(SceneObject::Find("GameRoot"));
  RGUINodeTree::donotResetEngineComponent = false;
  if (!root) return;
  for (const char* name : {"UILayer", "SceneObjLayer", "EffectLayer", "LoaderLayer"}) {
    // A layer that the root lacks is passed over, and the others are still marked.
    if (RGUINode* layer = root->FindChildNodeByName(name, false)) layer->MarkLogicRootTransform();
  }
}

}  // namespace

void RGUISetting::Describe(Fields& f) {
  f.Field("isBuildRguiData", isBuildRguiData);
  f.Field("isDebug", isDebug);
  f.Field("isStripGoName", isStripGoName);
}

bool RGUIEngine::DecideIsUseRGUI(bool buildSetting) {
  constexpr int kForcedOff = 0, kForcedOn = 1, kAsBuilt = 2;
  const int choice = WebGLPlayerPrefs::GetInt("open_rgui", kAsBuilt);
  // With nothing stored the choice is 2, so both the build setting and s_isAssetBundle must be
  // true. A stored 1 wins even when both are false, a stored 0 loses even when both are true, and
  // another number such as 7 acts like 2.
  return choice == kForcedOn || (choice != kForcedOff && buildSetting && SystemInfos::s_isAssetBundle);
}

void RGUIEngine::Initialize(bool isUseRGUI, const Services& interfaceServices) {
  // Set before the services start, because CallService below already asks isRunning.
  isOpen_ = isRunning = isUseRGUI;
  services = interfaceServices;
  RGUIDatas::Initialize();
  WebGLInitCfgLzmaBundle::SetSectionReader(WebGLInitCfgLzmaBundle::SerializeID::RGUIDatas, ReadIndex);
  // Also with the runtime off: a lookup left by an earlier start would hide every classic handler.
  EventDispatch::SetRGUIExecuteEvent(isOpen_ ? &eventLookup : nullptr);
  if (!isOpen_) return;

  RGUINodeTree::Initialize();
  RGUIPools::Initialize();
  RGUIPrefabPools::Initialize();
  RGUIGameObjectPool::Initialize();
  RGUIRunners::Initialize();
  RGUITweens::Initialize();
  CallService(services.initialize);
  AdoptGameRoot();
  Log::Error("[RGUIEngine] 注意：当前正在使用RGUI，此为测试功能");
}

void RGUIEngine::OnGameStop() {
  RGUIDatas::OnGameStop();
  // A second stop, or one after a start with the runtime off, ends here, with just RGUIDatas
  // stopped.
  if (!std::exchange(isRunning, false)) return;
  RGUINodeTree::OnGameStop();
  RGUIPrefabPools::OnGameStop();
  RGUIGameObjectPool::OnGameStop();
  RGUIGameObjects::OnGameStop();
  RGUIRunners::OnGameStop();
  // Called directly, since isRunning is already false and CallService would skip it.
  if (services.onGameStop) services.onGameStop();
  RGUINodeTreeBatcher::OnGameStop();
  // Stays behind the interface layer's stop, which is promised that the components still exist.
  RGUIPools::OnGameStop();
}

// A null setting leaves debug mode as it was. Inside the network it is turned on whatever the
// asset says; elsewhere the asset's flag or a stored 1 is enough.
void RGUIEngine::SetRguiSetting(const RGUISetting* setting) {
  if (!isOpen_ || !setting) return;
  if (SystemInfos::s_isInsideNetWork) {
    SetIsOpenDebug(true);
  } else {
    isDebug_ = setting->isDebug || SRPPlayerPrefs::GetInt("open_debugrgui", 0) == 1;
    if (isDebug_) Log::Error("[RGUIEngine] 注意！当前开启了RGUI Debug模式，将影响性能");
  }
  if (isDebug_) CallService(services.initDebugWindow);
}

// UpdateDestroyNodes runs at three points of a frame, here, after Update and after LateUpdate, and
// none of them asks isRunning first.
void RGUIEngine::OnGameUpdateStart() { RGUINodeTree::UpdateDestroyNodes(); }

void RGUIEngine::UpdateLoad() { CallService(services.updateLoad); }

void RGUIEngine::Update() {
  if (!isRunning) return;
  RGUINodeTree::Update();
  // RGUIRunners lets a component's exception through to its caller, so this step goes through
  // Guarded, as does the one in LateUpdate.
  Guarded(RGUIRunners::Update);
  RGUIPrefabPools::Update();
  RGUIGameObjectPool::Update();
  RGUIGameObjects::Update();
  CallService(services.update);
}

void RGUIEngine::OnGameUpdateEnd() { RGUINodeTree::UpdateDestroyNodes(); }

void RGUIEngine::LateUpdate() {
  if (isRunning) Guarded(RGUIRunners::LateUpdate);
}

void RGUIEngine::OnGameLateUpdateEnd() { RGUINodeTree::UpdateDestroyNodes(); }

void RGUIEngine::OnSetIsInFullScreenView(bool isInFullScreenView) {
  CallService(services.setIsInFullScreenView, isInFullScreenView);
}

}  // namespace Quorvel
