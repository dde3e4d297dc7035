/*
 * Translates between layer numbers and names through one fixed table, in which a name's position
 * is its number. Both directions read that table, so they cannot disagree. The table has 32 places
 * but fewer names, and the places left over hold empty strings, which both lookups have to allow
 * for.
 */
#include "platform/objects/layers.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

// Packed content stores the numbers, so names are only ever added at the end.
constexpr std::array<std::string_view, Layers::kCount> kNames = {"Default",
                                                                 "Walkable",
                                                                 "Clickable",
                                                                 "Invisible",
                                                                 "Water",
                                                                 "UI",
                                                                 "WaterSurface",
                                                                 "Road",
                                                                 "MainRole",
                                                                 "Role",
                                                                 "AreaAtmosphere",
                                                                 "AreaType",
                                                                 "BigBuilding",
                                                                 "SmallBuilding",
                                                                 "CastShadow",
                                                                 "UIScene",
                                                                 "UI3D",
                                                                 "UI3DTerrain",
                                                                 "UI3DEffect",
                                                                 "UIEffect1",
                                                                 "ImportantCullingDec1",
                                                                 "ImportantCullingDec2",
                                                                 "ImportantCullingInc1",
                                                                 "ImportantCullingInc2",
                                                                 "ImportantCullingMax"};

}  // namespace

// A linear search for an exact match, case included: "UI" gives 5, while "ui" gives -1.
int Layers::NameToLayer(std::string_view name) {
  const auto found = std::ranges::find(kNames, name);
  // The empty name needs its own test: the search would find it at 25, the first place without a
  // name, and report that as a layer.
  return name.empty() || found == kNames.end() ? -1 : static_cast<int>(found - kNames.begin());
}

// The range is tested before the table is read, so -1 from a failed NameToLayer may be passed
// straight in. Layer 24 gives the last name; 25 to 31 give the empty string stored there, and 32
// the one written here.
std::string_view Layers::LayerToName(int layer) { return layer >= 0 && layer < kCount ? kNames[layer] : ""; }

}  // namespace Engine
