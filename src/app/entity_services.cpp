/*
 * Builds the set of callbacks through which the entity runtime starts, updates and stops the UI
 * classes above it. The listed calls do not run here; the runtime makes them later through the
 * slots. Only the camera slot of RGUICanvas is filled at once, as a side effect.
 */
#include "app/entity_services.h"

#include "debugger/debug_window.h"
#include "entity/components/canvas_components.h"
#include "render/core/cameras.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "ui/graphics/images/rgui_picture_attachments.h"
#include "ui/graphics/images/rgui_srp_graphic.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "ui/graphics/text/rgui_fonts.h"
#include "ui/graphics/text/rgui_text_generators.h"
#include "ui/order/rgui_override_order.h"

namespace Quorvel {

RGUIEngine::Services EntityServices() {
  RGUICanvas::uiCamera = &Cameras::UICamera;

  RGUIEngine::Services services;
  services.initialize = [] {
    RGUIFontUpdateTracker::Initialize();
    RGUITextGenerators::Initialize();
    RGUIGraphicMeshPool::Initialize();
    RGUIEmojiTexts::Initialize();
    RGUIOverrideOrderGroupMgr::Instance().Initialize();
    RGUIAnimators::Initialize();
  };
  services.updateLoad = [] {
    RGUIImageAttachs::Update();
    RGUIRawImageAttachs::Update();
  };
  services.update = [] {
    RGUITextGenerators::Update();
    RGUIGraphicMeshPool::Update();
  };
  services.setIsInFullScreenView = RGUISrpGraphics::OnSetIsInFullScreenView;
  // Longer than the initialize list, because some classes here have no set-up step there. A
  // restart stays in the same process, so a new service with static state needs a line here too.
  // RGUIAnimator and RGUIAnimators are separate classes, and both must be stopped.
  services.onGameStop = [] {
    RGUIFontUpdateTracker::OnGameStop();
    RGUIImageAttachs::OnGameStop();
    RGUIRawImageAttachs::OnGameStop();
    RGUIFontAttachs::OnGameStop();
    RGUIEmojiTexts::OnGameStop();
    RGUITextGenerators::OnGameStop();
    RGUIGraphicMeshPool::OnGameStop();
    RGUISrpGraphics::OnGameStop();
    RGUIOverrideOrderGroupMgr::Instance().OnGameStop();
    RGUIAnimator::OnGameStop();
    RGUIAnimators::OnGameStop();
    RGUIActorAnimControllerSettings::OnGameStop();
    RGUIActorAnimControllers::Table().Clear();
  };
  services.initDebugWindow = RGUIRuntimeDebugWindow::Init;
  return services;
}

}  // namespace Quorvel
