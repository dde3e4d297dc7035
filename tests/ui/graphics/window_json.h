#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace Quorvel {

/// The JSON of a node whose centre lies `position` from its parent's.
inline std::string Box(std::string_view name, Engine::Vector2 position, Engine::Vector2 size,
                       std::string_view components, const std::vector<std::string>& children = {}) {
  return fmt::format(R"({{"name": "{}", "components": {{
      "RectTransform": {{"anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}}{}{}}}, "children": [{}]}})",
                     name, position.x, position.y, size.x, size.y, components.empty() ? "" : ", ", components,
                     fmt::join(children, ", "));
}

/// An overlay canvas with a raycaster.
inline std::string WindowOf(const std::vector<std::string>& children) {
  return Box("Window", {}, {}, R"("Canvas": {}, "GraphicRaycaster": {})", children);
}

/// An image without a sprite, for the components of a Box.
inline std::string Fill(std::string_view color, std::string_view moreFields = {}) {
  return fmt::format(R"("Image": {{"color": "{}"{}{}}})", color, moreFields.empty() ? "" : ", ", moreFields);
}

}  // namespace Quorvel
