/*
 * Searches transform hierarchies by name and finds a rect's centre in world space. The path search
 * goes down one level per segment, the name search through a whole sub-tree, and both give null
 * when nothing matches.
 */
#include "velmora/core/extensions.h"

#include <algorithm>

namespace Velmora {
namespace {

Transform* FirstChildNamed(const Transform& parent, std::string_view name) {
  Transform* child = parent.FirstChild();
  while (child && child->Name() != name) child = child->NextSibling();
  return child;
}

Vector3 WorldCenter(const RectTransform& rect) {
  const auto corners = rect.WorldCorners();
  return (corners[0] + corners[2]) / 2;
}

}  // namespace

Transform* FindHard(Transform& start, std::string_view path) {
  if (path.empty()) return &start;
  for (Transform* current = &start;;) {
    const size_t slash = path.find('/');
    // For "a/b" the rounds take "a", then "b"; without a slash, npos makes substr give the whole
    // rest. There is no backtracking: a same-named sibling is not tried when the first match lacks
    // the next segment.
    current = FirstChildNamed(*current, path.substr(0, slash));
    if (!current || slash == path.npos) return current;
    path.remove_prefix(slash + 1);
  }
}

Transform* FindByName(Transform& root, std::initializer_list<std::string_view> names) {
  Transform* candidate = &root;
  while (candidate && std::ranges::count(names, candidate->Name()) == 0) candidate = candidate->NextInSubtree(root);
  return candidate;
}

float GetWorldCenterX(const RectTransform& rect) { return WorldCenter(rect).x; }

float GetWorldCenterY(const RectTransform& rect) { return WorldCenter(rect).y; }

}  // namespace Velmora
