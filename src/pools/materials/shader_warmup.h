#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {
class Archive;
class Shader;
}  // namespace Engine

namespace Quorvel {

/// The keyword combinations that the game's materials use.
class ShaderVariantCollection : public Asset {
  ENGINE_OBJECT(ShaderVariantCollection, Asset);

 public:
  struct Variant {
    std::string shaderName;
    std::vector<std::string> keywords;

    void Describe(Fields& f);
  };

  /// Compiles the variants of one shader.
  void WarmUp(Shader& shader) const;
  void Describe(Fields& f) override;

  std::vector<Variant> variants;
};

/// Which shaders to warm, and in which order.
class ShaderWarmupSetting : public Asset {
  ENGINE_OBJECT(ShaderWarmupSetting, Asset);

 public:
  enum class ShaderGroup : int32_t { RolePhong, RolePbr, MapPhong, MapPbr, Effect, Other };

  struct MaterialGroupItem {
    ShaderGroup group = ShaderGroup::Other;
    std::string name;

    void Describe(Fields& f);
  };
  struct VariantItem {
    std::string shaderName;
    int32_t passType = 0;
    std::string keywords;

    void Describe(Fields& f);
  };

  /// The name, without its extension, of the material that stands for a shader here: "w_game_glow" for "Game/Glow".
  static std::string LookupName(std::string_view shaderName);
  void Describe(Fields& f) override;

  std::vector<MaterialGroupItem> materialGroups;
  std::vector<VariantItem> shaderVariants;
};

/// Compiles shader variants in batches between the role login and the game scene, so that no first draw stalls.
class ShaderWarmup {
 public:
  static constexpr std::string_view kCollectionName = "allvariants.shadervariants";
  static constexpr std::string_view kSettingName = "shaderwarmup.asset";
  static constexpr int32_t kStarted = 1;
  static constexpr int32_t kStopped = 2;

  static void Initialize(Archive& shaders);
  /// Both in seconds. It goes on where the last run stopped.
  static void StartWarmup(float delay, float interval);
  static void StopWarmup();
  static void Update();
  static void Clear();
  static bool IsWarmuping();

  /// Hears kStarted and kStopped.
  static inline std::function<void(int32_t state)> setShaderWarmupStateAction;
  /// Called once, when nothing is left to warm.
  static inline std::function<void()> warmupAllCallback;
  /// The real seconds after which a batch ends.
  static inline float singleFrameTime = 0.3f;
};

}  // namespace Quorvel
