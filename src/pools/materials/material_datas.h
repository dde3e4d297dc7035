#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Engine {
class Archive;
class Material;
}  // namespace Engine

namespace Quorvel {

/// A texture that a material wants. All three are string ids.
struct MaterialTexture {
  int32_t nameId = 0;
  int32_t assetGuidStrId = 0;
  /// The reduced texture; below 1 if there is none.
  int32_t assetGuidStrIdLod1 = 0;
};
/// Shared, since a holder may outlive the table that the list came from.
using MaterialTextures = std::shared_ptr<const std::vector<MaterialTexture>>;

/// Builds the materials of the material table on demand, and shares them. One whose last reference has gone is reset
/// and kept for the next material of its shader. Misuse is logged, never thrown. Main thread only.
class MaterialDatas {
 public:
  static constexpr size_t kMaxPooledPerShader = 1000;

  static bool ReadDataInBuffer(ByteSpan section);
  /// Takes each shader of the table from its template material in the archive "shaders".
  static void Initialize(Archive& shaders);
  /// Resets one released material.
  static void Update();
  /// Destroys every material. The table stays.
  static void OnGameStop();

  /// Takes a reference. Null for an unknown id, or for a material whose shader is missing.
  static Material* GetSharedMaterial(int32_t materialId);
  static void ReleaseSharedMaterial(int32_t materialId);
  /// By its lower-case asset name, with the extension. Takes a reference.
  static Material* GetMiscSharedMaterial(std::string_view assetName);

  /// A private copy, which holds a reference of the shared material. A clone is handed back as it is.
  static Material* GetClonedMaterial(Material* material);
  static void ReleaseClonedMaterial(Material* clone);
  /// The clone with one more keyword enabled, shared among all who ask for that keyword. Takes a reference.
  static Material* GetSharedKeywordClonedMaterial(Material* sharedMaterial, std::string_view keyword);
  static void ReleaseSharedKeywordClonedMaterial(Material* clone);
  static bool IsCloneMaterial(Material* material);
  /// Whether GetSharedMaterial made it. Only those can be cloned here.
  static bool IsSharedMaterial(Material* material);
  /// Appends the live clones, keyword clones too.
  static void TryGetClonedMaterials(Ref<Material> sharedMaterial, std::vector<Material*>& clones);

  /// For MaterialPools::TryGetMatAssets. Never null.
  static MaterialTextures GetSharedMaterialAttachTextures(int32_t materialId);

  static int32_t GetUsingMaterialCount();
  static int32_t GetMaterialPoolCount();
};

}  // namespace Quorvel
