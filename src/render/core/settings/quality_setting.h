#pragma once

#include <string>

#include "platform/assets/asset.h"
#include "platform/graphics/pipeline/drawing_settings.h"

namespace Quorvel {

/// A higher number is a lower quality.
enum class SRPQualityLevel : int32_t { Perfect, Good, Normal, Low };

/// The maximum level of detail of shader passes.
enum class ShaderQuality : int32_t { Default = 300, Mid = 200, Low = 100 };

/// A percentage of the camera's size.
enum class RtDimensionSize : int32_t {
  Full = 100,
  Percent90 = 90,
  Percent80 = 80,
  Percent70 = 70,
  Percent60 = 60,
  Percent50 = 50,
  Percent40 = 40,
  Percent30 = 30,
  Percent20 = 20,
  Percent10 = 10,
};

constexpr float Fraction(RtDimensionSize size) { return static_cast<float>(size) * 0.01f; }
/// "Full", "Percent90" to "Percent10", or the number itself for a value without a name.
std::string RtDimensionSizeName(RtDimensionSize size);

/// The colour formats that settings may choose, numbered like RenderTextureFormat.
enum class ColorRtForamt : int32_t {
  DefaultHDR = 9,
  RGB111110Float = 22,
  ARGBHalf = 2,
  Default = 7,
  RGB565 = 4,
  RHalf = 15,
  RFloat = 14
};

enum class DepthBit : int32_t { DepthStencil32 = 32, DepthStencil24 = 24, Depth16 = 16 };

struct PipelineQualitySetting {
  /// How many mip levels every texture drops.
  enum class MasterTextureLimit : int32_t { FullRes, HalfRes, QuarterRes };

  void Describe(Fields& f);

  SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;
  bool isHDR = false;
  ColorRtForamt hdrColorFormat = ColorRtForamt::DefaultHDR;
  ColorRtForamt colorFormat = ColorRtForamt::Default;
  ShaderQuality shaderQuality = ShaderQuality::Default;
  /// Applied once, when the pipeline initialises.
  MasterTextureLimit masterTextureLimit = MasterTextureLimit::FullRes;
  /// For every camera but the interface camera.
  RtDimensionSize mainCameraResolution = RtDimensionSize::Full;
  RtDimensionSize mainCameraTransparentResolution = RtDimensionSize::Full;
  RtDimensionSize uiCameraResolution = RtDimensionSize::Full;
  DepthBit mainCameraDepthBit = DepthBit::DepthStencil32;
  DepthBit uiCameraDepthBit = DepthBit::DepthStencil32;
};

/// A depth pass before the opaque colour passes, so that each pixel is shaded once.
struct PreZSetting {
  bool usePreZ = false;
  bool onlyAlphaTest = true;
};

struct SortSettting {
  bool useSortOptimize = false;
  /// By render queue, then to save state changes.
  SortingCriteria opaqueSortingCriteria = static_cast<SortingCriteria>(18);
  SortingCriteria transparentSortingCriteria = SortingCriteria::CommonTransparent;
};

class PipelineOptimizeSetting : public Asset {
  ENGINE_OBJECT(PipelineOptimizeSetting, Asset);

 public:
  void Describe(Fields& f) override;

  /// A note for whoever edits the asset.
  std::string desc = "这些优化不改变画质就能带来收益，但也容易引起奇怪的渲染错误；出现渲染问题时，请先关闭它们来排查。";
  bool useRenderBuffAction = false;
  /// Draws renderers of the middle level with cheaper passes.
  bool useForwardMidLod = false;
  PreZSetting preZSetting;
  SortSettting sortSettting;
};

struct MinMaxFloat {
  void Describe(Fields& f);

  float min = 0;
  float max = 0;
};

struct PipelineAnalyzeSetting {
  struct LuaMemorySetting {
    int32_t runCount = 100;
    MinMaxFloat precisionRange{1000, 100000};
    MinMaxFloat memoryRange{8, 512};
  };

  void Describe(Fields& f);

  int32_t profillingLevel = 0;
  LuaMemorySetting luaMemorySetting;
};

}  // namespace Quorvel
