/*
 * Builds a GL program from the shader texts and describes its uniforms for the device.
 * BuildGlProgram runs compiling, linking and listing as one chain that stops at the first failure,
 * so `error` holds the message of the step that failed. Listing also settles where each uniform is
 * set: by location, texture unit or image unit.
 */
#include "platform/graphics/device/gl_program.h"

#include <GLES3/gl31.h>
#include <fmt/format.h>

#include <optional>

namespace Engine {
namespace {

constexpr int kMaxMessage = 2048;
constexpr int kMaxUniformName = 256;

bool AttachStage(GLuint program, GLenum stage, const std::string& text, std::string& error) {
  // A stage without text counts as done, which lets graphics and compute programs go through the
  // same chain.
  if (text.empty()) return true;
  const GLuint shader = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) {
    glAttachShader(program, shader);
  } else {
    char message[kMaxMessage] = {};
    glGetShaderInfoLog(shader, kMaxMessage, nullptr, message);
    error = message;
  }
  // An attached shader is only marked here and lives on until its program is deleted; one that
  // failed to compile is freed at once.
  glDeleteShader(shader);
  return compiled;
}

bool Link(GLuint program, std::string& error) {
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char message[kMaxMessage] = {};
    glGetProgramInfoLog(program, kMaxMessage, nullptr, message);
    error = message;
  }
  return linked;
}

std::optional<UniformType> TypeOf(GLenum type) {
  switch (type) {
    case GL_FLOAT: return UniformType::Float;
    case GL_FLOAT_VEC2: return UniformType::Vector2;
    case GL_FLOAT_VEC3: return UniformType::Vector3;
    case GL_FLOAT_VEC4: return UniformType::Vector4;
    case GL_INT:
    case GL_BOOL: return UniformType::Int;
    case GL_FLOAT_MAT4: return UniformType::Matrix;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW: return UniformType::Texture;
    case GL_SAMPLER_CUBE: return UniformType::CubeTexture;
    case GL_IMAGE_2D: return UniformType::Image;
    default: return std::nullopt;
  }
}

bool ListUniforms(GLuint program, std::vector<UniformInfo>& uniforms, std::string& error) {
  // glUniform1i below acts on the program in use, so this must come first.
  glUseProgram(program);
  GLint total = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &total);
  int nextUnit = 0;
  for (GLuint i = 0; i < static_cast<GLuint>(total); ++i) {
    char name[kMaxUniformName] = {};
    GLint count = 0;
    GLenum glType = 0;
    glGetActiveUniform(program, i, kMaxUniformName, nullptr, &count, &glType, name);
    const GLint location = glGetUniformLocation(program, name);
    // Members of uniform blocks are active but have no location, and cannot be set one by one.
    if (location < 0) continue;
    const auto type = TypeOf(glType);
    if (!type || (*type == UniformType::Int && count > 1)) {
      error = fmt::format("no property can set a uniform of the type of {}", name);
      return false;
    }

    GLint slot = location;
    if (*type == UniformType::Image) {
      // ES does not let glUniform1i choose an image's unit, so the binding declared in the shader
      // is read back instead.
      glGetUniformiv(program, location, &slot);
    } else if (*type == UniformType::Texture || *type == UniformType::CubeTexture) {
      // Units count samplers alone: a sampler, a vec4 and another sampler get units 0 and 1.
      slot = nextUnit++;
      glUniform1i(location, slot);
    }
    const std::string_view declared = name;
    // GL reports an array under its first element, so `lights[0]` is stored as `lights`, with its
    // length in `count`.
    uniforms.push_back({std::string(declared.substr(0, declared.find('['))), *type, count, slot});
  }
  return true;
}

}  // namespace

DeviceId BuildGlProgram(const ProgramText& text, std::vector<UniformInfo>& uniforms, std::string& error) {
  const GLuint program = glCreateProgram();
  if (AttachStage(program, GL_VERTEX_SHADER, text.vertex, error) &&
      AttachStage(program, GL_FRAGMENT_SHADER, text.fragment, error) &&
      AttachStage(program, GL_COMPUTE_SHADER, text.compute, error) && Link(program, error) &&
      ListUniforms(program, uniforms, error)) {
    return program;
  }
  glDeleteProgram(program);
  // Listing may have stopped halfway, so entries gathered so far are dropped along with the
  // program.
  uniforms.clear();
  return 0;
}

}  // namespace Engine
