/*
 * Carries out the GraphicsDevice calls on an OpenGL ES context, turning the engine's enumerations
 * into GL's through tables indexed by value. The device keeps its own record of the program,
 * vertex array, texture units and render state in force and skips the GL call when the record
 * already matches, so code that changes one of these by another path has to bring the record back
 * in line. Layouts and mesh buffers are found by id in maps, which need their entry before the id
 * is used. Framebuffers are built when a combination of attachments is first wanted. The context
 * must be current throughout.
 */
#include <GLES3/gl31.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/graphics/device/device.h"
#include "platform/graphics/device/gl_program.h"

namespace Engine {
namespace {

// The sized `storage` format allocates a texture and names the format of a bound image; `channels`
// and `type` describe the pixels passed to an upload. Alpha8 travels in the red channel, so its
// row equals that of R8, and OnCreateTexture moves it back to alpha with a swizzle.
struct GlFormat {
  GLenum storage;
  GLenum channels;
  GLenum type;
};

// Each table follows the order of our own enumeration.
constexpr GlFormat kFormats[] = {
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
    {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
    {GL_R16F, GL_RED, GL_HALF_FLOAT},
    {GL_R32F, GL_RED, GL_FLOAT},
    {GL_RGBA32F, GL_RGBA, GL_FLOAT},
    {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
};
constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_DST_COLOR,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_SRC_ALPHA_SATURATE,
                                    GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum kBlendOps[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
// Disabled and Always, the first and last entries, both become GL_ALWAYS. The constructor leaves
// GL_DEPTH_TEST on, so a draw with a disabled depth test passes everywhere yet can still write
// depth, which GL would not do with the test switched off.
constexpr GLenum kComparisons[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                  GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
constexpr GLint kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
constexpr GLint kMipFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};

// Looks up GL's counterpart by the enumerator's number: BlendFactor::SrcAlpha is 5 and yields
// GL_SRC_ALPHA. The value has to lie within the table, so a new enumerator needs an entry at the
// same position.
template <class T, size_t N, class Enum>
const T& Gl(const T (&table)[N], Enum value) {
  return table[static_cast<size_t>(value)];
}

void Enable(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

// GL leaves `value` untouched when it rejects the name, so the answer is then 0.
int GetInt(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

bool HasExtension(std::string_view name) {
  for (int i = GetInt(GL_NUM_EXTENSIONS) - 1; i >= 0; --i)
    if (name == reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))) return true;
  return false;
}

DeviceCapabilities QueryCapabilities() {
  DeviceCapabilities result;
  result.name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  result.maxTextureSize = GetInt(GL_MAX_TEXTURE_SIZE);
  result.maxVertexUniformVectors = GetInt(GL_MAX_VERTEX_UNIFORM_VECTORS);
  result.floatTargets = HasExtension("GL_EXT_color_buffer_float");
  // The full float extension makes 16-bit float formats renderable as well, so either one is
  // enough.
  result.halfFloatTargets = result.floatTargets || HasExtension("GL_EXT_color_buffer_half_float");
  // Compute arrived with ES 3.1: 3.0 fails both tests and 3.1 passes the second. The limits below
  // are queried only then, because an older context does not know their names.
  result.compute = GetInt(GL_MAJOR_VERSION) > 3 || GetInt(GL_MINOR_VERSION) >= 1;
  if (result.compute) {
    for (GLuint axis = 0; axis < 3; ++axis)
      glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_SIZE, axis, &result.maxComputeGroupSize[axis]);
    result.maxComputeGroupTotal = GetInt(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS);
  }
  return result;
}

void ApplyBlend(const RenderState& s) {
  // Blending can be off only when source times one plus destination times zero would come out as
  // the source itself. The operation counts too: Min and Max ignore the factors and still read the
  // destination, so One and Zero with Min keeps blending on.
  Enable(GL_BLEND, s.srcColor != BlendFactor::One || s.dstColor != BlendFactor::Zero ||
                       s.srcAlpha != BlendFactor::One || s.dstAlpha != BlendFactor::Zero || s.blendOp != BlendOp::Add);
  glBlendFuncSeparate(Gl(kBlendFactors, s.srcColor), Gl(kBlendFactors, s.dstColor), Gl(kBlendFactors, s.srcAlpha),
                      Gl(kBlendFactors, s.dstAlpha));
  glBlendEquation(Gl(kBlendOps, s.blendOp));
  // GL takes one flag a channel where the state packs them into bits: a mask of 14 is 8 + 4 + 2,
  // which writes red, green and blue and leaves alpha alone.
  const auto writes = [&](uint8_t channel) -> GLboolean { return (s.colorMask & channel) != 0; };
  glColorMask(writes(ColorWriteMask::Red), writes(ColorWriteMask::Green), writes(ColorWriteMask::Blue),
              writes(ColorWriteMask::Alpha));
}

void ApplyDepth(const RenderState& s) {
  glDepthFunc(Gl(kComparisons, s.depthTest));
  glDepthMask(s.depthWrite);
  Enable(GL_POLYGON_OFFSET_FILL, s.offsetFactor != 0 || s.offsetUnits != 0);
  glPolygonOffset(s.offsetFactor, s.offsetUnits);
  Enable(GL_CULL_FACE, s.cull != CullMode::Off);
  glCullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
}

void ApplyStencil(const RenderState& s) {
  Enable(GL_STENCIL_TEST, s.stencilTest != CompareFunction::Disabled);
  glStencilFunc(Gl(kComparisons, s.stencilTest), s.stencilRef, s.stencilReadMask);
  glStencilOp(Gl(kStencilOps, s.stencilFail), Gl(kStencilOps, s.stencilDepthFail), Gl(kStencilOps, s.stencilPass));
  // Set even while the stencil test is off, because this mask also governs what a clear does to
  // the stencil buffer.
  glStencilMask(s.stencilWriteMask);
}

/// Remembers what is bound, so that a run of similar draws costs the driver little. Whatever is still alive when the
/// device goes dies with the context.
class GlDevice final : public GraphicsDevice {
 public:
  explicit GlDevice(bool offScreen) : offScreen_(offScreen) {
    capabilities_ = QueryCapabilities();
    // Rows of pixels are tightly packed in memory. With GL's default alignment of 4, an RGB8 row
    // of 5 pixels would be taken as 16 bytes long instead of 15, and each further row would be
    // skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    // What a shader reads for the streams that a mesh lacks.
    glVertexAttrib4f(static_cast<GLuint>(VertexAttribute::Color), 1, 1, 1, 1);
    // These constants belong to the context and not to a vertex array, so setting them once serves
    // every mesh.
    glVertexAttrib4f(static_cast<GLuint>(VertexAttribute::Normal), 0, 0, -1, 0);
  }

  void SetSampler(DeviceId texture, const Sampler& sampler) override {
    const TextureLayout& layout = Edit(texture);
    const GLenum kind = KindOf(layout);
    // Filtering these would leave the texture incomplete, and it would read as black.
    const bool unfilterable = layout.format == PixelFormat::RFloat || layout.format == PixelFormat::RGBAFloat ||
                              (IsDepth(layout.format) && !sampler.compareDepth);
    const FilterMode filter = unfilterable ? FilterMode::Point : sampler.filter;
    const GLint plain = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, plain);
    // With a single level there are no mips to choose between, so the plain filter does.
    // Magnification does not use mips in any case.
    glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, layout.mipCount > 1 ? Gl(kMipFilters, filter) : plain);
    // Keeps the base on an existing level: with 4 levels, a baseMip of 9 becomes 3. The layout
    // must have at least one level for this range to be valid.
    glTexParameteri(kind, GL_TEXTURE_BASE_LEVEL, std::clamp(sampler.baseMip, 0, layout.mipCount - 1));
    glTexParameteri(kind, GL_TEXTURE_WRAP_S, Gl(kWraps, sampler.wrap));
    glTexParameteri(kind, GL_TEXTURE_WRAP_T, Gl(kWraps, sampler.wrap));
    glTexParameteri(kind, GL_TEXTURE_COMPARE_MODE, sampler.compareDepth ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
  }

  void GenerateMips(DeviceId texture) override { glGenerateMipmap(KindOf(Edit(texture))); }

  // Matters only off screen, where a pair of textures stands in for the window. An unchanged size
  // keeps the pair and its contents; otherwise both are made anew and the new screen becomes the
  // target.
  void ResizeScreen(int width, int height) override {
    if (!offScreen_) return;
    if (screen_.color != 0) {
      const TextureLayout& old = textures_.at(screen_.color);
      if (old.width == width && old.height == height) return;
      // Emptied before the textures go, since DestroyTexture may fall back to SetTarget({}), which
      // would otherwise pick the old screen again and build a framebuffer around a deleted
      // texture.
      const DeviceTarget replaced = std::exchange(screen_, {});
      DestroyTexture(replaced.color);
      DestroyTexture(replaced.depth);
    }
    screen_.color = OnCreateTexture({width, height, PixelFormat::RGBA8});
    screen_.depth = OnCreateTexture({width, height, PixelFormat::Depth24Stencil8});
    SetTarget({});
  }

  // An empty target means the screen: the off-screen pair if there is one, otherwise framebuffer
  // 0, the window's. The resolved target is what gets remembered, so ReadPixels can pass it back
  // in to restore it.
  void SetTarget(const DeviceTarget& wanted) override {
    target_ = wanted == DeviceTarget{} ? screen_ : wanted;
    glBindFramebuffer(GL_FRAMEBUFFER, target_ == DeviceTarget{} ? 0 : FramebufferFor(target_));
  }

  void SetViewport(PixelRect r) override { glViewport(r.x, r.y, r.width, r.height); }

  void SetScissor(const PixelRect* r) override {
    Enable(GL_SCISSOR_TEST, r != nullptr);
    // GL rejects a negative size and would keep the previous rectangle, so a width of -5 becomes 0
    // and cuts everything away.
    if (r) glScissor(r->x, r->y, std::max(r->width, 0), std::max(r->height, 0));
  }

  // Leaves the default render state in force and on record, so the next SetState that differs
  // applies itself in full. An active scissor rectangle still limits the area cleared.
  void Clear(ClearFlag flags, Color color) override {
    SetState({});  // The write masks limit a clear too.
    glClearColor(color.r, color.g, color.b, color.a);
    glClear((Clears(flags, ClearFlag::Color) ? GL_COLOR_BUFFER_BIT : 0) |
            (Clears(flags, ClearFlag::Depth) ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  }

  // Borrows the framebuffer binding and puts the former target back at the end. `pixels` needs
  // room for width times height entries; GL fills it from the bottom row up.
  void ReadPixels(const DeviceTarget& source, PixelRect r, std::span<Color32> pixels) override {
    const DeviceTarget bound = target_;
    SetTarget(source);
    // Relies on the order of PixelFormat, in which the formats before RGBAHalf hold normalized
    // values that GL can return as bytes. Float targets have to be read as floats and are
    // converted here.
    if (source.color == 0 || textures_.at(source.color).format < PixelFormat::RGBAHalf) {
      glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
      std::vector<Color> colors(pixels.size());
      glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_FLOAT, colors.data());
      std::ranges::transform(colors, pixels.begin(), ToColor32);
    }
    SetTarget(bound);
  }

  void Finish() override { glFinish(); }

  void SetState(const RenderState& wanted) override {
    if (state_ == wanted) return;
    state_ = wanted;
    ApplyBlend(wanted);
    ApplyDepth(wanted);
    ApplyStencil(wanted);
  }

  void UseProgram(DeviceId id) override {
    if (program_ != id) glUseProgram(program_ = id);
  }

  // `slot` is the location that ListUniforms recorded. Texture and image uniforms fall to the
  // default and do nothing, as their slot is a unit for BindTexture or BindImage.
  void SetUniform(const UniformInfo& uniform, const float* values, int count) override {
    switch (uniform.type) {
      case UniformType::Float: return glUniform1fv(uniform.slot, count, values);
      case UniformType::Vector2: return glUniform2fv(uniform.slot, count, values);
      case UniformType::Vector3: return glUniform3fv(uniform.slot, count, values);
      case UniformType::Vector4: return glUniform4fv(uniform.slot, count, values);
      // Values arrive as floats, so 2.9999 has to round to 3 and not be cut to 2. One value is
      // enough, because ListUniforms refuses arrays of integers.
      case UniformType::Int: return glUniform1i(uniform.slot, static_cast<GLint>(std::lround(*values)));
      case UniformType::Matrix: return glUniformMatrix4fv(uniform.slot, count, GL_FALSE, values);
      default: return;
    }
  }

  // Units from kUnits upwards are ignored. Id 0 has no layout to look up, so it clears the unit's
  // 2D binding.
  void BindTexture(int unit, DeviceId texture) override {
    if (unit >= kUnits || units_[unit] == texture) return;
    units_[unit] = texture;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(texture == 0 ? GL_TEXTURE_2D : KindOf(textures_.at(texture)), texture);
  }

  void BindImage(int unit, DeviceId texture, int mip) override {
    if (texture == 0) return;
    glBindImageTexture(unit, texture, mip, GL_FALSE, 0, GL_READ_WRITE,
                       Gl(kFormats, textures_.at(texture).format).storage);
  }

 private:
  static constexpr int kUnits = 32;

  // The offsets mean something only once OnUploadMesh has filled them, so a mesh has to be
  // uploaded before OnUpdateMesh touches it.
  struct MeshBuffers {
    GLuint vertices = 0;
    GLuint indices = 0;
    /// Where each attribute's stream begins in the vertex buffer, as last uploaded; -1 for one it lacks.
    std::array<GLintptr, static_cast<size_t>(VertexAttribute::Count)> offsets;
  };

  struct Framebuffer {
    DeviceTarget target;
    GLuint id = 0;
  };

  static GLenum KindOf(const TextureLayout& layout) { return layout.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }

  /// Binds a texture for changes, on a unit that draws leave alone: an upload may come in the middle of binding a
  /// material.
  const TextureLayout& Edit(DeviceId texture) {
    const TextureLayout& layout = textures_.at(texture);
    glActiveTexture(GL_TEXTURE0 + kUnits - 1);
    glBindTexture(KindOf(layout), texture);
    // The unit no longer holds what was recorded for it. Zero makes the next BindTexture of a real
    // texture there go through to GL instead of being skipped.
    units_.back() = 0;
    return layout;
  }

  // Compares the whole target, so each mip level of a color texture gets a framebuffer of its own.
  // Depth is attached at level 0, and together with stencil when its format has both.
  GLuint FramebufferFor(const DeviceTarget& wanted) {
    const auto known = std::ranges::find(framebuffers_, wanted, &Framebuffer::target);
    if (known != framebuffers_.end()) return known->id;
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    if (wanted.color != 0)
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, wanted.color, wanted.mip);
    if (wanted.depth != 0) {
      const bool stencil = textures_.at(wanted.depth).format == PixelFormat::Depth24Stencil8;
      glFramebufferTexture2D(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                             wanted.depth, 0);
    }
    framebuffers_.push_back({wanted, id});
    return id;
  }

  void BindMesh(DeviceId id) {
    if (mesh_ != id) glBindVertexArray(mesh_ = id);
  }

  // Framebuffers go along with either attachment, because GL may hand out a deleted name again and
  // a later target could then match a stale entry.
  void DestroyTexture(DeviceId id) {
    std::erase_if(framebuffers_, [&](const Framebuffer& framebuffer) {
      if (framebuffer.target.color != id && framebuffer.target.depth != id) return false;
      glDeleteFramebuffers(1, &framebuffer.id);
      return true;
    });
    // Deleting a texture makes GL unbind it from the context's units, and the record has to
    // follow. Otherwise a new texture given the same name would seem to be bound already.
    std::ranges::replace(units_, id, 0u);
    textures_.erase(id);
    glDeleteTextures(1, &id);
    if (target_.color == id || target_.depth == id) SetTarget({});
  }

  DeviceId OnCreateTexture(const TextureLayout& layout) override {
    GLuint id = 0;
    glGenTextures(1, &id);
    // Recorded first, since Edit looks the layout up and throws for an unknown id.
    textures_[id] = layout;
    const GLenum kind = KindOf(Edit(id));
    glTexStorage2D(kind, layout.mipCount, Gl(kFormats, layout.format).storage, layout.width, layout.height);
    if (layout.format == PixelFormat::Alpha8) {
      for (GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
        glTexParameteri(kind, channel, GL_ONE);
      // The value sits in the red channel of the texture, so alpha is read from there while the
      // three colors read as one.
      glTexParameteri(kind, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    return id;
  }

  void OnUploadTexture(DeviceId texture, int face, PixelRect r, const uint8_t* pixels) override {
    const TextureLayout& layout = Edit(texture);
    const GlFormat& format = Gl(kFormats, layout.format);
    // GL numbers the faces +X, -X, +Y, -Y, +Z, -Z, so face 3 is -Y. Only level 0 is filled; the
    // smaller ones come from GenerateMips.
    const GLenum image = layout.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    glTexSubImage2D(image, 0, r.x, r.y, r.width, r.height, format.channels, format.type, pixels);
  }

  DeviceId OnCreateMesh() override {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    MeshBuffers& buffers = meshes_[id];
    glGenBuffers(1, &buffers.vertices);
    glGenBuffers(1, &buffers.indices);
    return id;
  }

  void OnUploadMesh(DeviceId id, std::span<const VertexStream> streams, std::span<const uint32_t> indices) override {
    MeshBuffers& buffers = meshes_.at(id);
    buffers.offsets.fill(-1);
    // The vertex array records the index buffer and attribute settings made below, so it must be
    // bound first or they would land in another mesh.
    BindMesh(id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);

    GLsizeiptr total = 0;
    for (const VertexStream& stream : streams) total += std::ssize(stream.bytes);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    // Reserves room for all streams, which then lie one after the other and not interleaved. For
    // 100 vertices, three-float positions take bytes 0 to 1199 and the next stream starts at 1200.
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, GL_STATIC_DRAW);
    // A stream from an earlier upload that is missing now must not stay enabled, or it would read
    // from the replaced buffer. Once disabled, the attribute yields its constant value.
    for (GLuint i = 0; i < static_cast<GLuint>(VertexAttribute::Count); ++i) glDisableVertexAttribArray(i);

    GLintptr offset = 0;
    for (const VertexStream& stream : streams) {
      const auto location = static_cast<GLuint>(stream.attribute);
      const bool bytes = stream.attribute == VertexAttribute::Color;
      glBufferSubData(GL_ARRAY_BUFFER, offset, std::ssize(stream.bytes), stream.bytes.data());
      // `bytes` also serves as the normalize flag, so a color byte of 255 reaches the shader as
      // 1.0. The stride of 0 tells GL that the values are tightly packed.
      glVertexAttribPointer(location, stream.components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes, 0,
                            reinterpret_cast<const void*>(offset));
      glEnableVertexAttribArray(location);
      buffers.offsets[location] = offset;
      offset += std::ssize(stream.bytes);
    }
  }

  // Overwrites part of a mesh without changing its size, so the ranges must fit within what
  // OnUploadMesh allocated. Binding the mesh also selects its index buffer.
  void OnUpdateMesh(DeviceId id, std::span<const VertexStream> streams, int firstVertex,
                    std::span<const uint32_t> indices, int firstIndex) override {
    const MeshBuffers& buffers = meshes_.at(id);
    BindMesh(id);
    if (!indices.empty()) {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(firstIndex * sizeof(uint32_t)),
                      static_cast<GLsizeiptr>(indices.size_bytes()), indices.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    for (const VertexStream& stream : streams) {
      const GLintptr base = buffers.offsets[static_cast<size_t>(stream.attribute)];
      // The last upload had no such stream, hence no room was set aside for it.
      if (base < 0) continue;
      const bool bytes = stream.attribute == VertexAttribute::Color;
      const auto stride = static_cast<GLintptr>(stream.components * (bytes ? 1 : sizeof(float)));
      // For two-float texture coordinates the stride is 8 bytes, so with a base of 1200 and
      // firstVertex 10 the write starts at 1280.
      glBufferSubData(GL_ARRAY_BUFFER, base + firstVertex * stride, std::ssize(stream.bytes), stream.bytes.data());
    }
  }

  DeviceId OnCompile(const ProgramText& text, std::vector<UniformInfo>& uniforms, std::string& error) override {
    const DeviceId id = BuildGlProgram(text, uniforms, error);
    // Building puts another program in use; this returns GL to the one that `program_` names,
    // whether or not the build succeeded.
    glUseProgram(program_);
    return id;
  }

  void OnDestroy(DeviceResource::Kind kind, DeviceId id) override {
    switch (kind) {
      case DeviceResource::Kind::Texture: return DestroyTexture(id);
      case DeviceResource::Kind::Program:
        // GL only marks a program for deletion while it is in use. Letting go of it first frees it
        // at once and keeps `program_` from naming a dead id.
        if (program_ == id) UseProgram(0);
        return glDeleteProgram(id);
      case DeviceResource::Kind::Mesh:
        if (mesh_ == id) BindMesh(0);
        glDeleteBuffers(1, &meshes_.at(id).vertices);
        glDeleteBuffers(1, &meshes_.at(id).indices);
        meshes_.erase(id);
        return glDeleteVertexArrays(1, &id);
    }
  }

  void OnDraw(DeviceId id, int firstIndex, int indexCount, int instances, MeshTopology topology) override {
    BindMesh(id);
    // With an index buffer bound, GL reads this pointer as a byte offset: firstIndex 6 becomes 24.
    const auto* offset = reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t));
    const GLenum mode = topology == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
    glDrawElementsInstanced(mode, indexCount, GL_UNSIGNED_INT, offset, instances);
  }

  void OnDispatch(int groupsX, int groupsY, int groupsZ) override {
    glDispatchCompute(groupsX, groupsY, groupsZ);
    // Shader writes to images and buffers are not ordered with later commands by themselves; the
    // barrier makes them visible to whatever follows.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
  }

  const bool offScreen_;
  DeviceTarget screen_;
  std::unordered_map<DeviceId, TextureLayout> textures_;
  std::unordered_map<DeviceId, MeshBuffers> meshes_;
  std::vector<Framebuffer> framebuffers_;

  DeviceTarget target_;
  // Empty until the first SetState, so that one reaches GL even if it asks for the defaults, which
  // differ from a fresh context's: GL starts with GL_LESS and no culling.
  std::optional<RenderState> state_;
  std::array<DeviceId, kUnits> units_{};
  DeviceId program_ = 0;
  DeviceId mesh_ = 0;
};

}  // namespace

// The constructor already queries GL, so the context has to be current before this call.
std::unique_ptr<GraphicsDevice> CreateGlDevice(bool offScreen) { return std::make_unique<GlDevice>(offScreen); }

}  // namespace Engine
