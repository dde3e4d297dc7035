/*
 * Stands in for a graphics device where nothing is to be drawn: creation hands out ids, drawing
 * and state calls do nothing, and no graphics library is touched. Since there is no driver to ask
 * about a program's uniforms, they are picked out of the shader text by matching words.
 */
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/graphics/device/device.h"

namespace Engine {
namespace {

constexpr std::pair<std::string_view, UniformType> kTypeNames[] = {
    {"float", UniformType::Float},
    {"vec2", UniformType::Vector2},
    {"vec3", UniformType::Vector3},
    {"vec4", UniformType::Vector4},
    {"int", UniformType::Int},
    {"mat4", UniformType::Matrix},
    {"sampler2D", UniformType::Texture},
    {"sampler2DShadow", UniformType::Texture},
    {"samplerCube", UniformType::CubeTexture},
};

/// Finds declarations of the form `uniform type name[count];`, whether or not the variant uses them.
std::vector<UniformInfo> DeclaredUniforms(const std::string& text) {
  std::vector<UniformInfo> uniforms;
  std::istringstream words(text);
  // Words are split at white space. From `uniform vec4 tint[4];` come the type `vec4` and the
  // declarator `tint[4];`, giving the name `tint` and a count of 4. Types outside the table are
  // passed over.
  for (std::string word, typeName, declarator; words >> word;) {
    if (word != "uniform" || !(words >> typeName >> declarator)) continue;
    const auto type = std::ranges::find(kTypeNames, typeName, [](const auto& entry) { return entry.first; });
    if (type == std::end(kTypeNames)) continue;
    const size_t bracket = declarator.find('[');
    // atoi stops at the closing bracket. A size given as a named constant reads as 0 and is raised
    // to 1.
    const int count = bracket == std::string::npos ? 1 : std::max(1, std::atoi(declarator.c_str() + bracket + 1));
    uniforms.push_back({declarator.substr(0, declarator.find_first_of("[;")), type->second, count, 0});
  }
  return uniforms;
}

class NullDevice final : public GraphicsDevice {
 public:
  NullDevice() {
    capabilities_ = {.name = "Null",
                     .maxTextureSize = 16384,
                     .maxVertexUniformVectors = 1024,
                     .halfFloatTargets = true,
                     .floatTargets = true};
  }

  void SetSampler(DeviceId, const Sampler&) override {}
  void GenerateMips(DeviceId) override {}
  void ResizeScreen(int, int) override {}
  void SetTarget(const DeviceTarget&) override {}
  void SetViewport(PixelRect) override {}
  void SetScissor(const PixelRect*) override {}
  void Clear(ClearFlag, Color) override {}
  // The caller's pixels keep whatever they held before.
  void ReadPixels(const DeviceTarget&, PixelRect, std::span<Color32>) override {}
  void Finish() override {}
  void SetState(const RenderState&) override {}
  void UseProgram(DeviceId) override {}
  void SetUniform(const UniformInfo&, const float*, int) override {}
  void BindTexture(int, DeviceId) override {}
  void BindImage(int, DeviceId, int) override {}

 private:
  DeviceId OnCreateTexture(const TextureLayout&) override { return ++lastId_; }
  void OnUploadTexture(DeviceId, int, PixelRect, const uint8_t*) override {}
  DeviceId OnCreateMesh() override { return ++lastId_; }
  void OnUploadMesh(DeviceId, std::span<const VertexStream>, std::span<const uint32_t>) override {}
  void OnUpdateMesh(DeviceId, std::span<const VertexStream>, int, std::span<const uint32_t>, int) override {}
  // Compiling succeeds whatever the text says, and `error` is left alone. Compute text is
  // preferred when there is some.
  DeviceId OnCompile(const ProgramText& text, std::vector<UniformInfo>& uniforms, std::string&) override {
    uniforms = DeclaredUniforms(text.compute.empty() ? text.vertex : text.compute);
    return ++lastId_;
  }
  void OnDestroy(DeviceResource::Kind, DeviceId) override {}
  void OnDraw(DeviceId, int, int, int, MeshTopology) override {}
  void OnDispatch(int, int, int) override {}

  // One counter serves textures, meshes and programs. It is raised before use, so the first id is
  // 1, as 0 means none; destroying a resource does not free its id for reuse.
  DeviceId lastId_ = 0;
};

}  // namespace

std::unique_ptr<GraphicsDevice> CreateNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace Engine
