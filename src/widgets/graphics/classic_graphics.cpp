/*
 * Makes the classic graphics ready for use in one call: it installs the canvases, registers the
 * component types for archives and hooks the widget update to the canvases' pre-draw event.
 */
#include "widgets/graphics/classic_graphics.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/canvas/canvases.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/canvas/graphic_raycaster.h"
#include "widgets/graphics/effect_materials.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/mesh_sprite.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/shadow.h"
#include "widgets/graphics/text.h"
#include "widgets/graphics/text_effects.h"
#include "widgets/graphics/ui_grey.h"
#include "widgets/masks/clear_mask_graphic.h"
#include "widgets/masks/erase_handler.h"
#include "widgets/masks/guide_mask.h"
#include "widgets/masks/mask.h"
#include "widgets/masks/rect_mask_2d.h"
#include "widgets/text_entry/text_input_limit.h"

namespace Engine {

void InstallClassicGraphics() {
  Canvases::Install();
  // A classic component that archives are to store has to be named in one of these lists; the
  // split into several calls has no effect on the result.
  StoredTypes::Add<Image, RawImage, Text, InterfaceText, CanvasScaler, GraphicRaycaster, Mask, RectMask2D, Shadow,
                   Outline>();
  StoredTypes::Add<TextSpacing, UIGradient, TextInputLimitChar, UIGrey, EraseHandler, GuideMask, MeshSprite>();
  StoredTypes::Add<ClearMaskGraphic>();
  StoredTypes::Add<UIMaterialEffect, UIGrayscale, UIBlur, UIOuterBevel, UIOverlayTexture, UIDepthEffect,
                   UIInnerBevel>();
  StoredTypes::Add<UILetterSpacing, UITextExpand, UIFlippable, UISkew, UICurvedText, UICylinderText, UIImageMirror>();
  // Without this nothing here would attach PerformUpdate to the pre-draw event, and dirtied
  // graphics would stay in the queue.
  CanvasUpdateRegistry::Initialize();
}

}  // namespace Engine
