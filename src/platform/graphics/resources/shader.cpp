/*
 * Turns shader text into device programs, one for each pass and combination of its keywords that
 * is asked for. SetText parses the text, fills in the defaults and drops the old variants. Program
 * reduces the enabled keywords to a bit mask and looks up the variant, and Compile builds a
 * missing one from the stages that Assemble writes. The global values, keywords and
 * level-of-detail limit are shared by all shaders, and Find looks through the loaded shaders
 * before the embedded files.
 */
#include "platform/graphics/resources/shader.h"

#include <algorithm>
#include <limits>
#include <map>

#include "platform/assets/embedded_files.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/pipeline/shader_program.h"
#include "platform/objects/log.h"

namespace Engine {
namespace {

constexpr int kUnlimitedLod = std::numeric_limits<int>::max();
constexpr std::string_view kPrecisions =
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n";

std::vector<Ref<Shader>> loaded;
MaterialPropertyBlock globals;
std::vector<uint8_t> globalKeywords;  ///< By the keyword's number.
int maximumLod = kUnlimitedLod;

std::optional<std::string_view> BuiltInText(std::string_view shaderName) {
  // Collected once, at the first call. Keys and values are views into the embedded texts, and
  // where two files declare one name the later file wins.
  static const auto byName = [] {
    std::map<std::string_view, std::string_view> texts;
    for (const EmbeddedEntry& file : EmbeddedFiles()) {
      if (const auto name = ShaderSource::DeclaredName(file.text); !name.empty()) texts[name] = file.text;
    }
    return texts;
  }();
  const auto found = byName.find(shaderName);
  return found == byName.end() ? std::nullopt : std::optional(found->second);
}

ProgramText Assemble(const ShaderPassSource& pass, uint64_t keywordBits) {
  std::string defines =
      fmt::format("#define MAX_INSTANCES {}\n", GraphicsDevice::Current().Capabilities().MaxInstances());
  for (size_t i = 0; i < pass.keywords.size(); ++i) {
    // Bit i stands for the pass's keyword i: a mask of 5 defines the first and the third.
    if (keywordBits >> i & 1) defines += fmt::format("#define {} 1\n", pass.keywords[i].Name());
  }
  const auto stage = [&](int version, std::string_view name) {
    // GLSL wants the version ahead of everything else. The same code serves both stages, which
    // tell themselves apart by the VERTEX or FRAGMENT define.
    return fmt::format("#version {} es\n#define {} 1\n{}{}{}", version, name, defines, kPrecisions, pass.code);
  };
  if (pass.isKernel) return {.compute = stage(310, "COMPUTE")};
  return {.vertex = stage(300, "VERTEX"), .fragment = stage(300, "FRAGMENT")};
}

}  // namespace

Shader::Shader() = default;
Shader::~Shader() = default;

Shader* Shader::Find(std::string_view name) {
  // Newest first, so that a game's shader can take the place of a built-in one.
  for (auto shader = loaded.rbegin(); shader != loaded.rend(); ++shader) {
    if (*shader && (*shader)->Name() == name) return shader->Get();
  }
  const auto text = BuiltInText(name);
  if (!text) return nullptr;
  Shader* shader = New<Shader>();
  shader->SetLocation({"", fmt::format("Shaders/{}", name)});
  if (const Result<> parsed = shader->SetText(*text); !parsed) Log::Error("[Shader] {}, {}", name, parsed.Error());
  return shader;
}

Shader& Shader::Error() {
  static Ref<Shader> shader;
  // Looked up again if the shader has been destroyed in the meantime.
  if (!shader) shader = Find("Hidden/Error");
  return *shader;
}

Result<> Shader::SetText(std::string_view text) {
  text_ = text;
  source_ = ShaderSource::Parse(text_, EmbeddedFile);
  variants_.clear();
  // Program indexes this list by pass, so it must follow every parse. After a failed one there are
  // no passes and it is empty.
  variants_.resize(source_.passes.size());
  defaults_.Clear();
  for (const ShaderProperty& property : source_.properties) {
    if (property.IsTexture()) {
      // Scale 1 and offset 0 leave texture coordinates unchanged for a material that sets neither.
      defaults_.SetVector(property.id.ScaleOffset(), {1, 1, 0, 0});
    } else {
      defaults_.SetVector(property.id, property.value);
    }
  }
  // Taking the shader out and appending it makes it the newest for Find, without listing it twice.
  // This happens after a failed parse too.
  std::erase_if(loaded, [this](Ref<Shader> shader) { return !shader || shader == this; });
  loaded.push_back(this);
  if (!source_.error.empty()) return Failure{source_.error};
  return {};
}

const ShaderProperty* Shader::FindProperty(PropertyId id) const {
  const auto found = std::ranges::find(source_.properties, id, &ShaderProperty::id);
  return found == source_.properties.end() ? nullptr : &*found;
}

int Shader::FindPass(std::string_view name) const {
  for (int i = 0; i < PassCount(); ++i) {
    if (Pass(i).name == name) return i;
  }
  return -1;
}

int Shader::FindPassByTag(PropertyId tag) const {
  for (int i = 0; i < PassCount(); ++i) {
    // With a limit of 200, a pass of level 300 is passed over and a later one of level 150 with
    // the same tag is taken.
    if (Pass(i).tag == tag && Pass(i).lod <= maximumLod) return i;
  }
  return -1;
}

void Shader::WarmUp(std::span<const PropertyId> keywords) {
  for (int pass = 0; pass < PassCount(); ++pass) Program(pass, keywords);
}

ShaderProgram* Shader::Program(int passIndex, std::span<const PropertyId> keywords, PropertyId objectKeyword) {
  const ShaderPassSource& pass = Pass(passIndex);
  uint64_t bits = 0;
  for (size_t i = 0; i < pass.keywords.size(); ++i) {
    const PropertyId keyword = pass.keywords[i];
    // Only keywords that the pass declares reach the mask, so enabling unrelated ones creates no
    // further variants. An absent object keyword is the empty name, which no declared keyword has.
    const bool enabled = keyword == objectKeyword || IsGlobalKeywordEnabled(keyword) ||
                         std::ranges::find(keywords, keyword) != keywords.end();
    bits |= uint64_t{enabled} << i;
  }

  std::vector<Variant>& variants = variants_[passIndex];
  const auto known = std::ranges::find(variants, bits, &Variant::keywordBits);
  // A failed compilation is stored as a null program, so that it is not tried again at every draw.
  // The returned pointer outlives growth of the vector, because the variant holds the program
  // through a unique_ptr.
  if (known == variants.end()) return variants.emplace_back(bits, Compile(pass, bits)).program.get();
  // A program that is no longer alive is compiled anew in its old place.
  if (known->program && !known->program->IsAlive()) known->program = Compile(pass, bits);
  return known->program.get();
}

std::unique_ptr<ShaderProgram> Shader::Compile(const ShaderPassSource& pass, uint64_t keywordBits) {
  GraphicsDevice& device = GraphicsDevice::Current();
  if (pass.isKernel && !device.Capabilities().compute) return nullptr;
  CompiledProgram compiled = device.CompileProgram(Assemble(pass, keywordBits));
  if (compiled.program) return std::make_unique<ShaderProgram>(*this, std::move(compiled));

  // A fault in shared code fails every pass and variant alike.
  if (std::string error = source_.Explain(compiled.error); error != lastError_) {
    lastError_ = std::move(error);
    Log::Error("[Shader] {}, pass {}, {}", Name(), pass.name, lastError_);
  }
  return nullptr;
}

void Shader::OnDestroy() {
  // The programs go, but the entry for each pass stays, so that indexing by pass remains in range.
  for (std::vector<Variant>& variants : variants_) variants.clear();
}

void Shader::Describe(Fields& f) {
  std::string text = text_;
  f.Field("text", text);
  if (!f.IsReading() || !f.Ok()) return;
  if (const Result<> parsed = SetText(text); !parsed) Log::Error("[Shader] {}, {}", Name(), parsed.Error());
}

MaterialPropertyBlock& Shader::Globals() { return globals; }

void Shader::SetGlobalKeyword(PropertyId keyword, bool enabled) {
  // The table grows up to the highest number that was set; IsGlobalKeywordEnabled takes anything
  // beyond its end as off.
  if (keyword.Number() >= std::ssize(globalKeywords)) globalKeywords.resize(keyword.Number() + 1);
  globalKeywords[keyword.Number()] = enabled;
}

bool Shader::IsGlobalKeywordEnabled(PropertyId keyword) {
  return keyword.Number() < std::ssize(globalKeywords) && globalKeywords[keyword.Number()];
}

int Shader::GlobalMaximumLod() { return maximumLod; }

void Shader::SetGlobalMaximumLod(int lod) { maximumLod = lod; }

void Shader::ResetGlobals() {
  globals.Clear();
  globalKeywords.clear();
  maximumLod = kUnlimitedLod;
}

}  // namespace Engine
