#pragma once

namespace Quorvel {

/// The numbers of the layers that the game uses, or -1 for a name that the layer table lacks.
/// Each is looked up on first use and then kept for the life of the process.
class GameLayers {
 public:
  static constexpr int Default() { return 0; }
  static int Walkable();
  static int Clickable();
  static int MainRole();
  static int Role();
  static int AreaAtmosphere();
  static int Water();
  static int BigBuilding();
  static int SmallBuilding();
  static int UI3D();
  static int UI3DTerrain();
  static int UI3DEffect();
  static int UIScene();
  static int ImportantCullingDec1();
  static int ImportantCullingDec2();
  static int ImportantCulling1();
  static int ImportantCulling2();
  static int ImportantCullingMax();
  static int CastShadow();
  static int UIEffect1();
  static int WaterSurface();
  static int Invisible();
  static int Road();
  static int AreaType();
  static int UI();
};

/// The entity runtime's name for the same table.
using RGameLayers = GameLayers;

}  // namespace Quorvel
