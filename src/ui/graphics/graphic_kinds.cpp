#include "ui/graphics/graphic_kinds.h"

#include "entity/data/com_kinds.h"
#include "platform/assets/fields/stored_types.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/images/rgui_picture_attachments.h"
#include "ui/graphics/images/rgui_raw_image.h"
#include "ui/graphics/images/rgui_srp_graphic.h"
#include "ui/graphics/rgui_block_polygon.h"
#include "ui/graphics/rgui_camera_snapshot.h"
#include "ui/graphics/rgui_graphic_raycaster.h"
#include "ui/graphics/rgui_masks.h"
#include "ui/graphics/rgui_skeleton_graphic.h"
#include "ui/graphics/ui_reflection.h"

namespace Quorvel {

void RegisterGraphicKinds() {
  ComKinds::Add<RGUIImage, ImageItem>(ComType::Image);
  ComKinds::Add<RGUICircleImage, CircleImageItem>(ComType::CircleImage);
  ComKinds::Add<RGUIRawImage, RawImageItem>(ComType::RawImage);
  ComKinds::Add<RGUICircleRawImage, CircleRawImageItem>(ComType::CircleRawImage);
  ComKinds::Add<RGUISrpGraphic>(ComType::SrpGraphic);
  ComKinds::Add<RGUIBlockPolygon, RGUIBlockPolygonItem>(ComType::UIBlockPolygon);
  ComKinds::Add<RGUISkeletonGraphic, SkeletonGraphicItem>(ComType::SkeletonGraphic);
  ComKinds::Add<RGUISkeletonGhostRenderer, SkeletonGhostRendererItem>(ComType::SkeletonGhostRenderer);

  ComKinds::Add<RGUIImageAttach, ImageAttachItem>(ComType::ImageAttach);
  ComKinds::Add<RGUIRawImageAttach, RawImageAttachItem>(ComType::RawImageAttach);
  ComKinds::Add<RGUISpriteAttach, SpriteAttachItem>(ComType::SpriteAttach);

  ComKinds::Add<RGUIMask, MaskItem>(ComType::Mask);
  ComKinds::Add<RGUIRectMask2D, RectMask2DItem>(ComType::RectMask2D);
  ComKinds::Add<RGUIGraphicRaycaster, GraphicRaycasterItem>(ComType::GraphicRaycaster);
  ComKinds::Add<RGUIUICameraSnapshotF4, UICameraSnapshotF4Item>(ComType::UICameraSnapshotF4);

  // A classic component that needs the interface camera.
  StoredTypes::Add<UIReflection>();
}

}  // namespace Quorvel
