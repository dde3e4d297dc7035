#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/graphics/resources/property_block.h"
#include "platform/graphics/resources/shader_source.h"

namespace Engine {

class ShaderProgram;

/// Passes of GLSL with their properties and state; see docs/shaders.md. A compute shader is one whose passes are
/// kernels. Its name is the one that its text declares.
class Shader : public Asset {
  ENGINE_OBJECT(Shader, Asset);

 public:
  Shader();
  ~Shader() override;

  /// A loaded shader, or else a built-in one. Null if there is none. Resources knows the built-in ones as
  /// "Shaders/" and their name.
  static Shader* Find(std::string_view name);
  /// The magenta one, for what cannot be drawn as meant.
  static Shader& Error();

  /// After a failure it keeps the name, if there is one, and draws magenta.
  Result<> SetText(std::string_view text);

  const std::string& Name() const override { return source_.name; }
  int Queue() const { return source_.queue; }
  std::span<const ShaderProperty> Properties() const { return source_.properties; }
  const ShaderProperty* FindProperty(PropertyId id) const;
  /// The declared defaults of all but the textures.
  const MaterialPropertyBlock& Defaults() const { return defaults_; }

  int PassCount() const { return static_cast<int>(source_.passes.size()); }
  const ShaderPassSource& Pass(int index) const { return source_.passes[index]; }
  /// A pass or kernel by name; -1 if there is none.
  int FindPass(std::string_view name) const;
  /// The first pass with this tag that the maximum level of detail allows; -1 if there is none.
  int FindPassByTag(PropertyId tag) const;

  /// Compiles every pass for these keywords now, so that the first draw does not stall.
  void WarmUp(std::span<const PropertyId> keywords = {});
  /// The program of a pass for the global keywords plus these, compiled at the first call. Null if it does not compile.
  ShaderProgram* Program(int pass, std::span<const PropertyId> keywords, PropertyId objectKeyword = {});

  /// The values that shaders read when neither a property block nor the material has one.
  static MaterialPropertyBlock& Globals();
  static void SetGlobalKeyword(PropertyId keyword, bool enabled);
  static bool IsGlobalKeywordEnabled(PropertyId keyword);
  static int GlobalMaximumLod();
  static void SetGlobalMaximumLod(int lod);
  static void ResetGlobals();

  int64_t ByteSize() const override { return static_cast<int64_t>(text_.size()); }
  void Describe(Fields& f) override;

 private:
  struct Variant {
    uint64_t keywordBits;
    std::unique_ptr<ShaderProgram> program;  ///< Null if it failed to compile.
  };

  std::unique_ptr<ShaderProgram> Compile(const ShaderPassSource& pass, uint64_t keywordBits);
  void OnDestroy() override;

  std::string text_;
  ShaderSource source_;
  MaterialPropertyBlock defaults_;
  std::vector<std::vector<Variant>> variants_;  ///< By pass.
  std::string lastError_;
};

}  // namespace Engine
