#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/skinned_mesh_renderer.h"
#include "pools/skins/change_skin_bone.h"

namespace Quorvel {

using Engine::Renderer;
using Engine::SkinnedMeshRenderer;
using Engine::Transform;

/// An object's name without any "(Clone)": the name of its model.
std::string ModelName(std::string_view objectName);

/// The actor's own renderer of each part, by SkinType: the first skinned renderer below it, inactive ones too, whose
/// name ends in "Hair", else "Face", else "Body".
using SkinRenderers = std::array<Ref<SkinnedMeshRenderer>, kSkinTypeCount>;
SkinRenderers FindSkinRenderers(const SceneObject& actor);

/// The process-wide pool of bone arrays. Skeletons of up to 100 bones share arrays of 100 slots; longer ones get
/// arrays of their own length, which are not kept. A borrowed array comes back empty.
class BoneArrays {
 public:
  static constexpr size_t kPooledLength = 100;
  using Array = std::vector<Ref<Transform>>;

  static std::unique_ptr<Array> Get(size_t length);
  static void Release(std::unique_ptr<Array> array);
  static void Clear();
  static int PooledCount();
  /// Borrowed and not yet given back.
  static int LentCount();
};

/// Sets a renderer's bones to the whole bone array, empty tail included: a pooled array is longer than most parts.
void SetRendererBones(SkinnedMeshRenderer& renderer, const BoneArrays::Array& bones);

/// An actor model's bones by name, each to its path below the root: depth first, parents first, the first node of a
/// name winning, the root and any node named like the model left out. Built once per model name and shared.
class BoneMaps {
 public:
  using Map = std::unordered_map<std::string, std::string>;

  /// The map of the actor's model, made at the first call for its name.
  static const Map& Of(Transform& actorRoot);
  static void ClearCacheDic();
  static int CachedCount();

  /// A part model's bone names, in bone order, kept per part type and part name; `names` fills a miss.
  static const std::vector<std::string>& PartBoneNames(SkinType skinType, std::string_view partObjectName,
                                                       std::vector<std::string> (*names)(const SceneObject&),
                                                       const SceneObject& part);
};

}  // namespace Quorvel
