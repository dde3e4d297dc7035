#pragma once

#include <tiny_gltf.h>

#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "fmt/format.h"

// What the glTF importers share. Only their .cpp files include it.
namespace Quorvel::Pack {

class Context;
struct SourceAsset;

/// A mistake in the file. The importer adds the file's name.
using BadFile = std::out_of_range;

template <class T>
const T& At(const std::vector<T>& items, int index, std::string_view what) {
  if (index < 0 || index >= std::ssize(items)) throw BadFile(fmt::format("there is no {} {}", what, index));
  return items[index];
}

tinygltf::Model ParseGltf(Context& context, const std::string& file);
/// Each element is filled up from (0, 0, 0, 1).
std::vector<glm::dvec4> ReadAccessor(const tinygltf::Model& model, int index);
glm::dmat4 LocalMatrix(const tinygltf::Node& node);

/// A file with skins or animations: its skinned mesh, its avatar, a template of its node tree with the skinned
/// renderer and an animator on the root, and each of its animations as a clip.
void ImportGltfRig(Context& context, SourceAsset& asset, const tinygltf::Model& model);

}  // namespace Quorvel::Pack
