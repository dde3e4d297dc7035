/*
 * Translates between engine components, the kinds that mirror them and the bit masks that group
 * them. CalcComponentGroupId converts each component's class to a kind through
 * TryConvertEngineComToRGUICom and ORs the masks together, while GetComponentGroupId takes a
 * stored block's mask from loaded data. The rest picks a node's layer from its flags and forwards
 * to the default graphics assets.
 */
#include "entity/data/rgui_core.h"

#include <bit>

#include "entity/data/com_kinds.h"
#include "entity/data/rgui_datas.h"
#include "foundation/tables/game_layers.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"
#include "widgets/graphics/graphic.h"

namespace Quorvel {

// The first match wins, so UILayer with Layer_Water, 2 + 256, gives the UI layer.
int NodeCreateFlag::LayerOf(int createFlags) {
  if (createFlags & UILayer) return GameLayers::UI();
  if (createFlags & Layer_Walkable) return GameLayers::Walkable();
  if (createFlags & Layer_Water) return GameLayers::Water();
  if (createFlags & Layer_Clickable) return GameLayers::Clickable();
  if (createFlags & Layer_UIScene) return GameLayers::UIScene();
  if (createFlags & Layer_UIEffect1) return GameLayers::UIEffect1();
  return GameLayers::Default();
}

Texture& RGUICore::DefaultWhiteTexture() { return Texture2D::White(); }

// Those of the classic graphics, so that both sorts batch together.
Material& RGUICore::DefaultMaterial() { return Graphic::DefaultGraphicMaterial(); }
Material& RGUICore::DefaultWhiteMaterial() { return Graphic::DefaultGraphicWhiteMaterial(); }
Material& RGUICore::DefaultFontMaterial() { return Graphic::DefaultGraphicFontMaterial(); }

int RGUICore::CalcComponentGroupId(const SceneObject& object) {
  int group = 0;
  for (const Component* component : object.Components()) {
    if (const auto kind = TryConvertEngineComToRGUICom(component->GetType())) group |= ComponentTypeMask(*kind);
  }
  return group;
}

int RGUICore::GetComponentGroupId(int rguiDataId, int comblockId) {
  const auto data = RGUIDatas::GetRGUIData(rguiDataId);
  // The cast turns a negative id into a huge one, so one comparison covers both ends.
  if (data && static_cast<size_t>(comblockId) < data->comBlockPool.size()) {
    return data->comBlockPool[comblockId].componentGroupId;
  }
  Log::Error("[RGUICore] GetComponentGroupId, rguiData不存在, BigBug!!! {}, {}", rguiDataId, comblockId);
  return 0;
}

const Type* RGUICore::GetEngineComponentType(ComType kind) {
  const ComKind* description = ComKinds::Find(kind);
  return description ? description->engineType : nullptr;
}

std::optional<ComType> RGUICore::TryConvertEngineComToRGUICom(const Type& type) {
  // Each round takes the lowest set bit and then clears it: 0b10110 yields the kinds 1, 2 and 4.
  for (auto rest = static_cast<unsigned>(ComKinds::MirroredGroup()); rest != 0; rest &= rest - 1) {
    const auto kind = static_cast<ComType>(std::countr_zero(rest));
    // Compares addresses, so a subclass does not match through its base class.
    if (GetEngineComponentType(kind) == &type) return kind;
  }
  return std::nullopt;
}

}  // namespace Quorvel
