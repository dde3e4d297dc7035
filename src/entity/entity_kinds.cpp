/*
 * Ties component classes to ComType values in the ComKinds registry. The one function makes a
 * plain run of template calls: AddMirror for a class paired with a platform class, Add for one
 * that stands alone. No state is kept here, and each ComType value is registered once.
 */
#include "entity/components/canvas_components.h"
#include "entity/components/collider_mirrors.h"
#include "entity/components/rgui_camera.h"
#include "entity/components/rgui_name_table.h"
#include "entity/components/rgui_node_prefab_list.h"
#include "entity/components/transform_mirrors.h"
#include "entity/data/com_kinds.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"

namespace Quorvel {

void RegisterEntityKinds() {
  ComKinds::AddMirror<RGUITransform, Transform, TransformItem>(ComType::Transform);
  ComKinds::AddMirror<RGUIRectTransform, RectTransform, RectTransformItem>(ComType::RectTransform);
  ComKinds::AddMirror<RGUICanvasRenderer, CanvasRenderer, CanvasRendererItem>(ComType::CanvasRenderer);
  ComKinds::AddMirror<RGUICanvas, Canvas, CanvasItem>(ComType::Canvas);
  ComKinds::AddMirror<RGUICanvasGroup, CanvasGroup, CanvasGroupItem>(ComType::CanvasGroup);
  ComKinds::AddMirror<RGUICamera, Camera, CameraItem>(ComType::Camera);
  ComKinds::AddMirror<RGUIBoxCollider, BoxCollider, BoxColliderItem>(ComType::BoxCollider);
  ComKinds::AddMirror<RGUIMeshCollider, MeshCollider, MeshColliderItem>(ComType::MeshCollider);
  ComKinds::AddMirror<RGUICapsuleCollider, CapsuleCollider, CapsuleColliderItem>(ComType::CapsuleCollider);
  // No item type is named here, nor for NodePrefabList below, so these two rest on what the
  // templates do without one.
  ComKinds::AddMirror<RGUIPolygonCollider2D, PolygonCollider2D>(ComType::PolygonCollider2D);
  ComKinds::Add<RGUICanvasScaler, CanvasScalerItem>(ComType::CanvasScaler);
  ComKinds::Add<RGUINameTable, NameTableItem>(ComType::NameTable);
  ComKinds::Add<RGUINodePrefabList>(ComType::NodePrefabList);
}

}  // namespace Quorvel
