/*
 * Turns a plain number into a field of RenderState, keeping enumerations within their last value
 * so that they can serve as table indices.
 */
#include "platform/graphics/device/render_state.h"

#include <algorithm>

namespace Engine {
namespace {

// Fractions are cut off: for a blend factor 5.7 gives 5, 99 gives 10 and -1 gives 0. The limit is
// applied while still a float, because converting one too large for an int is undefined.
template <class T>
void Assign(T& field, float value, T last) {
  // Written so that NaN becomes zero.
  field = static_cast<T>(value > 0 ? static_cast<int>(std::min(value, static_cast<float>(last))) : 0);
}

// Typed like the stencil fields, since Assign needs the field and its limit to have the same type.
constexpr uint8_t kMaxStencil = 255;

}  // namespace

void RenderState::Set(StateField field, float value) {
  switch (field) {
    case StateField::SrcColor: return Assign(srcColor, value, BlendFactor::OneMinusSrcAlpha);
    case StateField::DstColor: return Assign(dstColor, value, BlendFactor::OneMinusSrcAlpha);
    case StateField::SrcAlpha: return Assign(srcAlpha, value, BlendFactor::OneMinusSrcAlpha);
    case StateField::DstAlpha: return Assign(dstAlpha, value, BlendFactor::OneMinusSrcAlpha);
    case StateField::BlendOp: return Assign(blendOp, value, BlendOp::Max);
    case StateField::DepthTest: return Assign(depthTest, value, CompareFunction::Always);
    // As a bool, 1 or more is true and 0.5 is cut to false.
    case StateField::DepthWrite: return Assign(depthWrite, value, true);
    case StateField::Cull: return Assign(cull, value, CullMode::Back);
    case StateField::ColorMask: return Assign(colorMask, value, ColorWriteMask::All);
    case StateField::StencilRef: return Assign(stencilRef, value, kMaxStencil);
    case StateField::StencilReadMask: return Assign(stencilReadMask, value, kMaxStencil);
    case StateField::StencilWriteMask: return Assign(stencilWriteMask, value, kMaxStencil);
    case StateField::StencilTest: return Assign(stencilTest, value, CompareFunction::Always);
    case StateField::StencilPass: return Assign(stencilPass, value, StencilOp::DecrementWrap);
    case StateField::StencilFail: return Assign(stencilFail, value, StencilOp::DecrementWrap);
    case StateField::StencilDepthFail: return Assign(stencilDepthFail, value, StencilOp::DecrementWrap);
    // True floats, stored unclamped because a negative offset is meaningful.
    case StateField::OffsetFactor: offsetFactor = value; return;
    case StateField::OffsetUnits: offsetUnits = value; return;
  }
}

}  // namespace Engine
