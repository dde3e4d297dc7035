/*
 * Turns engine and entity values into what the entity debugger shows. The two row helpers reduce
 * their argument to a row kind that the implementing class draws, and the free functions turn enum
 * and flag numbers into text for its Enum and Flags rows.
 */
#include "entity/components/inspector_rows.h"

#include "entity/components/rgui_entity.h"
#include "entity/nodes/rgui_node.h"
#include "widgets/layout/layout_frame.h"

namespace Quorvel {

void InspectorRows::Node(std::string_view label, const RGUINode* node) {
  const RGUIEntity* entity = node ? node->entity : nullptr;
  // A destroyed entity counts as none, so its scene object is not asked for.
  Object(label, entity && !entity->IsDestroyed() ? &entity->GetObject() : nullptr);
}

void InspectorRows::Padding(std::string_view label, const Engine::Padding& padding) {
  Vector4(label, {static_cast<float>(padding.left), static_cast<float>(padding.right), static_cast<float>(padding.top),
                  static_cast<float>(padding.bottom)});
}

std::string EnumName(std::span<const std::string_view> names, int value) {
  // The sign is tested before the cast, and an empty name marks a gap in the numbering.
  if (value >= 0 && static_cast<size_t>(value) < names.size() && !names[value].empty()) {
    return std::string(names[value]);
  }
  return std::to_string(value);
}

std::string FlagNames(std::span<const std::string_view> namesByBit, int value) {
  std::string text;
  int unnamed = 0;
  for (int bit = 0; bit < 32; ++bit) {
    // Shifting an unsigned one keeps bit 31 well defined.
    const int mask = static_cast<int>(1u << bit);
    if (!(value & mask)) continue;
    if (static_cast<size_t>(bit) < namesByBit.size() && !namesByBit[bit].empty()) {
      text += text.empty() ? "" : ", ";
      text += namesByBit[bit];
    } else {
      unnamed |= mask;
    }
  }
  // Unnamed bits are gathered into one number at the end: with the names "A" and "B", 13 has bits
  // 0, 2 and 3 and gives "A, 12".
  if (unnamed) text += (text.empty() ? "" : ", ") + std::to_string(unnamed);
  return text.empty() ? "0" : text;
}

std::string TextAnchorName(TextAnchor anchor) {
  constexpr std::string_view kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  return EnumName(kNames, static_cast<int>(anchor));
}

}  // namespace Quorvel
