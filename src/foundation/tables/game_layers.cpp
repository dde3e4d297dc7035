#include "foundation/tables/game_layers.h"

#include "platform/objects/layers.h"

namespace Quorvel {
namespace {

/// Each instantiation, and so each getter, keeps a number of its own.
template <int (*Getter)()>
int Cached(std::string_view name) {
  static const int layer = Engine::Layers::NameToLayer(name);
  return layer;
}

}  // namespace

int GameLayers::Walkable() { return Cached<Walkable>("Walkable"); }
int GameLayers::Clickable() { return Cached<Clickable>("Clickable"); }
int GameLayers::MainRole() { return Cached<MainRole>("MainRole"); }
int GameLayers::Role() { return Cached<Role>("Role"); }
int GameLayers::AreaAtmosphere() { return Cached<AreaAtmosphere>("AreaAtmosphere"); }
int GameLayers::Water() { return Cached<Water>("Water"); }
int GameLayers::BigBuilding() { return Cached<BigBuilding>("BigBuilding"); }
int GameLayers::SmallBuilding() { return Cached<SmallBuilding>("SmallBuilding"); }
int GameLayers::UI3D() { return Cached<UI3D>("UI3D"); }
int GameLayers::UI3DTerrain() { return Cached<UI3DTerrain>("UI3DTerrain"); }
int GameLayers::UI3DEffect() { return Cached<UI3DEffect>("UI3DEffect"); }
int GameLayers::UIScene() { return Cached<UIScene>("UIScene"); }
int GameLayers::ImportantCullingDec1() { return Cached<ImportantCullingDec1>("ImportantCullingDec1"); }
int GameLayers::ImportantCullingDec2() { return Cached<ImportantCullingDec2>("ImportantCullingDec2"); }
int GameLayers::ImportantCulling1() { return Cached<ImportantCulling1>("ImportantCullingInc1"); }
int GameLayers::ImportantCulling2() { return Cached<ImportantCulling2>("ImportantCullingInc2"); }
int GameLayers::ImportantCullingMax() { return Cached<ImportantCullingMax>("ImportantCullingMax"); }
int GameLayers::CastShadow() { return Cached<CastShadow>("CastShadow"); }
int GameLayers::UIEffect1() { return Cached<UIEffect1>("UIEffect1"); }
int GameLayers::WaterSurface() { return Cached<WaterSurface>("WaterSurface"); }
int GameLayers::Invisible() { return Cached<Invisible>("Invisible"); }
int GameLayers::Road() { return Cached<Road>("Road"); }
int GameLayers::AreaType() { return Cached<AreaType>("AreaType"); }
int GameLayers::UI() { return Cached<UI>("UI"); }

}  // namespace Quorvel
