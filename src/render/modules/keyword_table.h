#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/resources/material.h"

namespace Quorvel {

/// Gives each optional effect of the game's shaders (grey, dissolve, clipping...) its bit in the material's
/// "_PostEffectType". The one keyword "ENABLE_POST_EFFECT" is on while any bit is, which keeps the variants few.
/// A null material, or one without that property, is left alone.
class OptimizeShaderKeywordAsset : public Asset {
  ENGINE_OBJECT(OptimizeShaderKeywordAsset, Asset);

 public:
  struct Keyword {
    void Describe(Fields& f);

    int32_t mask = 0;
    std::string key;
  };

  /// The one loaded last, or null.
  static OptimizeShaderKeywordAsset* Instance();
  static void ClearInstance();
  /// Offers the operations by name to the layers beneath, through WebGLBridge.
  static void FillBridge();

  /// With `isSingle`, all other effects go off. By name, these do nothing without a table, and log a name it lacks.
  static void EnableKeyword(Material* material, std::string_view key, bool isSingle);
  static void EnableKeyword(Material* material, int32_t mask, bool isSingle);
  static void DisableKeyword(Material* material, std::string_view key);
  static void DisableKeyword(Material* material, int32_t mask);
  static void DisablePostEffect(Material* material);
  static std::optional<int32_t> TryGetMask(std::string_view key);

  /// Empty, or 0, for what the table lacks.
  std::string_view GetKeyword(int32_t mask) const;
  int32_t GetKeywordMask(std::string_view key) const;

  void Describe(Fields& f) override;
  void OnLoaded() override;

  std::vector<Keyword> keywords;

 private:
  const Keyword* Find(std::string_view key) const;
};

/// Engine::ShaderProperty is a shader's declaration; these are the game's well-known ids.
namespace ShaderPropertyIds {
inline const PropertyId MainColor = "_MainColor";
}

}  // namespace Quorvel
