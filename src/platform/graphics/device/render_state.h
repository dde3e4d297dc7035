#pragma once

#include <cstdint>

namespace Engine {

// Materials store these options as numbers, so the order of each list is part of the content format.

enum class BlendFactor : uint8_t {
  Zero,
  One,
  DstColor,
  SrcColor,
  OneMinusDstColor,
  SrcAlpha,
  OneMinusSrcColor,
  DstAlpha,
  OneMinusDstAlpha,
  SrcAlphaSaturate,
  OneMinusSrcAlpha,
};
enum class BlendOp : uint8_t { Add, Subtract, ReverseSubtract, Min, Max };
enum class CompareFunction : uint8_t {
  Disabled,
  Never,
  Less,
  Equal,
  LessEqual,
  Greater,
  NotEqual,
  GreaterEqual,
  Always
};
enum class StencilOp : uint8_t {
  Keep,
  Zero,
  Replace,
  IncrementSaturate,
  DecrementSaturate,
  Invert,
  IncrementWrap,
  DecrementWrap,
};
/// A triangle faces the viewer when its corners run clockwise.
enum class CullMode : uint8_t { Off, Front, Back };

namespace ColorWriteMask {
inline constexpr uint8_t Alpha = 1, Blue = 2, Green = 4, Red = 8, All = 15;
}

/// One setting of a RenderState, for a shader that takes it from a property.
enum class StateField : uint8_t {
  SrcColor,
  DstColor,
  SrcAlpha,
  DstAlpha,
  BlendOp,
  DepthTest,
  DepthWrite,
  Cull,
  ColorMask,
  StencilRef,
  StencilReadMask,
  StencilWriteMask,
  StencilTest,
  StencilPass,
  StencilFail,
  StencilDepthFail,
  OffsetFactor,
  OffsetUnits,
};

/// Everything about a draw that is not in its program. The defaults are those of an opaque surface.
struct RenderState {
  BlendFactor srcColor = BlendFactor::One;
  BlendFactor dstColor = BlendFactor::Zero;
  BlendFactor srcAlpha = BlendFactor::One;
  BlendFactor dstAlpha = BlendFactor::Zero;
  BlendOp blendOp = BlendOp::Add;
  CompareFunction depthTest = CompareFunction::LessEqual;
  bool depthWrite = true;
  CullMode cull = CullMode::Back;
  uint8_t colorMask = ColorWriteMask::All;
  uint8_t stencilRef = 0;
  uint8_t stencilReadMask = 255;
  uint8_t stencilWriteMask = 255;
  CompareFunction stencilTest = CompareFunction::Disabled;
  StencilOp stencilPass = StencilOp::Keep;
  StencilOp stencilFail = StencilOp::Keep;
  StencilOp stencilDepthFail = StencilOp::Keep;
  float offsetFactor = 0;
  float offsetUnits = 0;

  /// Sets a field from a material's number, clamped to what the field can hold.
  void Set(StateField field, float value);

  bool operator==(const RenderState&) const = default;
};

}  // namespace Engine
