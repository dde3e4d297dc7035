#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics/resources/property_id.h"

// The vocabulary that the pipeline and the game's shaders share.
namespace Quorvel {

namespace ShaderKeywordStrings {
inline const Engine::PropertyId MainLightShadows = "_MAIN_LIGHT_SHADOWS";
inline const Engine::PropertyId MainLightShadowCascades = "_MAIN_LIGHT_SHADOWS_CASCADE";
inline const Engine::PropertyId MainLightShadowScreen = "_MAIN_LIGHT_SHADOWS_SCREEN";
inline const Engine::PropertyId SoftShadows = "_SHADOWS_SOFT";
inline const Engine::PropertyId AdditionalLightsPixel = "_ADDITIONAL_LIGHTS";
inline const Engine::PropertyId MixedLightingSubtractive = "_MIXED_LIGHTING_SUBTRACTIVE";
inline const Engine::PropertyId LinearToSRGBConversion = "_LINEAR_TO_SRGB_CONVERSION";
inline const Engine::PropertyId OffAlphaTest = "_OFF_ALPHA_TEST";
}  // namespace ShaderKeywordStrings

namespace ShaderPassName {
inline constexpr std::string_view Forward = "Forward";
inline constexpr std::string_view Forward_Mid = "Forward_Mid";
inline constexpr std::string_view Forward_Low = "Forward_Low";
inline constexpr std::string_view DepthOnly = "DepthOnly";
inline constexpr std::string_view DepthOnly_Mid = "DepthOnly_Mid";
inline constexpr std::string_view DepthOnly_Low = "DepthOnly_Low";
}  // namespace ShaderPassName

namespace ShaderTagIds {
inline const Engine::PropertyId SRPDefaultUnlit = "SRPDefaultUnlit";
inline const Engine::PropertyId DepthOnly = ShaderPassName::DepthOnly;
inline const Engine::PropertyId DepthOnly_Mid = ShaderPassName::DepthOnly_Mid;
inline const Engine::PropertyId BaseOnly = "BaseOnly";
inline const Engine::PropertyId Forward = ShaderPassName::Forward;
inline const Engine::PropertyId Forward_Mid = ShaderPassName::Forward_Mid;
}  // namespace ShaderTagIds

namespace ShaderValueIds {
/// The camera's, set by the passes that find world positions from the depth texture.
inline const Engine::PropertyId InverseViewProjection = "_InverseViewProjection";
}  // namespace ShaderValueIds

namespace ComputeParamNames {
inline const Engine::PropertyId DestTex = "_DestTex";
inline const Engine::PropertyId SourceTex = "_SourceTex";
}  // namespace ComputeParamNames

/// The bits of a renderer's rendering layer mask.
namespace RenderingLayerMask {
inline constexpr uint32_t Default = 1;
inline constexpr uint32_t Reflection = 2;
inline constexpr uint32_t ShadowCaster = 4;
/// Drawn with the cheaper passes while the middle level of detail is on.
inline constexpr uint32_t DefaultMidLod = 8;
inline constexpr uint32_t Distort = 16;
/// Drawn only at the quality Perfect; at Good or better; at Normal or better.
inline constexpr uint32_t DefaultLimitInPQ = 32;
inline constexpr uint32_t DefaultLimitInGQ = 64;
inline constexpr uint32_t DefaultLimitInNQ = 128;
inline constexpr uint32_t ShadowReceive = 256;
/// Scene loaders fetch such a renderer's mesh and materials first.
inline constexpr uint32_t HighPriorityLoad = 32768;
}  // namespace RenderingLayerMask

}  // namespace Quorvel
