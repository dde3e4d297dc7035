#include "app/entity_services.h"

#include "entity/components/canvas_components.h"
#include "render/core/cameras.h"
#include "ui/graphics/rgui_picture_attachments.h"
#include "ui/graphics/rgui_srp_graphic.h"

namespace Quorvel {

RGUIEngine::Services EntityServices() {
  RGUICanvas::uiCamera = &Cameras::UICamera;

  RGUIEngine::Services services;
  services.initialize = [] { RGUIGraphicMeshPool::Initialize(); };
  services.updateLoad = [] {
    RGUIImageAttachs::Update();
    RGUIRawImageAttachs::Update();
  };
  services.update = [] { RGUIGraphicMeshPool::Update(); };
  services.setIsInFullScreenView = RGUISrpGraphics::OnSetIsInFullScreenView;
  services.onGameStop = [] {
    RGUIImageAttachs::OnGameStop();
    RGUIRawImageAttachs::OnGameStop();
    RGUIGraphicMeshPool::OnGameStop();
    RGUISrpGraphics::OnGameStop();
  };
  return services;
}

}  // namespace Quorvel
